// The line input field, as the node prompt opens it: three digits-only
// places at row 12, column 58.
#include <string>
#include <vector>

#include "console_rig.h"

namespace baudstat::console_test {
namespace {

using console_test::PrintTo;

// Keys as a PC keyboard gives them.
Key Char(char c) { return Key{static_cast<uint8_t>(c), 0}; }
const Key kEnter = kEnterKey;
const Key kEsc = kEscapeKey;
const Key kBack = kBackspaceKey;
// Keys without a character have 0 there and are told apart by their scan code alone.
const Key kLeftArrow{0, scan::kLeft};
const Key kDeleteKey{0, scan::kDelete};
const Key kRightArrow{0, scan::kRight};
const Key kHomeKey{0, scan::kHome};
const Key kF1Key{0, scan::kF1};
// With NumLock on, these keys carry a character as well as the scan code of the arrow or Delete
// key. The field must go by the scan code: after 1 and 2 this key takes back the 2 and does not
// enter a 4.
const Key kKeypad4NumLock{'4', scan::kLeft};
const Key kKeypadPointNumLock{'.', scan::kDelete};

// The field's three places as shown; '.' stands for the fill character.
std::string Places(const char* shown) {
  std::string places(shown);
  for (char& c : places) {
    // The fill character is put in here so that the tables stay readable. A typed point therefore
    // cannot be expected through this function.
    if (c == '.') c = kFill;
  }
  return places;
}

// The returned text and the places on screen are given apart because they can differ: Esc after 1
// and 2 returns an empty text but leaves both digits shown.
struct FieldCase {
  const char* name;
  std::vector<Key> keys;
  bool digitsOnly;
  const char* workText;
  const char* places;  // columns 58 to 60
  // Column 58 plus the number of characters held: 60 after two, and 61, one past the last place,
  // when the field is full.
  int cursorColumn;
  std::vector<int> tones;
};

class InputFieldKeys : public ConsoleTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(InputFieldKeys, GivesTextScreenCursorAndTones) {
  const FieldCase& c = GetParam();
  // The whole input is queued before the field opens, so the call cannot wait for a key. The last
  // key of each case has to be one that ends the field.
  for (const Key& key : c.keys) rig.keyboard.Type(key);
  EXPECT_EQ(console.InputField({12, 58, 3, c.digitsOnly}), c.workText);
  // Reads one column more on either side of the three places, so that anything written outside the
  // field is noticed.
  EXPECT_EQ(screen.TextAt(12, 57, 5), " " + Places(c.places) + " ");
  EXPECT_EQ(screen.CursorRow(), 12);
  EXPECT_EQ(screen.CursorColumn(), c.cursorColumn);
  EXPECT_EQ(rig.Frequencies(), c.tones);
  for (const auto& tone : rig.speaker.tones) EXPECT_EQ(tone.ticks, 2);
  // Together with the next check this pins the ending key: none may be left over, and none may be
  // asked for after it.
  EXPECT_EQ(rig.keyboard.KeysLeft(), 0u) << "the field ended before its last key";
  EXPECT_EQ(rig.keyboard.ReadsPastEnd(), 0) << "the field read past its ending key";
}

const std::vector<int> kNoTone;
// One tone for each character refused because the field is full.
const std::vector<int> kFullTone{440};

// In a digits-only field the kind of character is judged before the room left: with 123 entered, a
// 4 sounds the tone but an x is dropped silently. Taking back makes room again, so 1, 2, 3,
// Backspace, 4, 5 gives 124 and a single tone, for the 5. A blank passes as a digit would, and
// taking back in an empty field leaves it empty, with the cursor at column 58.
INSTANTIATE_TEST_SUITE_P(
    Keys, InputFieldKeys,
    ::testing::Values(
        FieldCase{"OneDigitThenEnter", {Char('7'), kEnter}, true, "7", "7..", 59, kNoTone},
        FieldCase{"LeadingZerosKept", {Char('0'), Char('0'), Char('7'), kEnter}, true, "007", "007", 61, kNoTone},
        FieldCase{"BackspaceTakesBackLast", {Char('1'), Char('2'), kBack, Char('5'), kEnter}, true, "15", "15.", 60,
                  kNoTone},
        FieldCase{"LeftArrowActsLikeBackspace", {Char('1'), Char('2'), kLeftArrow, Char('5'), kEnter}, true, "15",
                  "15.", 60, kNoTone},
        FieldCase{"DeleteActsLikeBackspace", {Char('1'), Char('2'), kDeleteKey, Char('5'), kEnter}, true, "15",
                  "15.", 60, kNoTone},
        FieldCase{"Keypad4WithNumLockTakesBack", {Char('1'), Char('2'), kKeypad4NumLock, kEnter}, true, "1", "1..",
                  59, kNoTone},
        FieldCase{"KeypadPointWithNumLockTakesBack", {Char('1'), Char('2'), kKeypadPointNumLock, kEnter}, true, "1",
                  "1..", 59, kNoTone},
        FieldCase{"BackspaceAfterThreeShowsFillInThirdPlace", {Char('1'), Char('2'), Char('3'), kBack, kEnter}, true,
                  "12", "12.", 60, kNoTone},
        FieldCase{"LetterIgnoredSilentlyInDigitsOnly", {Char('1'), Char('a'), Char('/'), Char('2'), kEnter}, true,
                  "12", "12.", 60, kNoTone},
        FieldCase{"BlankAcceptedInDigitsOnly", {Char('1'), Char(' '), Char('2'), kEnter}, true, "1 2", "1 2", 61,
                  kNoTone},
        FieldCase{"FourthDigitBeepsAndIsDropped", {Char('1'), Char('2'), Char('3'), Char('4'), kEnter}, true, "123",
                  "123", 61, kFullTone},
        FieldCase{"LetterIntoFullDigitsFieldIsSilent", {Char('1'), Char('2'), Char('3'), Char('x'), kEnter}, true,
                  "123", "123", 61, kNoTone},
        FieldCase{"FullAgainAfterTakeBackBeeps",
                  {Char('1'), Char('2'), Char('3'), kBack, Char('4'), Char('5'), kEnter}, true, "124", "124", 61,
                  kFullTone},
        FieldCase{"EscAfterTwoDigitsEmptiesTextButKeepsScreen", {Char('1'), Char('2'), kEsc}, true, "", "12.", 60,
                  kNoTone},
        FieldCase{"EnterOnEmptyFieldGivesEmptyText", {kEnter}, true, "", "...", 58, kNoTone},
        FieldCase{"BackspaceOnEmptyFieldRestartsIt", {kBack, kBack, kEnter}, true, "", "...", 58, kNoTone},
        FieldCase{"TakingBackOnlyCharacterRestartsField", {Char('9'), kBack, Char('4'), kEnter}, true, "4", "4..", 59,
                  kNoTone},
        FieldCase{"RightArrowHomeAndF1Ignored", {Char('1'), kRightArrow, kHomeKey, kF1Key, Char('2'), kEnter}, true,
                  "12", "12.", 60, kNoTone},
        FieldCase{"DigitsOnlyOffAcceptsLetters", {Char('a'), Char('B'), Char('?'), kEnter}, false, "aB?", "aB?", 61,
                  kNoTone},
        FieldCase{"DigitsOnlyOffTakesLetterBeforeDigit", {Char('x'), Char('1'), kEnter}, false, "x1", "x1.", 60,
                  kNoTone}),
    CaseName());

TEST_F(ConsoleTest, InputFieldDrawsInTheSelectedColoursAndLeavesThemSelected) {
  // Selected before the field opens, as the field takes no colours of its own in its arguments.
  console.Colours(15, 0);
  rig.keyboard.Type(Char('5'));
  rig.keyboard.Type(kEnter);
  console.InputField({12, 58, 3, true});
  EXPECT_EQ(screen.At(12, 58).attribute, kHighlightOnColour);
  // Only one digit is typed, so column 60 still holds the fill character and shows that the fill
  // has the same colours as the text.
  EXPECT_EQ(screen.At(12, 60).attribute, kHighlightOnColour);
  EXPECT_EQ(screen.CurrentAttribute(), kHighlightOnColour);
}

TEST_F(ConsoleTest, InputFieldOfOtherLengthAndPlace) {
  // Eleven characters for eight places: HELLOWOR is kept, and L, D and ! are refused with one tone
  // each, which makes the three tones expected below.
  for (const char* typed : {"HELLO", "WORLD!"}) rig.keyboard.TypeText(typed);
  rig.keyboard.Type(kEnter);
  EXPECT_EQ(console.InputField({5, 10, 8, false}), "HELLOWOR");
  // The ninth column lies just past the field and must stay blank.
  EXPECT_EQ(screen.TextAt(5, 10, 9), "HELLOWOR ");
  EXPECT_EQ(rig.Frequencies(), std::vector<int>(3, 440));
}

}  // namespace
}  // namespace baudstat::console_test
