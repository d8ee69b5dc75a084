// The program's sequential files: reading blocks, replacing a report of any
// case only once it is complete, buffering, and every failure raised with
// its number.
#include "files/text_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "doubles/faulty_file_system.h"
#include "doubles/memory_file_system.h"
#include "core/runtime_failure.h"
#include "support/case_name.h"

namespace baudstat {
namespace {

class TextFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    inner.AddFile("/bbs/activity.7", "line one\r\nline two\r\n");
    inner.AddDirectory("/bbs/ACTIVITY.8");
    inner.AddOther("/bbs/ACTIVITY.9");
    inner.SetCurrentDirectory("/bbs");
  }
  // The failure number a call raises, 0 when it raises none.
  template <typename Call>
  static int FailureOf(Call call) {
    try {
      call();
    } catch (const RuntimeFailure& failed) {
      return failed.number;
    }
    return 0;
  }
  // The names in the board starting with '.': the new files being written.
  std::vector<std::string> HiddenEntries() {
    const std::vector<DirEntry> entries = inner.ListDirectory("/bbs").entries;
    std::vector<std::string> hidden;
    for (const DirEntry& entry : entries) {
      if (entry.hidden) hidden.push_back(entry.name);
    }
    return hidden;
  }
  MemoryFileSystem inner;
  FaultyFileSystem faulty{inner};
  TextFiles text{faulty};
};

TEST_F(TextFilesTest, ReadsAFileInBlocksUnderItsDosName) {
  const int file = text.OpenInput("ACTIVITY.7");
  EXPECT_TRUE(text.IsOpen(file));
  char buffer[12] = {};
  std::string read;
  size_t got = 0;
  int blocks = 0;
  // The file holds 20 bytes, so a 12-byte buffer takes 12 and then 8: two blocks. A count of 0
  // marks the end, and asking again gives 0 again.
  while ((got = text.ReadBlock(file, buffer, sizeof buffer)) > 0) {
    read.append(buffer, got);
    ++blocks;
  }
  EXPECT_EQ(read, inner.Contents("/bbs/activity.7"));
  EXPECT_EQ(blocks, 2);
  EXPECT_EQ(text.ReadBlock(file, buffer, sizeof buffer), 0u);
  text.Close(file);
  EXPECT_FALSE(text.IsOpen(file));
  EXPECT_EQ(inner.OpenCount(), 0);
}

// An output takes over the spelling already on the disk, so there is still one report afterwards,
// not two whose names differ in case.
TEST_F(TextFilesTest, ReplacesAReportSpelledInAnotherCase) {
  inner.AddFile("/bbs/baudstat.rpt", "old report");
  const int file = text.CreateOutput("BAUDSTAT.RPT");
  text.Write(file, "new report");
  text.Close(file);
  EXPECT_EQ(inner.Contents("/bbs/baudstat.rpt"), "new report");
  EXPECT_FALSE(inner.Exists("/bbs/BAUDSTAT.RPT"));
}

TEST_F(TextFilesTest, CreatesAnUnknownNameAsSpelled) {
  const int file = text.CreateOutput("BAUDSTAT.7");
  text.Write(file, "report");
  text.Close(file);
  EXPECT_EQ(inner.Contents("/bbs/BAUDSTAT.7"), "report");
}

TEST_F(TextFilesTest, BytesGoToANewFileThatTakesTheNameOnlyWhenClosed) {
  inner.AddFile("/bbs/BAUDSTAT.RPT", "old report");
  const int file = text.CreateOutput("BAUDSTAT.RPT");
  text.Write(file, "head");
  const std::vector<std::string> unfinished = HiddenEntries();
  ASSERT_EQ(unfinished.size(), 1u) << "one new file beside the old one";
  const std::string temporary = "/bbs/" + unfinished[0];
  // The four bytes of "head" are still in the buffer, while the new file itself exists already.
  EXPECT_EQ(inner.Contents(temporary), "");
  const std::string bulk(200 * 1024, 'x');
  text.Write(file, bulk);
  // Asks only for more than nothing, since how much has gone out by now depends on the size of the
  // buffer.
  EXPECT_GT(inner.Contents(temporary).size(), 0u) << "a full buffer goes out at once";
  EXPECT_EQ(inner.Contents("/bbs/BAUDSTAT.RPT"), "old report");
  text.Write(file, "tail");
  // Syncing waits for the close, which writes the rest of the buffer, syncs, closes and renames. A
  // rename before the bytes were on the disk could leave the name on an incomplete report after a
  // crash.
  EXPECT_EQ(inner.SyncCount(), 0);
  text.Close(file);
  EXPECT_EQ(inner.SyncCount(), 1) << "on the disk before it takes the name";
  EXPECT_EQ(inner.Contents("/bbs/BAUDSTAT.RPT"), "head" + bulk + "tail");
  EXPECT_EQ(HiddenEntries(), std::vector<std::string>{});
}

// Each step of writing a report that can fail: the failure is raised with
// its number, the old report stays as it was and the new file is removed.
struct OutputFailureCase {
  const char* name;
  std::function<void(FaultyFileSystem&)> arrange;
  bool raisedByTheWrite;  // else by the close
  int expected;
  size_t written = 100 * 1024;  // more than the buffer holds: the write goes out at once
};

void PrintTo(const OutputFailureCase& c, std::ostream* out) { *out << c.name; }

class TextFilesOutputFailures : public TextFilesTest, public ::testing::WithParamInterface<OutputFailureCase> {};

// Makes the write and the close apart, so that each row can say which of them raises. After a
// failed write the caller still has to close the file, and that close must stay silent, or one
// fault would be reported twice. Either way the file number is freed and no handle stays open.
TEST_P(TextFilesOutputFailures, KeepTheOldReportAndRemoveTheNewFile) {
  const OutputFailureCase& c = GetParam();
  inner.AddFile("/bbs/BAUDSTAT.RPT", "old report");
  c.arrange(faulty);
  const int file = text.CreateOutput("BAUDSTAT.RPT");
  const int writeFailure = FailureOf([&] { text.Write(file, std::string(c.written, 'x')); });
  const int closeFailure = FailureOf([&] { text.Close(file); });
  EXPECT_EQ(c.raisedByTheWrite ? writeFailure : closeFailure, c.expected);
  EXPECT_EQ(c.raisedByTheWrite ? closeFailure : writeFailure, 0) << "raised once";
  EXPECT_FALSE(text.IsOpen(file));
  EXPECT_EQ(inner.Contents("/bbs/BAUDSTAT.RPT"), "old report");
  EXPECT_EQ(HiddenEntries(), std::vector<std::string>{});
  EXPECT_EQ(inner.OpenCount(), 0);
}

// A quota reached or a file grown too large counts as a full disk, like ENOSPC, while EIO is a
// device failure. In "DiskFullAtTheClose" the 16 bytes fit the buffer, so the write succeeds and
// the limit of 10 is met only when the close sends them out. The patterns give the report's name,
// although syncing and closing act on the new file with its hidden name.
INSTANTIATE_TEST_SUITE_P(
    Steps, TextFilesOutputFailures,
    ::testing::Values(
        OutputFailureCase{"DiskFull", [](FaultyFileSystem& f) { f.DiskFullAfter(1000); }, true, failure::kDiskFull},
        OutputFailureCase{"DiskFullAtTheClose", [](FaultyFileSystem& f) { f.DiskFullAfter(10); }, false,
                          failure::kDiskFull, 16},
        OutputFailureCase{"Quota", [](FaultyFileSystem& f) { f.DiskFullAfter(10, EDQUOT); }, true,
                          failure::kDiskFull},
        OutputFailureCase{"FileTooLarge", [](FaultyFileSystem& f) { f.DiskFullAfter(0, EFBIG); }, true,
                          failure::kDiskFull},
        OutputFailureCase{"WriteError", [](FaultyFileSystem& f) { f.DiskFullAfter(5, EIO); }, true,
                          failure::kDeviceIo},
        OutputFailureCase{"SyncFails", [](FaultyFileSystem& f) { f.FailSync("BAUDSTAT.*", EIO); }, false,
                          failure::kDeviceIo},
        OutputFailureCase{"SyncFindsTheDiskFull", [](FaultyFileSystem& f) { f.FailSync("*", ENOSPC); }, false,
                          failure::kDiskFull},
        OutputFailureCase{"CloseFails", [](FaultyFileSystem& f) { f.FailClose("BAUDSTAT.RPT", EDQUOT); }, false,
                          failure::kDiskFull},
        OutputFailureCase{"RenameRefused", [](FaultyFileSystem& f) { f.FailRename("BAUDSTAT.RPT", EACCES); }, false,
                          failure::kPermissionDenied}));

// Two faults in one close: the ten buffered bytes meet the limit of 3, then the removal of the new
// file fails as well. The first must be the one raised, as it tells why there is no new report.
TEST_F(TextFilesTest, AnUnfinishedFileThatCannotBeRemovedStillLeavesTheOldReport) {
  inner.AddFile("/bbs/BAUDSTAT.RPT", "old report");
  faulty.DiskFullAfter(3);
  faulty.FailRemove("BAUDSTAT.RPT", EIO);
  const int file = text.CreateOutput("BAUDSTAT.RPT");
  text.Write(file, "new report");
  EXPECT_EQ(FailureOf([&] { text.Close(file); }), failure::kDiskFull) << "the write's failure, not the removal's";
  EXPECT_EQ(inner.Contents("/bbs/BAUDSTAT.RPT"), "old report");
}

// Abandoning closes nothing by itself; it decides what a later close does with an output, which is
// then removed instead of taking the report's name. Inputs are not affected, so a failure to close
// the log is raised as usual.
TEST_F(TextFilesTest, AbandonedOutputsAreRemovedWhenClosedAndInputsCloseAsEver) {
  inner.AddFile("/bbs/BAUDSTAT.RPT", "old report");
  faulty.FailClose("ACTIVITY.7", EIO);
  const int log = text.OpenInput("ACTIVITY.7");
  const int report = text.CreateOutput("BAUDSTAT.RPT");
  text.Write(report, "half a report");
  text.AbandonOutputs();
  EXPECT_TRUE(text.IsOpen(report)) << "closed with the others";
  EXPECT_EQ(FailureOf([&] { text.CloseAll(); }), failure::kDeviceIo) << "the log's close failure still counts";
  EXPECT_FALSE(text.IsOpen(log));
  EXPECT_EQ(inner.Contents("/bbs/BAUDSTAT.RPT"), "old report");
  EXPECT_EQ(HiddenEntries(), std::vector<std::string>{});
  EXPECT_EQ(inner.OpenCount(), 0);
}

// With no new file to be had beside the report, the output falls back to opening the report
// itself. That needs a report to be there: for BAUDSTAT.7 there is none, and the refusal is
// raised.
TEST_F(TextFilesTest, ADirectoryThatTakesNoNewFileHasItsReportRewrittenInPlace) {
  inner.AddFile("/bbs/BAUDSTAT.RPT", "old report");
  faulty.RefuseNewFiles("*", EACCES);
  const int file = text.CreateOutput("BAUDSTAT.RPT");
  text.Write(file, "new report");
  text.Close(file);
  EXPECT_EQ(inner.Contents("/bbs/BAUDSTAT.RPT"), "new report");
  EXPECT_EQ(FailureOf([&] { text.CreateOutput("BAUDSTAT.7"); }), failure::kPermissionDenied)
      << "no report there to rewrite";
}

// An export is never rewritten in place, and every failure keeps the older
// file whole, with the host's own error kept for the line that names it.
struct ExportFault {
  const char* name;
  std::function<void(FaultyFileSystem&)> fault;
  int failureNumber;
  HostError hostError;
};

void PrintTo(const ExportFault& c, std::ostream* out) { *out << c.name; }

class TextFilesExport : public TextFilesTest, public ::testing::WithParamInterface<ExportFault> {};

TEST_P(TextFilesExport, FailsWithTheHostsErrorAndKeepsTheOlderFile) {
  inner.AddFile("/out/audit.json", "older export");
  int raised = 0;
  HostError hostError = 0;
  GetParam().fault(faulty);
  try {
    const int file = text.CreateExport("/out/audit.json");
    text.Write(file, std::string(100000, 'x'));
    text.Close(file);
  } catch (const RuntimeFailure& failed) {
    raised = failed.number;
    hostError = failed.hostError;
  }
  text.AbandonOutputs();
  text.CloseAll();
  EXPECT_EQ(raised, GetParam().failureNumber);
  EXPECT_EQ(hostError, GetParam().hostError);
  EXPECT_EQ(inner.Contents("/out/audit.json"), "older export");
  const DirectoryListing listing = inner.ListDirectory("/out");
  ASSERT_EQ(listing.error, 0);
  EXPECT_EQ(listing.entries.size(), 1u) << "no new file left beside it";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TextFilesExport,
    ::testing::Values(
        ExportFault{"NoNewFileBesideIt", [](FaultyFileSystem& f) { f.RefuseNewFiles("*", EACCES); },
                    failure::kPermissionDenied, EACCES},
        ExportFault{"DiskFullPartWay", [](FaultyFileSystem& f) { f.DiskFullAfter(70000); }, failure::kDiskFull, ENOSPC},
        ExportFault{"FileTooLarge", [](FaultyFileSystem& f) { f.DiskFullAfter(10, EFBIG); }, failure::kDiskFull, EFBIG},
        ExportFault{"SyncFails", [](FaultyFileSystem& f) { f.FailSync("*", EIO); }, failure::kDeviceIo, EIO},
        ExportFault{"RenameFails", [](FaultyFileSystem& f) { f.FailRename("*", EXDEV); }, failure::kDeviceIo, EXDEV}),
    CaseName());

TEST_F(TextFilesTest, AnExportReplacesTheOlderFileWholeAndRefusesADirectory) {
  inner.AddFile("/out/audit.json", "older export");
  const int file = text.CreateExport("/out/audit.json");
  text.Write(file, "new export");
  text.Close(file);
  EXPECT_EQ(inner.Contents("/out/audit.json"), "new export");
  EXPECT_EQ(FailureOf([&] { text.CreateExport("/bbs/ACTIVITY.8"); }), failure::kPathFileAccess);
  EXPECT_EQ(FailureOf([&] { text.CreateExport("/nowhere/audit.json"); }), failure::kFileNotFound);
}

// Each output has a new file of its own, so their bytes cannot mix. The one closed last keeps the
// name, whichever was opened first: here the second is closed first and then replaced.
TEST_F(TextFilesTest, TwoReportsOfOneNameEachStayWhole) {
  const int first = text.CreateOutput("BAUDSTAT.RPT");
  const int second = text.CreateOutput("BAUDSTAT.RPT");
  text.Write(first, "the first report");
  text.Write(second, "the second report");
  text.Close(second);
  EXPECT_EQ(inner.Contents("/bbs/BAUDSTAT.RPT"), "the second report");
  text.Close(first);
  EXPECT_EQ(inner.Contents("/bbs/BAUDSTAT.RPT"), "the first report");
  EXPECT_EQ(HiddenEntries(), std::vector<std::string>{});
}

TEST_F(TextFilesTest, ReadErrorRaisesItsNumber) {
  faulty.ReadErrorAfter("ACTIVITY.7", 5, EIO);
  const int file = text.OpenInput("ACTIVITY.7");
  char buffer[64];
  // The error lies within the 20 bytes of the file, and the very first block must raise it instead
  // of coming back short as if the file ended there.
  EXPECT_EQ(FailureOf([&] { text.ReadBlock(file, buffer, sizeof buffer); }), failure::kDeviceIo);
}

struct OpenFailureCase {
  const char* what;
  const char* name;
  HostError injected;  // 0: the file system's own answer
  bool create;
  int expected;
};

class TextFilesOpenFailures : public TextFilesTest, public ::testing::WithParamInterface<OpenFailureCase> {};

TEST_P(TextFilesOpenFailures, RaisesTheMappedNumber) {
  const OpenFailureCase& c = GetParam();
  // Both ways of opening are refused, so a row needs to say only whether it reads or creates.
  if (c.injected != 0) {
    faulty.RefuseOpen("*", c.injected);
    faulty.RefuseCreate("*", c.injected);
  }
  EXPECT_EQ(FailureOf([&] { c.create ? text.CreateOutput(c.name) : text.OpenInput(c.name); }), c.expected)
      << c.what;
  // A failed open must not use up a file number.
  EXPECT_EQ(text.OpenCount(), 0);
}

// Rows with 0 get their error from the tree made in SetUp. A missing directory is raised as a file
// not found, and a directory or FIFO as a path access failure, which is kept apart from permission
// denied, the number for EACCES and a read-only disk.
INSTANTIATE_TEST_SUITE_P(
    Failures, TextFilesOpenFailures,
    ::testing::Values(
        OpenFailureCase{"missing", "ACTIVITY.1", 0, false, failure::kFileNotFound},
        OpenFailureCase{"a directory", "ACTIVITY.8", 0, false, failure::kPathFileAccess},
        OpenFailureCase{"a FIFO", "ACTIVITY.9", 0, false, failure::kPathFileAccess},
        OpenFailureCase{"missing directory", "NONE/ACTIVITY.7", 0, false, failure::kFileNotFound},
        OpenFailureCase{"create over a directory", "ACTIVITY.8", 0, true, failure::kPathFileAccess},
        OpenFailureCase{"create over a FIFO", "ACTIVITY.9", 0, true, failure::kPathFileAccess},
        OpenFailureCase{"create in a missing directory", "NONE/BAUDSTAT.RPT", 0, true, failure::kFileNotFound},
        OpenFailureCase{"access refused", "ACTIVITY.7", EACCES, false, failure::kPermissionDenied},
        OpenFailureCase{"create refused", "BAUDSTAT.RPT", EACCES, true, failure::kPermissionDenied},
        OpenFailureCase{"read-only disk", "BAUDSTAT.RPT", EROFS, true, failure::kPermissionDenied},
        OpenFailureCase{"drive not ready", "ACTIVITY.7", ENOMEDIUM, false, failure::kDiskNotReady},
        OpenFailureCase{"wrong medium", "ACTIVITY.7", EMEDIUMTYPE, false, failure::kMediaError},
        OpenFailureCase{"too many files", "ACTIVITY.7", EMFILE, false, failure::kTooManyFiles}));

// ONE.RPT fails first, with EIO, and its number is the one raised; the full disk of THREE.RPT is
// dropped. Stopping at the first failure would leave files open and lose the bytes of TWO.RPT,
// which are still in the buffer when CloseAll starts.
TEST_F(TextFilesTest, CloseAllClosesEveryFileThenRaisesTheFirstFailure) {
  faulty.FailClose("ONE.RPT", EIO);
  faulty.FailClose("THREE.RPT", ENOSPC);
  const int one = text.CreateOutput("ONE.RPT");
  const int two = text.CreateOutput("TWO.RPT");
  const int three = text.CreateOutput("THREE.RPT");
  const int log = text.OpenInput("ACTIVITY.7");
  text.Write(two, "two");
  EXPECT_EQ(text.OpenCount(), 4);
  EXPECT_EQ(FailureOf([&] { text.CloseAll(); }), failure::kDeviceIo);
  EXPECT_EQ(text.OpenCount(), 0);
  for (int file : {one, two, three, log}) EXPECT_FALSE(text.IsOpen(file));
  EXPECT_EQ(inner.OpenCount(), 0);
  EXPECT_EQ(inner.Contents("/bbs/TWO.RPT"), "two");
  EXPECT_EQ(FailureOf([&] { text.CloseAll(); }), 0);  // nothing left open
}

// The freed number is given out again while the other file is still open, so a number kept after
// its close may come to mean another file.
TEST_F(TextFilesTest, FileNumbersAreReusedOnceFree) {
  const int first = text.OpenInput("ACTIVITY.7");
  const int second = text.CreateOutput("BAUDSTAT.RPT");
  EXPECT_NE(first, second);
  text.Close(first);
  EXPECT_EQ(text.OpenInput("ACTIVITY.7"), first);
}

// The checks ask for some failure and leave open which one. Being open is not enough either: a
// number opened for output is refused for reading.
TEST_F(TextFilesTest, AFileNumberThatIsNotOpenIsAFailure) {
  char buffer[4];
  EXPECT_NE(FailureOf([&] { text.ReadBlock(5, buffer, sizeof buffer); }), 0);
  EXPECT_NE(FailureOf([&] { text.Write(0, "x"); }), 0);
  EXPECT_NE(FailureOf([&] { text.Close(1); }), 0);
  const int output = text.CreateOutput("BAUDSTAT.RPT");
  EXPECT_NE(FailureOf([&] { text.ReadBlock(output, buffer, sizeof buffer); }), 0);
}

TEST(TextFilesLifetimeTest, DestructionClosesWhatIsOpenAndWritesItsBytes) {
  MemoryFileSystem files;
  {
    TextFiles text(files);
    // The file number is not kept, so nothing but the destructor can close this output. It must
    // finish the report as Close does, renaming included, and the file system is declared outside
    // the block so that the result can be looked at afterwards.
    text.Write(text.CreateOutput("/BAUDSTAT.RPT"), "kept");
    EXPECT_EQ(files.OpenCount(), 1);
  }
  EXPECT_EQ(files.OpenCount(), 0);
  EXPECT_EQ(files.Contents("/BAUDSTAT.RPT"), "kept");
}

}  // namespace
}  // namespace baudstat
