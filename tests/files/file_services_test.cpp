// The DOS file and directory services over the in-memory file system, with
// faults injected where a drive or a disk has to fail.
#include "files/file_services.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "doubles/faulty_file_system.h"
#include "doubles/memory_file_system.h"
#include "core/runtime_failure.h"
#include "support/case_name.h"

namespace baudstat {
namespace {

// The NUL is added as a character because a std::string made from a literal would end before it.
std::string WithNul(const std::string& text) { return text + '\0'; }

// The in-memory files, counting the listings made of each directory.
class ListingCounter : public MemoryFileSystem {
 public:
  DirectoryListing ListDirectory(const std::string& directory) override {
    ++listings[directory];
    return MemoryFileSystem::ListDirectory(directory);
  }
  std::map<std::string, int> listings;
};

// A board in /bbs, the current directory, with its logs and the
// configuration in /wildcat.
class FileServicesTest : public ::testing::Test {
 protected:
  // /bbs ends up with seven entries: five names of the form ACTIVITY.x, one hidden file and the
  // directory logs. The mixed case matters: ACTIVITY.1 and ACTIVITY.5 can be found by their exact
  // letters, while ACTIVITY.2 and ACTIVITY.10 need a listing to be matched.
  void SetUp() override {
    inner.AddFile("/bbs/ACTIVITY.1", "");
    inner.AddFile("/bbs/activity.2", "");
    inner.AddFile("/bbs/Activity.10", "");
    inner.AddDirectory("/bbs/ACTIVITY.5");
    inner.AddFile("/bbs/.activity.6", "");
    inner.AddOther("/bbs/activity.pipe");
    inner.AddFile("/bbs/logs/activity.9", "");
    inner.AddFile("/wildcat/MakeWild.Dat", std::string(1000, 'w'));
    inner.AddDirectory("/usr/dos");
    inner.SetCurrentDirectory("/bbs");
  }

  int Count(const std::string& specification) { return services.FileCount(specification); }

  // Opens and gives the handle, or 0, with the ECode left in lastECode.
  int Open(const std::string& name) {
    const OpenAnswer opened = services.OpenForReading(name);
    lastECode = opened.ECode;
    return opened.handle;
  }

  int CloseHandle(int handle) { return services.Close(handle); }

  struct BlockRead {
    std::string buffer;
    size_t count;
    int eCode;
  };
  // FileBlockRead of `count` bytes into the start of a buffer of `size` blanks.
  BlockRead ReadBlock(int handle, uint32_t offset, size_t size, size_t count) {
    BlockRead result{std::string(size, ' '), 0, -1};
    const BlockReadAnswer read =
        services.FileBlockRead(handle, offset, std::span<char>(result.buffer.data(), count));
    result.count = read.count;
    result.eCode = read.ECode;
    return result;
  }

  ListingCounter inner;
  FaultyFileSystem files{inner};
  Environment environment;
  FileServices services{files, environment};
  int lastECode = -1;
};

// --- FileCount ---

struct CountCase {
  const char* specification;
  int expected;
};

class FileCountCases : public FileServicesTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(FileCountCases, CountsEveryMatchingEntry) {
  EXPECT_EQ(Count(GetParam().specification), GetParam().expected) << GetParam().specification;
}

// If the name were cut at the NUL, "ACTIVITY.1" would be found. Counting, opening and the path
// search must all refuse it, with a wildcard in the name or without.
TEST_F(FileServicesTest, ANameHoldingANulNamesNoFile) {
  EXPECT_EQ(Count("ACTIVITY.1"), 1);
  EXPECT_EQ(Count(WithNul("ACTIVITY.1")), 0);
  EXPECT_EQ(Count(WithNul("ACTIVITY.*")), 0);
  EXPECT_EQ(Count(""), 0);
  EXPECT_EQ(Open(WithNul("ACTIVITY.1")), 0);
  EXPECT_EQ(lastECode, ecode::kFileNotFound);
  EXPECT_EQ(services.PathSearch(WithNul("ACTIVITY.1"), 0).ECode, ecode::kFileNotFound);
  EXPECT_EQ(inner.OpenCount(), 0);
}

// "*.*" gives 7, so it takes in logs, which has no extension, as well as the hidden file.
// "ACTIVITY.*" leaves out .activity.6, whose name begins with the dot. A specification that ends
// in a slash names nothing and counts 0.
INSTANTIATE_TEST_SUITE_P(
    FileNames, FileCountCases,
    ::testing::Values(CountCase{"ACTIVITY.1", 1}, CountCase{"activity.1", 1},  // any case
                      CountCase{"ACTIVITY.2", 1}, CountCase{"ACTIVITY.5", 1},  // a directory
                      CountCase{".ACTIVITY.6", 1},                               // a hidden file
                      CountCase{"*.6", 1},
                      CountCase{"ACTIVITY.?", 3},       // .1 .2 .5
                      CountCase{"ACTIVITY.*", 5},       // .1 .2 .5 .10 .pipe
                      CountCase{"*.*", 7},
                      CountCase{"/bbs/ACTIVITY.10", 1}, CountCase{"logs/ACTIVITY.9", 1},
                      CountCase{"../wildcat/MAKEWILD.DAT", 1},
                      CountCase{"ACTIVITY.3", 0},
                      CountCase{"/nowhere/ACTIVITY.1", 0},  // no such directory
                      CountCase{"ACTIVITY.1/X", 0},         // a file is no directory
                      CountCase{"logs/", 0}, CountCase{"", 0}));

TEST_F(FileServicesTest, OneNameCountsOnceWhateverTheCasesBesideIt) {
  inner.AddFile("/bbs/ACTIVITY.3", "");
  inner.AddFile("/bbs/activity.3", "");
  inner.AddFile("/bbs/Activity.4", "");
  inner.AddFile("/bbs/ACTIVITY.4", "");
  EXPECT_EQ(Count("ACTIVITY.3"), 1);
  // No entry has exactly these letters and two match in another case, yet the answer is still 1.
  EXPECT_EQ(Count("aCTIVITY.4"), 1);
  // Brackets are ordinary characters here, not a set; only "?" and "*" act as wildcards in these
  // tests.
  EXPECT_EQ(Count("ACTIVITY.[34]"), 0);
  // The fixture's .1, .2 and .5 and the four files added above.
  EXPECT_EQ(Count("ACTIVITY.?"), 7);  // wildcards count every entry
}

TEST_F(FileServicesTest, ExactNameIsFoundWithoutListingTheDirectory) {
  // Fails listings only; looking up a single name still works, which is how the exact spelling
  // gets its answer.
  files.FailListing(EIO);
  EXPECT_EQ(Count("ACTIVITY.1"), 1);
  // Any other spelling needs the listing, and so meets the failure.
  EXPECT_THROW(services.FileCount("activity.1"), RuntimeFailure);
}

// A directory that may be entered but not listed (EACCES, EPERM) still
// answers for a name by its exact letters, and a name it does not hold so
// counts 0; a wildcard needs the listing, and a failing drive fails the run
// whatever the name.
struct ListingFailureCase {
  const char* name;
  HostError error;
  const char* specification;
  int expected;
  int failureNumber;  // 0: no failure
};

class FileCountListingFailures : public FileServicesTest,
                                 public ::testing::WithParamInterface<ListingFailureCase> {};

TEST_P(FileCountListingFailures, CountByTheExactNameOrFail) {
  const ListingFailureCase& c = GetParam();
  files.FailListing(c.error);
  // Both outcomes are checked: a count that returns where a failure was due trips the second
  // expectation, and a failure where a count was due lands in the catch with a number other than
  // 0.
  try {
    EXPECT_EQ(Count(c.specification), c.expected);
    EXPECT_EQ(c.failureNumber, 0) << "no failure raised";
  } catch (const RuntimeFailure& failed) {
    EXPECT_EQ(failed.number, c.failureNumber);
  }
}

// ACTIVITY.2 is there as "activity.2", so without a listing it can't be matched and counts 0
// rather than failing. With EIO, a name found by its exact letters still counts 1, as the listing
// is not needed; a missing one goes on to the listing and raises the failure.
INSTANTIATE_TEST_SUITE_P(
    Listings, FileCountListingFailures,
    ::testing::Values(ListingFailureCase{"ExactNamePresent", EACCES, "ACTIVITY.1", 1, 0},
                      ListingFailureCase{"ExactDirectoryPresent", EACCES, "ACTIVITY.5", 1, 0},
                      ListingFailureCase{"NameMissing", EACCES, "ACTIVITY.3", 0, 0},
                      ListingFailureCase{"NameInAnotherDirectoryMissing", EACCES, "logs/ACTIVITY.3", 0, 0},
                      ListingFailureCase{"OtherCaseNotFound", EACCES, "ACTIVITY.2", 0, 0},
                      ListingFailureCase{"NotPermittedNameMissing", EPERM, "ACTIVITY.3", 0, 0},
                      ListingFailureCase{"WildcardNeedsTheListing", EACCES, "ACTIVITY.*", 0,
                                         failure::kPermissionDenied},
                      ListingFailureCase{"DeviceErrorNameMissing", EIO, "ACTIVITY.3", 0, failure::kDeviceIo},
                      ListingFailureCase{"NoMediumNameMissing", ENOMEDIUM, "ACTIVITY.3", 0, failure::kDiskNotReady},
                      ListingFailureCase{"DeviceErrorExactNamePresent", EIO, "ACTIVITY.1", 1, 0}),
    CaseName());

// `baudstat ALL` asks for 250 logs, most of them missing: the directory is
// listed once for them all, and each directory once for itself.
TEST_F(FileServicesTest, ADirectoryIsListedOnceForAllItsNames) {
  std::vector<int> found;
  std::vector<int> foundByFullPath;
  for (int node = 1; node <= 250; ++node) {
    const std::string extension = std::to_string(node);
    // The same directory is asked for in two spellings, once as a bare name and once by its full
    // path with other letters, and both must find the same nodes.
    if (Count("ACTIVITY." + extension) == 1) found.push_back(node);
    if (Count("/bbs/activity." + extension) == 1) foundByFullPath.push_back(node);
  }
  // Node 5 is a directory and counts like a file. Node 6 is missing because the entry is called
  // ".activity.6".
  EXPECT_EQ(found, (std::vector<int>{1, 2, 5, 10}));
  EXPECT_EQ(foundByFullPath, found);
  EXPECT_EQ(Count("ACTIVITY.*"), 5);
  EXPECT_EQ(Count("logs/ACTIVITY.3"), 0);
  // A bare name is listed as ".", so the current directory appears under two keys, each with one
  // listing for 250 names. The wildcard count adds none.
  EXPECT_EQ(inner.listings, (std::map<std::string, int>{{".", 1}, {"/bbs", 1}, {"logs", 1}}));
}

// MAKEWILD.DAT found along PATH was looked for in the current directory
// first, which that listed: the logs are counted from the same listing.
TEST_F(FileServicesTest, TheSearchAlongPathAndTheCountsShareTheCurrentDirectorysListing) {
  // Neither the current directory nor /usr/dos holds the file, so the search lists both before it
  // reaches /wildcat. The 250 counts after it must leave "." at one listing.
  environment.path = "/usr/dos:/wildcat";
  EXPECT_EQ(services.PathSearch("MAKEWILD.DAT", 0).directory, "/wildcat");
  for (int node = 1; node <= 250; ++node) Count("ACTIVITY." + std::to_string(node));
  EXPECT_EQ(Count("ACTIVITY.*"), 5);
  EXPECT_EQ(inner.listings, (std::map<std::string, int>{{".", 1}, {"/usr/dos", 1}, {"/wildcat", 1}}));
}

// The kept listing only finds other cases and wildcard matches: a name is
// looked up by its exact letters afresh every time.
TEST_F(FileServicesTest, ANameMadeAfterItsDirectoryWasListedIsFound) {
  EXPECT_EQ(Count("ACTIVITY.3"), 0);
  inner.AddFile("/bbs/ACTIVITY.3", "");
  // The kept listing doesn't have this name, so the answer can only come from a new lookup by
  // exact letters. The count of listings below shows that the directory was not read again.
  EXPECT_EQ(Count("ACTIVITY.3"), 1);
  EXPECT_EQ(inner.listings["."], 1);
}

// A failed listing is kept too: the directory answers alike all run long.
TEST_F(FileServicesTest, AListingThatFailedIsNotTriedAgain) {
  files.FailListing(EACCES);
  // ACTIVITY.5 is found by its exact letters without the listing. Activity.10 differs in case and
  // so counts 0 here, though it is found when the directory can be listed.
  for (int node = 3; node <= 250; ++node) EXPECT_EQ(Count("ACTIVITY." + std::to_string(node)), node == 5 ? 1 : 0);
  // The 247 names not found by their letters share one refused listing.
  EXPECT_EQ(files.FaultsGiven(), 1);
}

struct DeviceFailureCase {
  HostError error;
  int failureNumber;
};

class FileCountDeviceFailures : public FileServicesTest, public ::testing::WithParamInterface<DeviceFailureCase> {};

TEST_P(FileCountDeviceFailures, AreRunTimeFailures) {
  // Fails the lookup of a name as well as the listing. ACTIVITY.1 exists with these exact letters
  // and would count 1 if only the listing failed.
  files.FailDrive(GetParam().error);
  try {
    services.FileCount("ACTIVITY.1");
    // Reached only when FileCount returns; it marks the test as failed and lets it run on.
    ADD_FAILURE() << "no failure raised";
  } catch (const RuntimeFailure& failed) {
    EXPECT_EQ(failed.number, GetParam().failureNumber);
  }
}

// EACCES raises a failure here because the lookup of the name itself is refused; when only the
// listing is refused, a plain name gets a count.
INSTANTIATE_TEST_SUITE_P(Failures, FileCountDeviceFailures,
                         ::testing::Values(DeviceFailureCase{ENOMEDIUM, failure::kDiskNotReady},
                                           DeviceFailureCase{EMEDIUMTYPE, failure::kMediaError},
                                           DeviceFailureCase{EIO, failure::kDeviceIo},
                                           DeviceFailureCase{EACCES, failure::kPermissionDenied}));

// --- CurrentDirectory ---

struct DirectoryCase {
  const char* current;
  const char* answer;
};

class CurrentDirectoryCases : public FileServicesTest, public ::testing::WithParamInterface<DirectoryCase> {};

TEST_P(CurrentDirectoryCases, GivesThePathWithoutItsLeadingSlash) {
  inner.SetCurrentDirectory(GetParam().current);
  const DirectoryAnswer answer = services.CurrentDirectory();
  EXPECT_EQ(answer.ECode, ecode::kSuccess);
  EXPECT_EQ(answer.drive, kHostDrive);
  EXPECT_EQ(answer.directory, GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Directories, CurrentDirectoryCases,
                         ::testing::Values(DirectoryCase{"/", ""}, DirectoryCase{"/bbs", "bbs"},
                                           DirectoryCase{"/home/sysop/wc4", "home/sysop/wc4"}));

TEST_F(FileServicesTest, CurrentDirectoryGivesALongHostPathWhole) {
  const std::string deep = "/" + std::string(100, 'd') + "/wc";
  inner.SetCurrentDirectory(deep);
  const DirectoryAnswer answer = services.CurrentDirectory();
  EXPECT_EQ(answer.ECode, ecode::kSuccess);
  EXPECT_EQ(answer.directory, deep.substr(1));
}

struct DriveCase {
  const char* name;
  int16_t drive;
  int eCode;
  int16_t driveAfter;
};

class CurrentDirectoryDrives : public FileServicesTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(CurrentDirectoryDrives, AnswerForTheHostDriveOnlyAndAlwaysSetTheLowByte) {
  const DriveCase& c = GetParam();
  const DirectoryAnswer answer = services.CurrentDirectory(c.drive);
  EXPECT_EQ(answer.ECode, c.eCode);
  EXPECT_EQ(answer.drive, c.driveAfter);
  EXPECT_EQ(answer.directory, c.eCode == ecode::kSuccess ? "bbs" : "");
}

INSTANTIATE_TEST_SUITE_P(Drives, CurrentDirectoryDrives,
                         ::testing::Values(DriveCase{"Current", 0, ecode::kSuccess, kHostDrive},
                                           DriveCase{"HostDrive", kHostDrive, ecode::kSuccess, kHostDrive},
                                           DriveCase{"DriveA", 1, ecode::kInvalidDrive, kHostDrive},
                                           DriveCase{"HighByteKept", 0x0103, ecode::kSuccess, 0x0103},
                                           DriveCase{"HighByteWithDriveA", 0x0201, ecode::kInvalidDrive, 0x0203}),
                         CaseName());

TEST_F(FileServicesTest, CurrentDirectoryWithoutACurrentDirectoryIsPathNotFound) {
  // The host's answer when the current directory was removed under it.
  struct NoCurrentDirectory : MemoryFileSystem {
    std::string CurrentDirectory() override { return {}; }
  } lost;
  FileServices lostServices(lost, environment);
  const DirectoryAnswer answer = lostServices.CurrentDirectory();
  EXPECT_EQ(answer.ECode, ecode::kPathNotFound);
  EXPECT_EQ(answer.directory, "");
}

// --- PathSearch ---

struct PathCase {
  const char* what;
  std::optional<std::string> path;
  int eCode;
  const char* answer;  // the directory written, when found
};

class PathSearchCases : public FileServicesTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathSearchCases, SearchesPathEntriesInOrder) {
  const PathCase& c = GetParam();
  environment.path = c.path;
  // Bound by position: the directory comes first in the answer and the ECode second.
  const auto [directory, eCode] = services.PathSearch("MAKEWILD.DAT", 0);
  EXPECT_EQ(eCode, c.eCode) << c.what;
  EXPECT_EQ(directory, c.answer) << c.what;
}

// The answer repeats the entry as written, with or without its slash, so a caller has to join the
// name on with care. An entry that is missing or is a file doesn't end the search. With ":" as
// separator, "/usr/dos;/wildcat" is one directory name, and no such directory exists.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathSearchCases,
    ::testing::Values(
        PathCase{"trailing slash kept", "/usr/dos:/wildcat/", ecode::kSuccess, "/wildcat/"},
        PathCase{"no trailing slash added", "/usr/dos:/wildcat", ecode::kSuccess, "/wildcat"},
        PathCase{"missing entries move on", "/nowhere:/bbs/ACTIVITY.1:/wildcat", ecode::kSuccess, "/wildcat"},
        PathCase{"relative entry as written", "../wildcat", ecode::kSuccess, "../wildcat"},
        PathCase{"found before a trailing empty entry", "/wildcat:", ecode::kSuccess, "/wildcat"},
        PathCase{"empty entry passed over", "/usr/dos::/wildcat", ecode::kSuccess, "/wildcat"},
        PathCase{"leading empty entry passed over", ":/wildcat", ecode::kSuccess, "/wildcat"},
        PathCase{"only empty entries", "::", ecode::kFileNotFound, ""},
        PathCase{"not on the path", "/usr/dos", ecode::kFileNotFound, ""},
        PathCase{"empty path", "", ecode::kFileNotFound, ""},
        PathCase{"no path", std::nullopt, ecode::kFileNotFound, ""},
        PathCase{"DOS separators are not the host's", "/usr/dos;/wildcat", ecode::kFileNotFound, ""}));

// The copy in /bbs wins over the one in /wildcat. Success with an empty directory means the
// current one, and a failed search gives an empty text too, so only the ECode tells them apart.
TEST_F(FileServicesTest, PathSearchLooksInTheCurrentDirectoryFirst) {
  inner.AddFile("/bbs/makewild.dat", "here");
  environment.path = "/wildcat";
  const auto [directory, eCode] = services.PathSearch("MAKEWILD.DAT", 0);
  EXPECT_EQ(eCode, ecode::kSuccess);
  EXPECT_EQ(directory, "");
}

TEST_F(FileServicesTest, PathSearchFollowsTheHostsSeparatorChoice) {
  // The same kind of text that finds nothing under ":" is split in two here, and the second entry
  // holds the file.
  environment.path = "/usr/dos;/wildcat/";
  environment.pathSeparator = ';';
  const auto [directory, eCode] = services.PathSearch("MAKEWILD.DAT", 0);
  EXPECT_EQ(eCode, ecode::kSuccess);
  EXPECT_EQ(directory, "/wildcat/");
}

struct AttributeCase {
  const char* what;
  const char* name;
  int attributes;
  int eCode;
};

class PathSearchAttributes : public FileServicesTest, public ::testing::WithParamInterface<AttributeCase> {};

// Attributes widen the search: 0 finds ordinary files, and hidden files or directories are found
// when their bit is set.
TEST_P(PathSearchAttributes, FindOnlyWhatTheAttributesSelect) {
  EXPECT_EQ(services.PathSearch(GetParam().name, GetParam().attributes).ECode, GetParam().eCode) << GetParam().what;
}

// 0x02 asks for hidden files and 0x10 for directories. 0x16 contains both bits, and still the FIFO
// is not found, so no attribute here brings in an entry that is neither file nor directory.
INSTANTIATE_TEST_SUITE_P(Attributes, PathSearchAttributes,
                         ::testing::Values(AttributeCase{"ordinary file", "ACTIVITY.1", 0, ecode::kSuccess},
                                           AttributeCase{"directory", "ACTIVITY.5", 0, ecode::kFileNotFound},
                                           AttributeCase{"directory asked for", "ACTIVITY.5", 0x10, ecode::kSuccess},
                                           AttributeCase{"hidden file", ".ACTIVITY.6", 0, ecode::kFileNotFound},
                                           AttributeCase{"hidden asked for", ".ACTIVITY.6", 0x02, ecode::kSuccess},
                                           AttributeCase{"FIFO", "ACTIVITY.PIPE", 0x16, ecode::kFileNotFound},
                                           AttributeCase{"empty name", "", 0, ecode::kFileNotFound}));

// Directories along PATH that may be entered but not listed: a name there
// is found by its exact letters, among the entries the attributes select.
struct UnlistedPathCase {
  const char* name;
  const char* path;
  const char* searched;
  int attributes;
  int eCode;
  const char* answer;
};

class PathSearchUnlisted : public FileServicesTest, public ::testing::WithParamInterface<UnlistedPathCase> {
 protected:
  void SetUp() override {
    // Has to be called by name, since this override replaces the base fixture's SetUp and the tree
    // would otherwise be missing.
    FileServicesTest::SetUp();
    inner.AddFile("/etc/wc/MAKEWILD.DAT", "");
    inner.AddFile("/etc/wc/.HIDDEN", "");
    inner.AddDirectory("/etc/wc/FOLDER");
    inner.AddOther("/etc/wc/PIPE");
    // The fault applies to calls made through `files`; the tree above is built directly on
    // `inner`.
    files.FailListing(EACCES);
  }
};

TEST_P(PathSearchUnlisted, FindsTheExactName) {
  const UnlistedPathCase& c = GetParam();
  environment.path = c.path;
  const auto [directory, eCode] = services.PathSearch(c.searched, c.attributes);
  EXPECT_EQ(eCode, c.eCode);
  EXPECT_EQ(directory, c.answer);
}

// /wildcat holds the file as "MakeWild.Dat", which can't be matched without a listing, so the
// search goes on to /etc/wc, where the letters are exact. A refused listing thus passes over an
// entry and does not end the search. The attributes hold for names found by exact letters as well:
// .HIDDEN needs 0x02 and FOLDER needs 0x10.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathSearchUnlisted,
    ::testing::Values(
        UnlistedPathCase{"ExactName", "/usr/dos:/etc/wc", "MAKEWILD.DAT", 0, ecode::kSuccess, "/etc/wc"},
        UnlistedPathCase{"OtherCaseNeedsTheListing", "/etc/wc", "makewild.dat", 0, ecode::kFileNotFound, ""},
        UnlistedPathCase{"OtherCaseFoundFurtherOn", "/wildcat:/etc/wc", "MAKEWILD.DAT", 0, ecode::kSuccess,
                         "/etc/wc"},
        UnlistedPathCase{"InTheCurrentDirectory", "/etc/wc", "ACTIVITY.1", 0, ecode::kSuccess, ""},
        UnlistedPathCase{"HiddenNotAskedFor", "/etc/wc", ".HIDDEN", 0, ecode::kFileNotFound, ""},
        UnlistedPathCase{"HiddenAskedFor", "/etc/wc", ".HIDDEN", 0x02, ecode::kSuccess, "/etc/wc"},
        UnlistedPathCase{"DirectoryNotAskedFor", "/etc/wc", "FOLDER", 0, ecode::kFileNotFound, ""},
        UnlistedPathCase{"DirectoryAskedFor", "/etc/wc", "FOLDER", 0x10, ecode::kSuccess, "/etc/wc"},
        UnlistedPathCase{"FifoNeverFound", "/etc/wc", "PIPE", 0x16, ecode::kFileNotFound, ""},
        UnlistedPathCase{"WildcardNeedsTheListing", "/etc/wc", "MAKEWILD.*", 0, ecode::kFileNotFound, ""}),
    CaseName());

TEST_F(FileServicesTest, PathSearchSkipsADirectoryOfTheNameAlongThePath) {
  // The name matches to the letter, but attributes 0 leave directories out, so this match must not
  // stop the search before /wildcat.
  inner.AddDirectory("/usr/dos/MAKEWILD.DAT");
  environment.path = "/usr/dos:/wildcat";
  const auto [directory, eCode] = services.PathSearch("MAKEWILD.DAT", 0);
  EXPECT_EQ(eCode, ecode::kSuccess);
  EXPECT_EQ(directory, "/wildcat");
}

TEST_F(FileServicesTest, PathSearchGivesALongEntryWhole) {
  // 81 characters, which must come back uncut, as with the current directory.
  const std::string entry = "/" + std::string(80, 'p');
  inner.AddFile(entry + "/makewild.dat", "");
  environment.path = entry;
  const auto [directory, eCode] = services.PathSearch("MAKEWILD.DAT", 0);
  EXPECT_EQ(eCode, ecode::kSuccess);
  EXPECT_EQ(directory, entry);
}

TEST_F(FileServicesTest, PathSearchWithADeadDriveOnThePathMovesOn) {
  // The pattern is held against the last component of "/usr/dos", so listings of the current
  // directory and of /wildcat still work. The same error raises a run-time failure in FileCount,
  // whereas here the search just moves on to the next entry.
  files.Add(Fault{FaultyOperation::kList, "dos", ENOMEDIUM, 0});
  environment.path = "/usr/dos:/wildcat";
  const auto [directory, eCode] = services.PathSearch("MAKEWILD.DAT", 0);
  EXPECT_EQ(eCode, ecode::kSuccess);
  EXPECT_EQ(directory, "/wildcat");
  EXPECT_EQ(files.FaultsGiven(), 1);
}

// --- OpenForReading and FileBlockRead ---

TEST_F(FileServicesTest, ReadsAWholeSmallFileThenNothing) {
  const int handle = Open("/wildcat/MAKEWILD.DAT");
  ASSERT_EQ(lastECode, ecode::kSuccess);
  EXPECT_GT(handle, 0);
  const BlockRead whole = ReadBlock(handle, 0, 1280, 1280);
  EXPECT_EQ(whole.eCode, ecode::kSuccess);
  EXPECT_EQ(whole.count, 1000u);
  EXPECT_EQ(whole.buffer, std::string(1000, 'w') + std::string(280, ' '));
  const BlockRead atTheEnd = ReadBlock(handle, 0, 1280, 1280);
  EXPECT_EQ(atTheEnd.eCode, ecode::kSuccess);
  EXPECT_EQ(atTheEnd.count, 0u);
  EXPECT_EQ(CloseHandle(handle), ecode::kSuccess);
  EXPECT_EQ(inner.OpenCount(), 0);
}

TEST_F(FileServicesTest, OffsetZeroReadsOnAndANonZeroOffsetSeeks) {
  inner.AddFile("/bbs/DATA", "0123456789");
  const int handle = Open("DATA");
  ASSERT_EQ(lastECode, ecode::kSuccess);
  int eCode = -1;
  auto read = [&](uint32_t offset, size_t count) {
    const BlockRead block = ReadBlock(handle, offset, 4, count);
    eCode = block.eCode;
    return block.buffer.substr(0, block.count);
  };
  EXPECT_EQ(read(0, 3), "012");
  EXPECT_EQ(read(0, 3), "345");
  EXPECT_EQ(read(8, 3), "89");
  EXPECT_EQ(read(1, 2), "12");
  EXPECT_EQ(eCode, ecode::kSuccess);
}

TEST_F(FileServicesTest, AReadTakesNoMoreThanTheBufferAndLeavesTheRest) {
  const int handle = Open("/wildcat/MAKEWILD.DAT");
  const BlockRead block = ReadBlock(handle, 0, 20, 10);
  EXPECT_EQ(block.eCode, ecode::kSuccess);
  EXPECT_EQ(block.count, 10u);
  EXPECT_EQ(block.buffer, std::string(10, 'w') + std::string(10, ' '));
  EXPECT_EQ(ReadBlock(handle, 0, 1280, 1280).count, 990u) << "the next read goes on after the first";
}

struct OpenFailureCase {
  const char* what;
  const char* name;
  HostError injected;  // 0: the file system's own answer
  int eCode;
};

class OpenForReadingFailures : public FileServicesTest, public ::testing::WithParamInterface<OpenFailureCase> {};

TEST_P(OpenForReadingFailures, GiveNoHandleAndReportTheECode) {
  const OpenFailureCase& c = GetParam();
  if (c.injected != 0) files.RefuseOpen("*", c.injected);
  const OpenAnswer opened = services.OpenForReading(c.name);
  EXPECT_EQ(opened.ECode, c.eCode) << c.what;
  EXPECT_EQ(opened.handle, 0);
  EXPECT_EQ(inner.OpenCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, OpenForReadingFailures,
    ::testing::Values(OpenFailureCase{"missing file", "ACTIVITY.3", 0, ecode::kFileNotFound},
                      OpenFailureCase{"missing directory", "/nowhere/ACTIVITY.1", 0, ecode::kPathNotFound},
                      OpenFailureCase{"through a file", "ACTIVITY.1/X", 0, ecode::kPathNotFound},
                      OpenFailureCase{"a directory", "ACTIVITY.5", 0, ecode::kAccessDenied},
                      OpenFailureCase{"a FIFO", "ACTIVITY.PIPE", 0, ecode::kAccessDenied},
                      OpenFailureCase{"access refused", "ACTIVITY.1", EACCES, ecode::kAccessDenied},
                      OpenFailureCase{"too many files", "ACTIVITY.1", EMFILE, ecode::kTooManyFiles},
                      OpenFailureCase{"drive not ready", "ACTIVITY.1", ENOMEDIUM, ecode::kDriveNotReady},
                      OpenFailureCase{"wrong medium", "ACTIVITY.1", EMEDIUMTYPE, ecode::kUnknownMedia},
                      OpenFailureCase{"device failure", "ACTIVITY.1", EIO, ecode::kGeneralFailure}));

struct ReadFailureCase {
  FaultyOperation operation;
  HostError error;
  int eCode;
};

class FileBlockReadFailures : public FileServicesTest, public ::testing::WithParamInterface<ReadFailureCase> {};

TEST_P(FileBlockReadFailures, ReadNothingAndReportTheECode) {
  files.Add(Fault{GetParam().operation, "MAKEWILD.DAT", GetParam().error, 0});
  const int handle = Open("/wildcat/MAKEWILD.DAT");
  ASSERT_EQ(lastECode, ecode::kSuccess);
  const BlockRead block = ReadBlock(handle, 100, 1280, 1280);
  EXPECT_EQ(block.eCode, GetParam().eCode);
  EXPECT_EQ(block.count, 0u);
  EXPECT_EQ(block.buffer, std::string(1280, ' '));
}

INSTANTIATE_TEST_SUITE_P(Failures, FileBlockReadFailures,
                         ::testing::Values(ReadFailureCase{FaultyOperation::kRead, ENOMEDIUM, ecode::kDriveNotReady},
                                           ReadFailureCase{FaultyOperation::kRead, EIO, ecode::kGeneralFailure},
                                           ReadFailureCase{FaultyOperation::kSeek, EINVAL, ecode::kAccessDenied},
                                           ReadFailureCase{FaultyOperation::kSeek, ENOMEDIUM,
                                                           ecode::kDriveNotReady}));

TEST_F(FileServicesTest, HandlesThatAreNotOpenAreInvalid) {
  EXPECT_EQ(CloseHandle(5), ecode::kInvalidHandle);
  const int handle = Open("ACTIVITY.1");
  EXPECT_EQ(CloseHandle(handle), ecode::kSuccess);
  EXPECT_EQ(CloseHandle(handle), ecode::kInvalidHandle);
  const BlockRead block = ReadBlock(handle, 0, 16, 16);
  EXPECT_EQ(block.eCode, ecode::kInvalidHandle);
  EXPECT_EQ(block.count, 0u);
}

TEST_F(FileServicesTest, HandlesAreDistinctPositiveAndReusedOnceFree) {
  const int first = Open("ACTIVITY.1");
  const int second = Open("ACTIVITY.2");
  EXPECT_GT(first, 0);
  EXPECT_GT(second, 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(CloseHandle(first), ecode::kSuccess);
  EXPECT_EQ(Open("ACTIVITY.10"), first);
}

TEST_F(FileServicesTest, CloseHandlesAndTheEndOfTheServicesCloseEverything) {
  Open("ACTIVITY.1");
  Open("ACTIVITY.2");
  EXPECT_EQ(inner.OpenCount(), 2);
  services.CloseHandles();
  EXPECT_EQ(inner.OpenCount(), 0);
  {
    FileServices scoped(files, environment);
    EXPECT_EQ(scoped.OpenForReading("ACTIVITY.1").ECode, ecode::kSuccess);
    EXPECT_EQ(inner.OpenCount(), 1);
  }
  EXPECT_EQ(inner.OpenCount(), 0);
}

TEST_F(FileServicesTest, AFailedCloseStillFreesTheHandle) {
  files.FailClose("ACTIVITY.1", EIO);
  const int handle = Open("ACTIVITY.1");
  EXPECT_EQ(CloseHandle(handle), ecode::kGeneralFailure);
  EXPECT_EQ(CloseHandle(handle), ecode::kInvalidHandle);
  EXPECT_EQ(inner.OpenCount(), 0);
}

struct HostErrorCase {
  HostError error;
  int eCode;
};

// Needs no file system, since the mapping depends on nothing but the error number.
class ECodeForHostErrorCases : public ::testing::TestWithParam<HostErrorCase> {};

TEST_P(ECodeForHostErrorCases, MapsToTheDosNumber) {
  EXPECT_EQ(ECodeForHostError(GetParam().error), GetParam().eCode) << GetParam().error;
}

// Several host errors share one ECode, so the mapping can't be turned round. ENOENT by itself
// gives file not found; the path-not-found answer for a missing directory has to be worked out by
// the open. ENOSPC gives the same general failure as EIO.
INSTANTIATE_TEST_SUITE_P(Errors, ECodeForHostErrorCases,
                         ::testing::Values(HostErrorCase{0, ecode::kSuccess}, HostErrorCase{ENOENT, ecode::kFileNotFound},
                                           HostErrorCase{ENOTDIR, ecode::kPathNotFound},
                                           HostErrorCase{EMFILE, ecode::kTooManyFiles},
                                           HostErrorCase{ENFILE, ecode::kTooManyFiles},
                                           HostErrorCase{EACCES, ecode::kAccessDenied},
                                           HostErrorCase{EPERM, ecode::kAccessDenied},
                                           HostErrorCase{EROFS, ecode::kAccessDenied},
                                           HostErrorCase{EISDIR, ecode::kAccessDenied},
                                           HostErrorCase{EINVAL, ecode::kAccessDenied},
                                           HostErrorCase{EBADF, ecode::kInvalidHandle},
                                           HostErrorCase{ENOMEDIUM, ecode::kDriveNotReady},
                                           HostErrorCase{EMEDIUMTYPE, ecode::kUnknownMedia},
                                           HostErrorCase{EIO, ecode::kGeneralFailure},
                                           HostErrorCase{ENOSPC, ecode::kGeneralFailure}));

}  // namespace
}  // namespace baudstat
