// DOS names on the host: wildcard matching, case-insensitive lookup and the
// splitting of paths.
#include "files/file_system.h"

#include <gtest/gtest.h>

#include <string>

#include "doubles/memory_file_system.h"

namespace baudstat {
namespace {

// One row of the table for MatchesDosPattern: the arguments in call order, then the expected
// result. The members are C strings, so a row can't carry a name with an embedded NUL.
struct PatternCase {
  const char* pattern;
  const char* name;
  bool matches;
};

class DosPatternTest : public ::testing::TestWithParam<PatternCase> {};

// Both strings are streamed into the failure message because the generated test names carry just
// an index, which doesn't tell which row failed.
TEST_P(DosPatternTest, MatchesAsDosWould) {
  const PatternCase& c = GetParam();
  EXPECT_EQ(MatchesDosPattern(c.pattern, c.name), c.matches) << c.pattern << " against " << c.name;
}

// The dot in a pattern may go unmatched at the end of a name: "*.*" takes README and "ACTIVITY.*"
// takes ACTIVITY, yet ACTIVITYX fails because an X stands where the dot should be. A '?' takes
// exactly one character, so "A?C" rejects both "ac" and "abbc". Matching must reach the end of the
// name: for "*A*B" against "xaxxb" the stars take "x" and "xx", while "xaxxbc" leaves a "c" over.
INSTANTIATE_TEST_SUITE_P(
    Patterns, DosPatternTest,
    ::testing::Values(PatternCase{"ACTIVITY.7", "ACTIVITY.7", true},
                      PatternCase{"ACTIVITY.7", "activity.7", true},
                      PatternCase{"ACTIVITY.7", "Activity.7", true},
                      PatternCase{"ACTIVITY.7", "ACTIVITY.70", false},
                      PatternCase{"ACTIVITY.70", "ACTIVITY.7", false},
                      PatternCase{"*.*", "README", true},
                      PatternCase{"*.*", "a.b.c", true},
                      PatternCase{"*", "anything.at.all", true},
                      PatternCase{"ACTIVITY.*", "ACTIVITY", true},
                      PatternCase{"ACTIVITY.*", "activity.123", true},
                      PatternCase{"ACTIVITY.*", "ACTIVITYX", false},
                      PatternCase{"A?C", "abc", true},
                      PatternCase{"A?C", "ac", false},
                      PatternCase{"A?C", "abbc", false},
                      PatternCase{"*.DAT", "makewild.dat", true},
                      PatternCase{"*.DAT", "makewild.dat.bak", false},
                      PatternCase{"M*D.DAT", "MAKEWILD.DAT", true},
                      PatternCase{"*A*B", "xaxxb", true},
                      PatternCase{"*A*B", "xaxxbc", false},
                      PatternCase{"", "", true},
                      PatternCase{"", "A", false},
                      // Only ASCII letters fold: '@' and '`' differ by the case
                      // bit, and code page 437's e-acute and E-acute are no ASCII.
                      PatternCase{"@", "`", false},
                      PatternCase{"\x82", "\x90", false}));

TEST(SameDosNameTest, FoldsOnlyAsciiLetters) {
  EXPECT_TRUE(SameDosName("MakeWild.Dat", "MAKEWILD.DAT"));
  EXPECT_FALSE(SameDosName("MAKEWILD.DAT", "MAKEWILD.DA"));
  // '[' is 0x5B and '{' is 0x7B, just past 'Z' and 'z'. A fold that merely masked bit 0x20 would
  // make them equal.
  EXPECT_FALSE(SameDosName("[", "{"));
  EXPECT_FALSE(SameDosName("ACTIVITY.*", "ACTIVITY.7"));  // no wildcards here
}

TEST(DosSpellingTest, UpperCasesOnlyAsciiLetters) {
  EXPECT_EQ(DosSpelling("MakeWild.Dat"), "MAKEWILD.DAT");
  EXPECT_EQ(DosSpelling("activity.7"), "ACTIVITY.7");
  // '`' and '{' are the direct neighbours of 'a' and 'z', so this pins both ends of the folded
  // range. The bytes above 0x7F must come through unchanged.
  EXPECT_EQ(DosSpelling("{`az}~\x82\xe9"), "{`AZ}~\x82\xe9");
  // The explicit length keeps the NUL in the string; without it the constructor would stop after
  // "a". The 'b' behind the NUL must still be folded.
  EXPECT_EQ(DosSpelling(std::string("a\0b", 3)), std::string("A\0B", 3));
  EXPECT_EQ(DosSpelling(""), "");
}

struct SplitCase {
  const char* path;
  const char* directory;
  const char* name;
};

class SplitPathTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPathTest, SplitsAtTheLastSlash) {
  const SplitCase& c = GetParam();
  // Both outputs start non-empty so that rows expecting "" fail if SplitPath leaves an output
  // untouched instead of clearing it.
  std::string directory = "stale";
  std::string name = "stale";
  SplitPath(c.path, directory, name);
  EXPECT_EQ(directory, c.directory) << c.path;
  EXPECT_EQ(name, c.name) << c.path;
}

// Repeated slashes before the name are dropped from the directory, so "a//b" gives "a", but the
// root keeps one: "//b" gives "/". That keeps a name in the root distinct from a bare relative
// name, whose directory is "".
INSTANTIATE_TEST_SUITE_P(Paths, SplitPathTest,
                         ::testing::Values(SplitCase{"", "", ""}, SplitCase{"NAME", "", "NAME"},
                                           SplitCase{"/NAME", "/", "NAME"}, SplitCase{"a/b", "a", "b"},
                                           SplitCase{"/x/y/z", "/x/y", "z"}, SplitCase{"a//b", "a", "b"},
                                           SplitCase{"//b", "/", "b"}, SplitCase{"dir/", "dir", ""},
                                           SplitCase{"/", "/", ""}));

// The round trip holds for paths without doubled slashes; "a//b" splits into "a" and "b", which
// join as "a/b". An empty directory must add no slash, and one that already ends in a slash must
// not get a second.
TEST(JoinPathTest, UndoesSplitPath) {
  for (const std::string path : {"NAME", "/NAME", "a/b", "/x/y/z"}) {
    std::string directory;
    std::string name;
    SplitPath(path, directory, name);
    EXPECT_EQ(JoinPath(directory, name), path);
  }
  EXPECT_EQ(JoinPath("dir/", "NAME"), "dir/NAME");
}

// A board directory whose names differ from the DOS spelling only in case.
class ResolveDosNameTest : public ::testing::Test {
 protected:
  // Runs before each test on a new fixture object, so every case sees the same tree. activity.9 is
  // added before Activity.9 although the latter is expected to win, so insertion order can't pass
  // for byte order.
  void SetUp() override {
    files.AddFile("/bbs/activity.7", "seven");
    files.AddFile("/bbs/ACTIVITY.8", "upper");
    files.AddFile("/bbs/activity.8", "lower");
    files.AddFile("/bbs/activity.9", "lower");
    files.AddFile("/bbs/Activity.9", "mixed");
    files.AddDirectory("/bbs/logs");
    files.SetCurrentDirectory("/bbs");
  }
  MemoryFileSystem files;
};

struct ResolveCase {
  const char* asked;
  const char* found;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one inherited from the fixture.
class ResolveDosNameCases : public ResolveDosNameTest, public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(ResolveDosNameCases, FindsTheNameDosWouldOpen) {
  EXPECT_EQ(ResolveDosName(files, GetParam().asked), GetParam().found) << GetParam().asked;
}

// Upper case sorts before lower case in bytes ('C' is 0x43, 'c' is 0x63), so Activity.8, which has
// no exact match, resolves to ACTIVITY.8. A lookup that finds nothing returns the path it was
// given rather than an empty string, and so does a path with an empty name.
INSTANTIATE_TEST_SUITE_P(
    Names, ResolveDosNameCases,
    ::testing::Values(ResolveCase{"/bbs/ACTIVITY.7", "/bbs/activity.7"},   // the only spelling
                      ResolveCase{"ACTIVITY.7", "activity.7"},             // relative stays relative
                      ResolveCase{"/bbs/ACTIVITY.8", "/bbs/ACTIVITY.8"},   // exact wins
                      ResolveCase{"/bbs/activity.8", "/bbs/activity.8"},   // exact wins
                      ResolveCase{"/bbs/Activity.8", "/bbs/ACTIVITY.8"},   // first in byte order
                      ResolveCase{"/bbs/ACTIVITY.9", "/bbs/Activity.9"},   // first in byte order
                      ResolveCase{"/bbs/LOGS", "/bbs/logs"},               // directories too
                      ResolveCase{"/bbs/ACTIVITY.1", "/bbs/ACTIVITY.1"},   // none: as asked
                      ResolveCase{"/none/ACTIVITY.7", "/none/ACTIVITY.7"},  // no directory: as asked
                      ResolveCase{"/bbs/", "/bbs/"}));

}  // namespace
}  // namespace baudstat
