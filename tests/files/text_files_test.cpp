// The program's sequential files: reading blocks, replacing a report of any
// case, buffering, and every failure raised with its number.
#include "files/text_files.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "doubles/faulty_file_system.h"
#include "doubles/memory_file_system.h"
#include "core/runtime_failure.h"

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

TEST_F(TextFilesTest, BytesReachTheFileWhenTheBufferFillsAndOnClose) {
  const int file = text.CreateOutput("BAUDSTAT.RPT");
  text.Write(file, "head");
  EXPECT_EQ(inner.Contents("/bbs/BAUDSTAT.RPT"), "");
  const std::string bulk(200 * 1024, 'x');
  text.Write(file, bulk);
  const size_t beforeClose = inner.Contents("/bbs/BAUDSTAT.RPT").size();
  EXPECT_GT(beforeClose, 0u);
  text.Write(file, "tail");
  text.Close(file);
  EXPECT_EQ(inner.Contents("/bbs/BAUDSTAT.RPT"), "head" + bulk + "tail");
}

TEST_F(TextFilesTest, FullDiskKeepsTheBytesThatFitAndRaisesDiskFull) {
  faulty.DiskFullAfter(10);
  const int file = text.CreateOutput("BAUDSTAT.RPT");
  text.Write(file, "0123456789abcdef");
  EXPECT_EQ(FailureOf([&] { text.Close(file); }), failure::kDiskFull);
  EXPECT_FALSE(text.IsOpen(file));
  EXPECT_EQ(inner.Contents("/bbs/BAUDSTAT.RPT"), "0123456789");
  EXPECT_EQ(inner.OpenCount(), 0);
}

TEST_F(TextFilesTest, FullDiskDuringALargeWriteRaisesAtTheWrite) {
  faulty.DiskFullAfter(1000, EDQUOT);
  const int file = text.CreateOutput("BAUDSTAT.RPT");
  EXPECT_EQ(FailureOf([&] { text.Write(file, std::string(100 * 1024, 'x')); }), failure::kDiskFull);
  EXPECT_EQ(inner.Contents("/bbs/BAUDSTAT.RPT"), std::string(1000, 'x'));
  EXPECT_EQ(FailureOf([&] { text.Close(file); }), 0);  // nothing left to write
}

TEST_F(TextFilesTest, ReadErrorRaisesItsNumber) {
  faulty.ReadErrorAfter("ACTIVITY.7", 5, EIO);
  const int file = text.OpenInput("ACTIVITY.7");
  char buffer[64];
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
  if (c.injected != 0) {
    faulty.RefuseOpen("*", c.injected);
    faulty.RefuseCreate("*", c.injected);
  }
  EXPECT_EQ(FailureOf([&] { c.create ? text.CreateOutput(c.name) : text.OpenInput(c.name); }), c.expected)
      << c.what;
  EXPECT_EQ(text.OpenCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, TextFilesOpenFailures,
    ::testing::Values(
        OpenFailureCase{"missing", "ACTIVITY.1", 0, false, failure::kFileNotFound},
        OpenFailureCase{"a directory", "ACTIVITY.8", 0, false, failure::kPathFileAccess},
        OpenFailureCase{"a FIFO", "ACTIVITY.9", 0, false, failure::kPathFileAccess},
        OpenFailureCase{"missing directory", "NONE/ACTIVITY.7", 0, false, failure::kFileNotFound},
        OpenFailureCase{"create over a directory", "ACTIVITY.8", 0, true, failure::kPathFileAccess},
        OpenFailureCase{"access refused", "ACTIVITY.7", EACCES, false, failure::kPermissionDenied},
        OpenFailureCase{"create refused", "BAUDSTAT.RPT", EACCES, true, failure::kPermissionDenied},
        OpenFailureCase{"read-only disk", "BAUDSTAT.RPT", EROFS, true, failure::kPermissionDenied},
        OpenFailureCase{"drive not ready", "ACTIVITY.7", ENOMEDIUM, false, failure::kDiskNotReady},
        OpenFailureCase{"wrong medium", "ACTIVITY.7", EMEDIUMTYPE, false, failure::kMediaError},
        OpenFailureCase{"too many files", "ACTIVITY.7", EMFILE, false, failure::kTooManyFiles}));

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

TEST_F(TextFilesTest, FileNumbersAreReusedOnceFree) {
  const int first = text.OpenInput("ACTIVITY.7");
  const int second = text.CreateOutput("BAUDSTAT.RPT");
  EXPECT_NE(first, second);
  text.Close(first);
  EXPECT_EQ(text.OpenInput("ACTIVITY.7"), first);
}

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
    text.Write(text.CreateOutput("/BAUDSTAT.RPT"), "kept");
    EXPECT_EQ(files.OpenCount(), 1);
  }
  EXPECT_EQ(files.OpenCount(), 0);
  EXPECT_EQ(files.Contents("/BAUDSTAT.RPT"), "kept");
}

}  // namespace
}  // namespace baudstat
