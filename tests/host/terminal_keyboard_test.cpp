// Keys from a terminal: byte sequences decoded into the PC's character and
// scan code, the lone Esc told from a sequence by its timeout, and the
// terminal's mode held raw only while the keyboard lives.
#include "host/terminal_keyboard.h"
#include "support/pseudo_terminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace baudstat {
namespace {

// Decodes terminal bytes into keys, first with DecodeKey alone and then through a TerminalKeyboard
// reading a pipe or a pseudo-terminal. DecodeKey gets the bytes so far and a flag that is true
// while more may follow; it returns nothing for an unfinished sequence, otherwise one key and the
// number of bytes it used. The pipe tests send bytes and take keys back with ReadKey, KeyWaiting
// and Drain, which share the keyboard's buffer. The pseudo-terminal tests compare the terminal's
// mode before, during and after the keyboard's life.
struct KeyCase {
  const char* name;
  std::string bytes;
  uint8_t character;
  uint8_t scanCode;
};

// Found by GoogleTest through the argument's namespace, so a failure names the case instead of
// dumping the struct's bytes.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class DecodesKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DecodesKey, AsThePcReportsIt) {
  const KeyCase& c = GetParam();
  // True says that more bytes may follow, so each sequence has to be recognised as complete from
  // its own bytes, without a timeout.
  const auto decoded = DecodeKey(c.bytes, true);
  ASSERT_TRUE(decoded.has_value());
  // Widened to int because a uint8_t would be printed as a character, unreadable for control
  // codes.
  EXPECT_EQ(int{decoded->key.character}, int{c.character});
  EXPECT_EQ(int{decoded->key.scanCode}, int{c.scanCode});
  EXPECT_EQ(decoded->length, c.bytes.size()) << "the whole sequence is one key";
}

// Each row gives name, bytes, character and scan code. Character 0 marks a key known by its scan
// code alone; 0 and 0 mark input without a code, whose bytes must still be used up. The number
// after the semicolon is one more than the modifier bits (Shift 1, Alt 2, Ctrl 4, Meta 8): in
// "1;5D" 5 is Ctrl, giving 115, and in "1;7D" 7 is Ctrl with Alt, giving no code. Alt1 spells its
// digit as \x31 because a plain 1 after \x1b would be read as part of the hex escape. The names
// become test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Sequences, DecodesKey,
    ::testing::Values(
        KeyCase{"Backspace_DEL", "\x7f", 8, 14}, KeyCase{"Backspace_BS", "\x08", 8, 14},
        KeyCase{"Enter_CR", "\r", 13, 28}, KeyCase{"Enter_LF", "\n", 13, 28},
        KeyCase{"Tab", "\t", 9, 15}, KeyCase{"Digit7", "7", '7', 8}, KeyCase{"Digit0", "0", '0', 11},
        KeyCase{"LetterA", "a", 'a', 30}, KeyCase{"CapitalQ", "Q", 'Q', 16}, KeyCase{"Blank", " ", ' ', 57},
        KeyCase{"Point", ".", '.', 52}, KeyCase{"CtrlA", "\x01", 1, 30},
        KeyCase{"Up", "\x1b[A", 0, 72}, KeyCase{"Down", "\x1b[B", 0, 80}, KeyCase{"Right", "\x1b[C", 0, 77},
        KeyCase{"Left", "\x1b[D", 0, 75}, KeyCase{"LeftApplicationMode", "\x1bOD", 0, 75},
        KeyCase{"CtrlLeft", "\x1b[1;5D", 0, 115}, KeyCase{"Home", "\x1b[H", 0, 71},
        KeyCase{"HomeVt220", "\x1b[1~", 0, 71}, KeyCase{"HomeSs3", "\x1bOH", 0, 71},
        KeyCase{"End", "\x1b[F", 0, 79}, KeyCase{"EndVt220", "\x1b[4~", 0, 79},
        KeyCase{"Insert", "\x1b[2~", 0, 82}, KeyCase{"Delete", "\x1b[3~", 0, 83},
        KeyCase{"ShiftDelete", "\x1b[3;2~", 0, 83}, KeyCase{"PageUp", "\x1b[5~", 0, 73},
        KeyCase{"PageDown", "\x1b[6~", 0, 81}, KeyCase{"F1", "\x1bOP", 0, 59}, KeyCase{"F4", "\x1bOS", 0, 62},
        KeyCase{"F1LinuxConsole", "\x1b[[A", 0, 59}, KeyCase{"F5LinuxConsole", "\x1b[[E", 0, 63},
        KeyCase{"F5", "\x1b[15~", 0, 63}, KeyCase{"F6", "\x1b[17~", 0, 64}, KeyCase{"F10", "\x1b[21~", 0, 68},
        KeyCase{"F11", "\x1b[23~", 0, 133}, KeyCase{"F12", "\x1b[24~", 0, 134},
        KeyCase{"KeypadEnter", "\x1bOM", 13, 28}, KeyCase{"AltX", "\x1bx", 0, 45}, KeyCase{"Alt1", "\x1b\x31", 0, 120},
        KeyCase{"UnknownSequence", "\x1b[200~", 0, 0}, KeyCase{"FocusReport", "\x1b[I", 0, 0},
        KeyCase{"EAcuteAsUtf8", "\xc3\xa9", 130, 0}, KeyCase{"EuroHasNoCode", "\xe2\x82\xac", 0, 0},
        // Held with Ctrl or Alt, the editing and function keys have codes
        // of their own, which the input field does not know and ignores.
        KeyCase{"AltLeft", "\x1b[1;3D", 0, 155}, KeyCase{"CtrlRight", "\x1b[1;5C", 0, 116},
        KeyCase{"AltRight", "\x1b[1;3C", 0, 157}, KeyCase{"CtrlDelete", "\x1b[3;5~", 0, 147},
        KeyCase{"AltDelete", "\x1b[3;3~", 0, 163}, KeyCase{"CtrlHome", "\x1b[1;5H", 0, 119},
        KeyCase{"CtrlEnd", "\x1b[1;5F", 0, 117}, KeyCase{"CtrlUp", "\x1b[1;5A", 0, 141},
        KeyCase{"AltDown", "\x1b[1;3B", 0, 160}, KeyCase{"CtrlPageUp", "\x1b[5;5~", 0, 132},
        KeyCase{"CtrlInsert", "\x1b[2;5~", 0, 146}, KeyCase{"ShiftLeft", "\x1b[1;2D", 0, 75},
        KeyCase{"ShiftF1", "\x1b[1;2P", 0, 84}, KeyCase{"CtrlF5", "\x1b[15;5~", 0, 98},
        KeyCase{"AltF12", "\x1b[24;3~", 0, 140}, KeyCase{"CtrlAltLeftHasNoCode", "\x1b[1;7D", 0, 0},
        KeyCase{"MetaLeftAsAlt", "\x1b[1;9D", 0, 155}, KeyCase{"CtrlShiftTabHasNoCode", "\x1b[1;5Z", 0, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& keyCase) { return std::string(keyCase.param.name); });

TEST(DecodeKey, IncompleteSequenceWaitsForMore) {
  // Each entry is the beginning of a longer key: escape sequences lacking their final byte, then
  // UTF-8 characters of two and three bytes lacking their last one.
  for (const std::string bytes : {"\x1b", "\x1b[", "\x1b[1", "\x1b[1;5", "\x1bO", "\x1b[[", "\xc3", "\xe2\x82"}) {
    EXPECT_FALSE(DecodeKey(bytes, true).has_value()) << "bytes of length " << bytes.size();
  }
}

TEST(DecodeKey, LoneEscAfterTheTimeoutIsTheEscKey) {
  // False says that nothing more is coming, which turns the same single byte that had to wait
  // above into a finished key.
  const auto decoded = DecodeKey("\x1b", false);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(int{decoded->key.character}, 27);
  EXPECT_EQ(int{decoded->key.scanCode}, 1);
  EXPECT_EQ(decoded->length, 1u);
}

TEST(DecodeKey, SequenceCutShortIsDroppedWholeNotTypedAsDigits) {
  const auto decoded = DecodeKey("\x1b[1;5", false);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(int{decoded->key.character}, 0);
  // All five bytes go: Esc, [, 1, ; and 5. Were only the Esc used up, the rest would reach the
  // program as typed characters.
  EXPECT_EQ(decoded->length, 5u);
}

// Esc before a letter such as x means Alt with that key, but before another Esc or Enter it stands
// alone. A length of 1 leaves the second byte for the next call, and no timeout is needed although
// more input may follow.
TEST(DecodeKey, EscBeforeEscOrEnterIsAnEscOfItsOwn) {
  for (const std::string bytes : {"\x1b\x1b", "\x1b\r"}) {
    const auto decoded = DecodeKey(bytes, true);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(int{decoded->key.character}, 27);
    EXPECT_EQ(decoded->length, 1u);
  }
}

TEST(DecodeKey, OnlyTheFirstKeyOfSeveralIsTaken) {
  const auto decoded = DecodeKey("\x1b[D12", true);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(int{decoded->key.scanCode}, 75);
  // The Left key takes three bytes; "12" is left for the caller to decode next.
  EXPECT_EQ(decoded->length, 3u);
}

// A pipe stands in for the terminal's input where only the bytes matter.
class PipeKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(fds_), 0);
    ASSERT_EQ(fcntl(fds_[0], F_SETFL, O_NONBLOCK), 0);  // so that a test can see the pipe emptied
  }
  void TearDown() override {
    close(fds_[0]);
    // CloseInput sets the descriptor to -1, so it is not closed a second time here.
    if (fds_[1] >= 0) close(fds_[1]);
  }
  void Send(const std::string& bytes) { ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  // With the only write end closed, a reader first gets the bytes still in the pipe and then end
  // of file.
  void CloseInput() {
    close(fds_[1]);
    fds_[1] = -1;
  }
  int fds_[2] = {-1, -1};
};

TEST_F(PipeKeys, LoneEscIsToldByItsTimeout) {
  TerminalKeyboard keyboard(fds_[0], nullptr);
  Send("\x1b");
  const auto start = std::chrono::steady_clock::now();
  const Key key = keyboard.ReadKey();
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(int{key.character}, 27);
  // Five milliseconds of slack for clock and timer rounding. Only the lower bound is checked,
  // since a busy machine may take longer.
  EXPECT_GE(waited, std::chrono::milliseconds(TerminalKeyboard::kEscapeTimeoutMilliseconds - 5));
}

TEST_F(PipeKeys, KeysOfOneReadComeOneByOne) {
  TerminalKeyboard keyboard(fds_[0], nullptr);
  // Six bytes make four keys: 1, Left, 5 and Enter. Those not yet asked for must be kept between
  // the calls.
  Send("1\x1b[D5\r");
  EXPECT_EQ(keyboard.ReadKey().character, '1');
  EXPECT_EQ(keyboard.ReadKey().scanCode, 75);
  EXPECT_TRUE(keyboard.KeyWaiting());
  EXPECT_EQ(keyboard.ReadKey().character, '5');
  EXPECT_EQ(keyboard.ReadKey().character, 13);
  EXPECT_FALSE(keyboard.KeyWaiting());
}

// Keys typed (or pasted) faster than the program takes them: the first 15
// are kept in order, the rest dropped, and all of it is read from the
// terminal at once, so that its own queue never fills.
TEST_F(PipeKeys, KeepsTheFifteenKeysAPcBufferHeldAndDropsTheRest) {
  TerminalKeyboard keyboard(fds_[0], nullptr);
  std::string typed;
  // Forty letters, a to z and then a to n, followed by Left and Enter. Of these 42 keys only a to
  // o should remain.
  for (int k = 0; k < 40; ++k) typed += static_cast<char>('a' + k % 26);
  typed += "\x1b[D\r";
  Send(typed);
  keyboard.Drain();
  char left = 0;
  // The read end does not block and the write end is still open, so an empty pipe gives -1; a
  // leftover byte would give 1.
  EXPECT_EQ(read(fds_[0], &left, 1), -1) << "the pipe was emptied";
  std::string kept;
  while (keyboard.KeyWaiting()) kept += static_cast<char>(keyboard.ReadKey().character);
  EXPECT_EQ(kept, typed.substr(0, TerminalKeyboard::kBufferedKeys));
  Send("z");
  EXPECT_EQ(keyboard.ReadKey().character, 'z') << "room again once taken";
}

TEST_F(PipeKeys, ASequenceSplitAcrossReadsIsStillOneKey) {
  TerminalKeyboard keyboard(fds_[0], nullptr);
  Send("\x1b[1;");
  keyboard.Drain();
  // True although no whole key has arrived: an unfinished sequence counts as waiting, and ReadKey
  // then joins it with the bytes sent next.
  EXPECT_TRUE(keyboard.KeyWaiting()) << "a key is on its way";
  Send("5D");
  // "1;" and "5D" joined are Ctrl with Left, scan code 115. Decoded separately, the second part
  // would come out as the characters 5 and D.
  EXPECT_EQ(keyboard.ReadKey().scanCode, 115);
  EXPECT_FALSE(keyboard.KeyWaiting());
}

TEST_F(PipeKeys, KeyWaitingSeesATypedKeyWithoutTakingIt) {
  TerminalKeyboard keyboard(fds_[0], nullptr);
  // Has to answer at once on an empty input whose writer is still open, without waiting for a
  // byte.
  EXPECT_FALSE(keyboard.KeyWaiting());
  Send("x");
  EXPECT_TRUE(keyboard.KeyWaiting());
  EXPECT_TRUE(keyboard.KeyWaiting());
  EXPECT_EQ(keyboard.ReadKey().character, 'x');
}

TEST_F(PipeKeys, EndOfInputReadsAsEsc) {
  TerminalKeyboard keyboard(fds_[0], nullptr);
  Send("7");
  CloseInput();
  EXPECT_EQ(keyboard.ReadKey().character, '7');
  // Asked twice, because the end of input is lasting: each further ReadKey returns Esc instead of
  // waiting for a key that cannot come.
  EXPECT_EQ(keyboard.ReadKey().character, 27);
  EXPECT_EQ(keyboard.ReadKey().character, 27);
}

// A pseudo-terminal, to see the mode that the keyboard sets and gives back.
class PseudoTerminal : public ::testing::Test {
 protected:
  termios Mode() const {
    termios mode{};
    tcgetattr(slave_, &mode);
    return mode;
  }
  testing::PseudoTerminal pty_;
  // Initialised from pty_, so both must be declared after it: members are initialised in the order
  // of their declaration.
  const int master_ = pty_.master;
  const int slave_ = pty_.slave;
};

TEST_F(PseudoTerminal, RawWithoutEchoButWithSignalsWhileTheKeyboardLives) {
  const termios before = Mode();
  // Line mode has to be on at the start, or finding it off below would prove nothing. It also
  // shows that the mode was really read, since a failed read leaves all flags zero.
  ASSERT_NE(before.c_lflag & ICANON, 0u);
  {
    TerminalKeyboard keyboard(slave_, nullptr);
    const termios raw = Mode();
    EXPECT_EQ(raw.c_lflag & ICANON, 0u);
    EXPECT_EQ(raw.c_lflag & ECHO, 0u);
    EXPECT_NE(raw.c_lflag & ISIG, 0u) << "Ctrl-C must still raise SIGINT";
    // One byte is enough for a read to return, so a single key press is not held until more
    // arrive.
    EXPECT_EQ(raw.c_cc[VMIN], 1);
    // What is written to the master side arrives as typed input on the slave side.
    ASSERT_EQ(write(master_, "\x1b[3~", 4), 4);
    EXPECT_EQ(keyboard.ReadKey().scanCode, 83);
  }
  // The keyboard's destructor has run at the end of the block above and must have put the earlier
  // mode back.
  const termios after = Mode();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
}

TEST_F(PseudoTerminal, RestoreModeIsIdempotent) {
  const termios before = Mode();
  TerminalKeyboard keyboard(slave_, nullptr);
  keyboard.RestoreMode();
  EXPECT_EQ(Mode().c_lflag, before.c_lflag);
  termios changed = before;
  // Makes the terminal differ from the saved mode. A second restore that wrote the saved mode
  // again would undo this change, and the comparison below would show it.
  changed.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  tcsetattr(slave_, TCSANOW, &changed);
  keyboard.RestoreMode();
  EXPECT_EQ(Mode().c_lflag, changed.c_lflag) << "a second restore leaves the terminal alone";
}

}  // namespace
}  // namespace baudstat
