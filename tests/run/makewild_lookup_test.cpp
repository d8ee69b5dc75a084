// Reading MAKEWILD.DAT: the version rule, the name, the two limits, short
// files, where the file is looked for, and every refusal with its message.
#include <gtest/gtest.h>

#include <cerrno>

#include "run/baudstat.h"
#include "core/runtime_failure.h"
#include "support/case_name.h"
#include "run/makewild_lookup.h"
#include "host/host_file_system.h"
#include "doubles/memory_platform.h"
#include "support/temp_directory.h"
#include "support/board.h"

namespace baudstat {
namespace {

using testing::CaseName;
using testing::ConfigImage;
using testing::MakeConfig;

// Runs the reader under the failure trap: status 0 when it returned.
struct ConfigRun {
  explicit ConfigRun(Platform& platform) : program(platform) {}
  int Read() {
    return program.console.RunTrapped([this] { program.record.config = ReadWildcatConfig(program.console, program.fileServices); });
  }
  // A row as it was shown during the run: the end of the run scrolls the
  // screen up by one row.
  std::string Row(int row) const {
    std::string text = program.platform.screen.TextAt(row - 1, 2, 77);
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
  }
  Baudstat program;
};

class ConfigReader : public ::testing::Test {
 protected:
  ConfigReader() { mp.files.SetCurrentDirectory("/bbs"); }
  int Read(const std::string& bytes) {
    mp.files.AddFile("/bbs/MAKEWILD.DAT", bytes);
    return run.Read();
  }
  MemoryPlatform mp;
  ConfigRun run{mp.platform};
  WildcatConfig& config = run.program.record.config;
};

struct VersionCase {
  const char* name;
  std::string versionText;
  int16_t version;  // 0: refused
};

class VersionRule : public ConfigReader, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionRule, DecidesTheVersionOrRefusesIt) {
  const VersionCase& c = GetParam();
  // Both layouts carry valid limits, so only the version text decides.
  std::string bytes = MakeConfig({.version = "3.00", .bbsName = "THREE"});
  const std::string four = MakeConfig({.version = "4.10", .bbsName = "FOUR"});
  bytes.replace(99, 200, four.substr(99, 200));
  bytes.replace(1105, 4, four.substr(1105, 4));
  bytes[0] = static_cast<char>(c.versionText.size());
  bytes.replace(1, c.versionText.size(), c.versionText);
  const int status = Read(bytes);
  if (c.version == 0) {
    EXPECT_EQ(status, 3);
    EXPECT_EQ(run.Row(20), "Unsupported MAKEWILD version:" +
                               (c.versionText.size() <= 5 ? " " + c.versionText : std::string()));
  } else {
    EXPECT_EQ(status, 0);
    EXPECT_EQ(config.WildcatVersion, c.version);
    EXPECT_EQ(config.BbsName, c.version == 4 ? "FOUR" : "THREE");
    EXPECT_TRUE(run.program.console.failure.handled.text.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, VersionRule,
                         ::testing::Values(VersionCase{"Four", "4.10", 4}, VersionCase{"Three", "3.00", 3},
                                           VersionCase{"ThreeInside", "2.3.1", 3},
                                           VersionCase{"FourBeforeThree", "43.1", 4},
                                           VersionCase{"Five", "5.0", 0}, VersionCase{"ThreeWithoutPoint", "3", 0},
                                           VersionCase{"TooLong", "3.0000", 0}),
                         CaseName{});

TEST_F(ConfigReader, EmptyVersionTextIsRefusedWithNothingAfterTheMessage) {
  std::string bytes = MakeConfig({});
  bytes[0] = 0;
  EXPECT_EQ(Read(bytes), 3);
  EXPECT_EQ(config.ConfigVersionText, "");
  EXPECT_EQ(run.program.console.failure.handled.text, "Unsupported MAKEWILD version: ");
}

struct LimitCase {
  const char* name;
  std::string version;
  int32_t fileAreas;
  int32_t conferences;
  const char* message;  // nullptr: accepted
};

class Limits : public ConfigReader, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(Limits, AcceptOrRefuseTheConfiguration) {
  const LimitCase& c = GetParam();
  const int status = Read(MakeConfig({.version = c.version, .fileAreas = c.fileAreas, .conferences = c.conferences}));
  if (c.message == nullptr) {
    EXPECT_EQ(status, 0);
    return;
  }
  EXPECT_EQ(status, 3);
  EXPECT_EQ(run.Row(20), c.message);
  EXPECT_EQ(run.Row(22), ">>PLEASE WRITE DOWN THE ERROR INFORMATION<<");
  EXPECT_EQ(run.program.console.failure.handled.eCode, 0);
}

constexpr const char* kConferences = "Unable to determine maximum conference number.";
constexpr const char* kFileAreas = "Unable to determine maximum file areas number.";

INSTANTIATE_TEST_SUITE_P(
    Values, Limits,
    ::testing::Values(LimitCase{"ThreeLowest", "3.00", 1, 1, nullptr},
                      LimitCase{"ThreeHighest", "3.00", 1000, 1000, nullptr},
                      LimitCase{"ThreeAreasAbove", "3.00", 1001, 1000, kFileAreas},
                      LimitCase{"ThreeConferencesAbove", "3.00", 1000, 1001, kConferences},
                      LimitCase{"FourHighest", "4.10", 32760, 32760, nullptr},
                      LimitCase{"FourAreasAbove", "4.10", 32761, 5, kFileAreas},
                      LimitCase{"FourConferencesAbove", "4.10", 5, 32761, kConferences},
                      LimitCase{"ZeroAreas", "4.10", 0, 5, kFileAreas},
                      LimitCase{"ZeroConferences", "4.10", 5, 0, kConferences},
                      LimitCase{"BothBadShowsConferences", "4.10", 0, 0, kConferences},
                      LimitCase{"FourLargestWord", "4.10", 65535, 5, kFileAreas}),
    CaseName{});

TEST_F(ConfigReader, NameLongerThanThirtyIsDroppedNotCut) {
  std::string bytes = MakeConfig({});
  bytes[99] = 31;
  EXPECT_EQ(Read(bytes), 0);
  EXPECT_EQ(config.BbsName, "");
}

TEST_F(ConfigReader, NameOfThirtyIsKept) {
  const std::string name(30, 'N');
  EXPECT_EQ(Read(MakeConfig({.bbsName = name})), 0);
  EXPECT_EQ(config.BbsName, name);
}

TEST_F(ConfigReader, ShortVersionFourFileReadsMissingBytesAsBlanks) {
  // Both words lie past the end: each reads 8224 (two blanks), which passes.
  EXPECT_EQ(Read(MakeConfig({.size = 1105})), 0);
  EXPECT_EQ(config.MaxFileAreas, 8224);
  EXPECT_EQ(config.MaxConferences, 8224);
}

TEST_F(ConfigReader, ShortVersionThreeFileFailsOnTheConferenceNumber) {
  // The conference number's high byte is missing: at least 8192, above 1000.
  EXPECT_EQ(Read(MakeConfig({.version = "3.00", .fileAreas = 10, .conferences = 10, .size = 804})), 3);
  EXPECT_EQ(run.Row(20), kConferences);
}

TEST_F(ConfigReader, EmptyFileGivesTheVersionMessage) {
  EXPECT_EQ(Read(""), 3);
  EXPECT_EQ(run.program.console.failure.handled.text, "Unsupported MAKEWILD version: ");
}

TEST_F(ConfigReader, FileNamedInOtherLettersIsFound) {
  mp.files.AddFile("/bbs/makewild.dat", MakeConfig({.bbsName = "SMALL LETTERS"}));
  EXPECT_EQ(run.Read(), 0);
  EXPECT_EQ(config.BbsName, "SMALL LETTERS");
}

TEST_F(ConfigReader, NowhereFoundShowsTheLocateMessageAndECode258) {
  mp.platform.environment.path = "/usr/bin:/opt";
  EXPECT_EQ(run.Read(), 3);
  EXPECT_EQ(run.Row(20), "Unable to locate MAKEWILD.DAT in the DOS path.");
  EXPECT_EQ(run.Row(22), "ECode error: 258, Element: 0");
  EXPECT_EQ(run.program.console.failure.handled.eCode, 258);
}

TEST_F(ConfigReader, ReadFailureEndsInTheFileServiceLine) {
  mp.faults.ReadErrorAfter("MAKEWILD.DAT", 0, EIO);
  EXPECT_EQ(Read(MakeConfig({})), 3);
  EXPECT_GT(run.program.console.failure.handled.eCode, 0);
  EXPECT_EQ(run.Row(22).rfind("ECode error: ", 0), 0u);
  EXPECT_EQ(run.Row(20), "");  // the file service line shows no ErrorText
}

// A failure raised while the file is looked for carries the locate message:
// row 20 shows it above the failure's own lines.
TEST_F(ConfigReader, ADriveFailingWhileLookingShowsTheLocateMessage) {
  mp.faults.FailListing(ENOMEDIUM);
  EXPECT_EQ(run.Read(), 3);
  EXPECT_EQ(run.Row(20), "Unable to locate MAKEWILD.DAT in the DOS path.");
  EXPECT_EQ(run.Row(22), "FLOPPY DISK DOOR IS OPEN - CLOSE IT, THEN START OVER");
  EXPECT_EQ(run.program.console.failure.handled.number, failure::kDiskNotReady);
  EXPECT_EQ(run.program.console.failure.handled.eCode, 0);
}

struct PathCase {
  const char* name;
  std::string pathVariable;
  std::string expectedPath;
  std::string bbsNameRead;  // which of the two boards the file came from
};

class PathRoute : public ConfigReader, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathRoute, BuildsTheFullPathFromTheEntryFound) {
  const PathCase& c = GetParam();
  mp.files.AddFile("/opt/wc/MAKEWILD.DAT", MakeConfig({.bbsName = "ALONG PATH"}));
  mp.files.AddFile("/bbs/wc/MAKEWILD.DAT", MakeConfig({.bbsName = "RELATIVE"}));
  mp.platform.environment.path = c.pathVariable;
  EXPECT_EQ(run.Read(), 0);
  EXPECT_EQ(config.ConfigPath, c.expectedPath);
  EXPECT_EQ(config.BbsName, c.bbsNameRead);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PathRoute,
    ::testing::Values(PathCase{"Plain", "/usr/bin:/opt/wc", "/opt/wc/MAKEWILD.DAT", "ALONG PATH"},
                      PathCase{"TrailingSlash", "/opt/wc/", "/opt/wc/MAKEWILD.DAT", "ALONG PATH"},
                      PathCase{"RelativeEntryFromCurrentDirectory", "wc", "/bbs/wc/MAKEWILD.DAT", "RELATIVE"}),
    CaseName{});

TEST_F(ConfigReader, EmptyPathEntryIsPassedOver) {
  mp.files.AddFile("/opt/wc/MAKEWILD.DAT", MakeConfig({}));
  mp.platform.environment.path = "/usr/bin::/opt/wc";
  EXPECT_EQ(run.Read(), 0);
  EXPECT_EQ(config.ConfigPath, "/opt/wc/MAKEWILD.DAT");
}

TEST_F(ConfigReader, RootAsCurrentDirectory) {
  mp.files.SetCurrentDirectory("/");
  mp.files.AddFile("/MAKEWILD.DAT", MakeConfig({}));
  EXPECT_EQ(run.Read(), 0);
  EXPECT_EQ(config.ConfigPath, "/MAKEWILD.DAT");
}

TEST(ConfigReaderBuffer, TextAndWordReaders) {
  std::string buffer(16, ' ');
  buffer[0] = 3;
  buffer.replace(1, 3, "ABC");
  buffer[4] = 6;  // above a maximum of 5
  buffer[10] = 0x34;
  buffer[11] = 0x12;
  EXPECT_EQ(ReadConfigText(buffer, 0, 5), "ABC");
  EXPECT_EQ(ReadConfigText(buffer, 4, 5), "");
  EXPECT_EQ(ReadConfigText(buffer, 4, 6), "     4");
  EXPECT_EQ(ReadConfigWord(buffer, 10), 0x1234);
  EXPECT_EQ(ReadConfigWord(buffer, 14), 8224);
}

// The same two routes on the host's own file system, with real directories.
class HostConfigRoutes : public ::testing::Test {
 protected:
  HostConfigRoutes() : guard(board.Path()) {}
  int Read() {
    Platform platform{mp.screen, mp.keyboard, mp.clock, mp.speaker, mp.video, files, mp.display, environment};
    ConfigRun run(platform);
    const int status = run.Read();
    path = run.program.record.config.ConfigPath;
    name = run.program.record.config.BbsName;
    return status;
  }
  testing::TempDirectory board;
  testing::TempDirectory elsewhere;
  testing::CurrentDirectoryGuard guard;
  MemoryPlatform mp;
  HostFileSystem files;
  Environment environment;
  std::string path;
  std::string name;
};

TEST_F(HostConfigRoutes, CurrentDirectoryWinsOverPath) {
  board.WriteFile("MAKEWILD.DAT", MakeConfig({.bbsName = "HERE"}));
  elsewhere.WriteFile("MAKEWILD.DAT", MakeConfig({.bbsName = "THERE"}));
  environment.path = elsewhere.Path();
  EXPECT_EQ(Read(), 0);
  EXPECT_EQ(path, board / "MAKEWILD.DAT");
  EXPECT_EQ(name, "HERE");
}

TEST_F(HostConfigRoutes, FoundThroughPathWithItsLettersKept) {
  elsewhere.MakeDirectory("Wildcat");
  elsewhere.WriteFile("Wildcat/makewild.dat", MakeConfig({.bbsName = "MIXED CASE DIR"}));
  environment.path = "/nonexistent:" + (elsewhere / "Wildcat");
  EXPECT_EQ(Read(), 0);
  EXPECT_EQ(path, elsewhere / "Wildcat/MAKEWILD.DAT");
  EXPECT_EQ(name, "MIXED CASE DIR");
}

TEST_F(HostConfigRoutes, NotFoundAnywhere) {
  environment.path = elsewhere.Path();
  EXPECT_EQ(Read(), 3);
}

}  // namespace
}  // namespace baudstat
