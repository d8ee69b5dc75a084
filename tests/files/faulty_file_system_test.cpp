// The fault-injecting wrapper: each fault fails exactly the calls it names
// and lets everything else through to the file system inside.
#include "doubles/faulty_file_system.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "doubles/memory_file_system.h"

namespace baudstat {
namespace {

// Both files hold ten bytes, so a byte limit can fall inside them. Tests call through `files` and
// look at `inner` to see what really got through.
class FaultyFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    inner.AddFile("/bbs/MAKEWILD.DAT", "0123456789");
    inner.AddFile("/bbs/ACTIVITY.7", "abcdefghij");
    inner.SetCurrentDirectory("/bbs");
  }
  // Must come before `files`, which is built with a reference to it.
  MemoryFileSystem inner;
  FaultyFileSystem files{inner};
};

// The pattern is held against the last component of `path` only, so the directory in front makes
// no difference.
struct RefusalCase {
  const char* pattern;
  const char* path;
  HostError error;
  bool refused;
};

class FaultyOpenRefusals : public FaultyFileSystemTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FaultyOpenRefusals, RefusesOnlyTheNamesThatMatch) {
  const RefusalCase& c = GetParam();
  files.RefuseOpen(c.pattern, c.error);
  int handle = 0;
  EXPECT_EQ(files.OpenRead(c.path, handle), c.refused ? c.error : 0) << c.pattern << " / " << c.path;
  // A refused open must not reach the inner file system, or a handle would stay open that the
  // caller never got.
  EXPECT_EQ(inner.OpenCount(), c.refused ? 0 : 1);
}

// The pattern may differ in case, but the paths keep the exact letters because the inner files are
// case-sensitive. "ACTIVITY" without an extension does not match "ACTIVITY.7".
INSTANTIATE_TEST_SUITE_P(Refusals, FaultyOpenRefusals,
                         ::testing::Values(RefusalCase{"MAKEWILD.DAT", "/bbs/MAKEWILD.DAT", EACCES, true},
                                           RefusalCase{"makewild.dat", "MAKEWILD.DAT", ENOMEDIUM, true},
                                           RefusalCase{"ACTIVITY.*", "/bbs/ACTIVITY.7", EMEDIUMTYPE, true},
                                           RefusalCase{"*", "ACTIVITY.7", EMFILE, true},
                                           RefusalCase{"MAKEWILD.DAT", "/bbs/ACTIVITY.7", EACCES, false},
                                           RefusalCase{"ACTIVITY", "/bbs/ACTIVITY.7", EACCES, false}));

// The fault has to come before the inner Create, which would already have emptied the file.
TEST_F(FaultyFileSystemTest, RefusedCreateLeavesTheOldFile) {
  files.RefuseCreate("MAKEWILD.DAT", EROFS);
  int handle = 0;
  EXPECT_EQ(files.Create("/bbs/MAKEWILD.DAT", handle), EROFS);
  EXPECT_EQ(inner.Contents("/bbs/MAKEWILD.DAT"), "0123456789");
  EXPECT_EQ(files.OpenRead("/bbs/MAKEWILD.DAT", handle), 0);  // reading is not refused
  EXPECT_EQ(files.FaultsGiven(), 1);
}

// A new file beside a report answers to the report's name in every fault.
TEST_F(FaultyFileSystemTest, ANewFileMeetsTheFaultsOfTheFileItReplaces) {
  files.FailSync("BAUDSTAT.*", EIO);
  files.FailRename("BAUDSTAT.7", EACCES);
  files.FailRemove("BAUDSTAT.7", EBUSY);
  std::string path;
  int handle = 0;
  // The inner name is of the form ".BAUDSTAT.7.1", which the patterns above don't match; the
  // faults below are met only through the remembered target.
  ASSERT_EQ(files.CreateTemporary("/bbs/BAUDSTAT.7", path, handle), 0);
  EXPECT_EQ(files.Sync(handle), EIO);
  EXPECT_EQ(files.Close(handle), 0);
  EXPECT_EQ(files.Rename(path, "/bbs/BAUDSTAT.7"), EACCES);
  // A failed rename must leave the link from temporary file to target in place, or this removal
  // would go through.
  EXPECT_EQ(files.RemoveFile(path), EBUSY);
  EXPECT_TRUE(inner.Exists(path));
  // Sync, rename and removal; the close passed and is not counted.
  EXPECT_EQ(files.FaultsGiven(), 3);
  // Other names pass.
  ASSERT_EQ(files.CreateTemporary("/bbs/OTHER.TXT", path, handle), 0);
  EXPECT_EQ(files.Sync(handle), 0);
  EXPECT_EQ(files.Close(handle), 0);
  EXPECT_EQ(files.Rename(path, "/bbs/OTHER.TXT"), 0);
  // OTHER.TXT exists by now through the rename, so the Create below rewrites it while a new file
  // beside it is refused.
  files.RefuseNewFiles("*", EACCES);
  EXPECT_EQ(files.CreateTemporary("/bbs/OTHER.TXT", path, handle), EACCES);
  EXPECT_EQ(files.Create("/bbs/OTHER.TXT", handle), 0) << "a file there can still be rewritten";
  EXPECT_EQ(files.Close(handle), 0);
}

TEST_F(FaultyFileSystemTest, FullDiskTakesTheBytesUpToTheLimitOverAllFiles) {
  files.DiskFullAfter(6);
  int first = 0;
  int second = 0;
  ASSERT_EQ(files.Create("/bbs/ONE.RPT", first), 0);
  ASSERT_EQ(files.Create("/bbs/TWO.RPT", second), 0);
  // Uses 4 of the 6 bytes. The next write fits 2 of its 4 and fails, and the one after finds
  // nothing left, although it goes to the other file.
  EXPECT_EQ(files.Write(first, "abcd", 4), 0);
  EXPECT_EQ(files.Write(second, "efgh", 4), ENOSPC);
  EXPECT_EQ(files.Write(first, "x", 1), ENOSPC);
  EXPECT_EQ(inner.Contents("/bbs/ONE.RPT"), "abcd");
  EXPECT_EQ(inner.Contents("/bbs/TWO.RPT"), "ef");
}

TEST_F(FaultyFileSystemTest, ReadErrorComesAfterTheGoodBytesOfAMatchingFile) {
  files.ReadErrorAfter("ACTIVITY.*", 4, EIO);
  int log = 0;
  int config = 0;
  ASSERT_EQ(files.OpenRead("ACTIVITY.7", log), 0);
  ASSERT_EQ(files.OpenRead("MAKEWILD.DAT", config), 0);
  char buffer[16] = {};
  size_t got = 0;
  EXPECT_EQ(files.Read(log, buffer, 3, got), 0);
  EXPECT_EQ(std::string(buffer, got), "abc");
  // One good byte is left of the four, so this read gives "d" and the error together: a caller
  // must look at `got` even on failure. The next read gives the error with no bytes.
  EXPECT_EQ(files.Read(log, buffer, 3, got), EIO);
  EXPECT_EQ(std::string(buffer, got), "d");
  EXPECT_EQ(files.Read(log, buffer, 3, got), EIO);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(files.Read(config, buffer, 16, got), 0);
  EXPECT_EQ(std::string(buffer, got), "0123456789");
}

// The file's ten bytes stay below the limit of 100, so the end of the file shows as a read of 0
// bytes without an error.
TEST_F(FaultyFileSystemTest, ReadErrorAfterTheEndIsNeverMet) {
  files.ReadErrorAfter("ACTIVITY.7", 100, EIO);
  int log = 0;
  ASSERT_EQ(files.OpenRead("ACTIVITY.7", log), 0);
  char buffer[16] = {};
  size_t got = 0;
  EXPECT_EQ(files.Read(log, buffer, 16, got), 0);
  EXPECT_EQ(got, 10u);
  EXPECT_EQ(files.Read(log, buffer, 16, got), 0);
  EXPECT_EQ(got, 0u);
}

TEST_F(FaultyFileSystemTest, FailedCloseStillClosesTheFile) {
  files.FailClose("ACTIVITY.7", EIO);
  int log = 0;
  int config = 0;
  ASSERT_EQ(files.OpenRead("ACTIVITY.7", log), 0);
  ASSERT_EQ(files.OpenRead("MAKEWILD.DAT", config), 0);
  // The error is reported, yet the inner handle must be gone, or the count of open files below
  // would stay at 1.
  EXPECT_EQ(files.Close(log), EIO);
  EXPECT_EQ(files.Close(config), 0);
  EXPECT_EQ(inner.OpenCount(), 0);
}

TEST_F(FaultyFileSystemTest, ListingAndSeekFaults) {
  files.FailListing(ENOMEDIUM);
  files.Add(Fault{FaultyOperation::kSeek, "MAKEWILD.DAT", EIO, 0});
  files.Add(Fault{FaultyOperation::kKind, "ACTIVITY.7", ENOMEDIUM, 0});
  const DirectoryListing failed = files.ListDirectory(".");
  EXPECT_EQ(failed.error, ENOMEDIUM);
  EXPECT_TRUE(failed.entries.empty());
  EXPECT_EQ(files.Kind("/bbs/ACTIVITY.7").error, ENOMEDIUM);
  const EntryKindAnswer config = files.Kind("/bbs/MAKEWILD.DAT");
  EXPECT_EQ(config.error, 0);
  EXPECT_EQ(config.kind, EntryKind::kFile);
  int opened = 0;
  ASSERT_EQ(files.OpenRead("MAKEWILD.DAT", opened), 0);
  EXPECT_EQ(files.Seek(opened, 3), EIO);
  files.Clear();
  EXPECT_EQ(files.Seek(opened, 3), 0);
  const DirectoryListing listed = files.ListDirectory(".");
  EXPECT_EQ(listed.error, 0);
  EXPECT_EQ(listed.entries.size(), 2u);
}

}  // namespace
}  // namespace baudstat
