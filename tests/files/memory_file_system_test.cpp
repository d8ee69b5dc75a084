// The in-memory file system must answer as the host does, or the tests
// built on it prove nothing.
#include "doubles/memory_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

namespace baudstat {
namespace {

// A small tree with one entry of each kind. GoogleTest builds a new fixture for each test, so a
// case that changes the tree cannot disturb another. The directory "deeper" is not added by
// itself: it comes with the file below it.
class MemoryFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files.AddFile("/bbs/MAKEWILD.DAT", "0123456789");
    files.AddFile("/bbs/.hidden", "");
    files.AddDirectory("/bbs/logs");
    files.AddFile("/bbs/logs/deeper/ACTIVITY.1", "");
    files.AddOther("/bbs/pipe");
  }
  MemoryFileSystem files;
};

enum class Call { kOpenRead, kCreate, kCreateTemporary, kList, kKind, kRenameOnto, kRemove };

struct ErrorCase {
  const char* what;
  Call call;
  const char* path;
  HostError expected;
};

HostError Perform(FileSystem& files, Call call, const std::string& path) {
  int handle = 0;
  switch (call) {
    case Call::kOpenRead:
      return files.OpenRead(path, handle);
    case Call::kCreate:
      return files.Create(path, handle);
    case Call::kCreateTemporary: {
      std::string made;
      return files.CreateTemporary(path, made, handle);
    }
    case Call::kRenameOnto:
      return files.Rename("/bbs/MAKEWILD.DAT", path);
    case Call::kRemove:
      return files.RemoveFile(path);
    case Call::kList:
      return files.ListDirectory(path).error;
    case Call::kKind:
      return files.Kind(path).error;
  }
  return 0;
}

class MemoryFileSystemErrors : public MemoryFileSystemTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(MemoryFileSystemErrors, AnswersWithTheHostsError) {
  EXPECT_EQ(Perform(files, GetParam().call, GetParam().path), GetParam().expected) << GetParam().what;
  EXPECT_EQ(files.OpenCount(), 0);
}

// The rows tell apart errors that are easily mixed up: a missing directory on the way is ENOENT,
// but a file used as a directory is ENOTDIR; opening a directory is EISDIR, but a FIFO is EINVAL.
// Names match by exact case here, as on a case-sensitive host, so finding a DOS name in any case
// is left to the code above the file system.
INSTANTIATE_TEST_SUITE_P(
    Errors, MemoryFileSystemErrors,
    ::testing::Values(ErrorCase{"open missing", Call::kOpenRead, "/bbs/NONE", ENOENT},
                      ErrorCase{"open in missing directory", Call::kOpenRead, "/none/X", ENOENT},
                      ErrorCase{"open through a file", Call::kOpenRead, "/bbs/MAKEWILD.DAT/X", ENOTDIR},
                      ErrorCase{"open a directory", Call::kOpenRead, "/bbs/logs", EISDIR},
                      ErrorCase{"open a FIFO", Call::kOpenRead, "/bbs/pipe", EINVAL},
                      ErrorCase{"open in the wrong case", Call::kOpenRead, "/bbs/makewild.dat", ENOENT},
                      ErrorCase{"create in missing directory", Call::kCreate, "/none/X", ENOENT},
                      ErrorCase{"create through a file", Call::kCreate, "/bbs/MAKEWILD.DAT/X", ENOTDIR},
                      ErrorCase{"create over a directory", Call::kCreate, "/bbs/logs", EISDIR},
                      ErrorCase{"create over a FIFO", Call::kCreate, "/bbs/pipe", EINVAL},
                      ErrorCase{"new file in missing directory", Call::kCreateTemporary, "/none/X", ENOENT},
                      ErrorCase{"new file through a file", Call::kCreateTemporary, "/bbs/MAKEWILD.DAT/X", ENOTDIR},
                      ErrorCase{"rename onto a directory", Call::kRenameOnto, "/bbs/logs", EISDIR},
                      ErrorCase{"rename into a missing directory", Call::kRenameOnto, "/none/X", ENOENT},
                      ErrorCase{"remove missing", Call::kRemove, "/bbs/NONE", ENOENT},
                      ErrorCase{"remove a directory", Call::kRemove, "/bbs/logs", EISDIR},
                      ErrorCase{"list missing", Call::kList, "/none", ENOENT},
                      ErrorCase{"list a file", Call::kList, "/bbs/MAKEWILD.DAT", ENOTDIR},
                      ErrorCase{"kind of missing", Call::kKind, "/bbs/NONE", ENOENT}));

// Walks through the steps of a replacement: make a new file, write, sync, close, rename over the
// target. The rename takes the old contents' place and the temporary name is gone afterwards.
TEST_F(MemoryFileSystemTest, NewFilesBesideATargetAreUniqueAndRenamedOverIt) {
  std::string first;
  std::string second;
  int one = 0;
  int two = 0;
  ASSERT_EQ(files.CreateTemporary("/bbs/MAKEWILD.DAT", first, one), 0);
  // A relative target, taken from the root, which is still the current directory. No such file is
  // there: the target need not exist for a new file to be made.
  ASSERT_EQ(files.CreateTemporary("MAKEWILD.DAT", second, two), 0);
  EXPECT_NE(first, second);
  // rfind from position 0 can match only at the start, so this is a prefix test. The leading dot
  // makes the new file a hidden entry, which the TextFiles tests use to find files still being
  // written.
  EXPECT_EQ(first.rfind("/bbs/.MAKEWILD.DAT.", 0), 0u) << first;
  ASSERT_EQ(files.Write(one, "new", 3), 0);
  EXPECT_EQ(files.Sync(one), 0);
  EXPECT_EQ(files.SyncCount(), 1);
  ASSERT_EQ(files.Close(one), 0);
  ASSERT_EQ(files.Rename(first, "/bbs/MAKEWILD.DAT"), 0);
  EXPECT_EQ(files.Contents("/bbs/MAKEWILD.DAT"), "new");
  EXPECT_FALSE(files.Exists(first));
  ASSERT_EQ(files.Close(two), 0);
  ASSERT_EQ(files.RemoveFile(second), 0);
  EXPECT_FALSE(files.Exists(second));
  // The handle was closed above, and a closed handle is refused just as one that was never given
  // out.
  EXPECT_EQ(files.Sync(one), EBADF);
}

TEST_F(MemoryFileSystemTest, RefusesHandlesItNeverGaveOut) {
  char byte = 0;
  size_t got = 0;
  EXPECT_EQ(files.Read(99, &byte, 1, got), EBADF);
  EXPECT_EQ(files.Write(99, "x", 1), EBADF);
  EXPECT_EQ(files.Seek(99, 0), EBADF);
  EXPECT_EQ(files.Close(99), EBADF);
}

TEST_F(MemoryFileSystemTest, ListsOnlyTheDirectChildrenWithTheirKinds) {
  DirectoryListing listing = files.ListDirectory("/bbs");
  ASSERT_EQ(listing.error, 0);
  std::vector<DirEntry>& entries = listing.entries;
  std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].name, ".hidden");
  EXPECT_TRUE(entries[0].hidden);
  EXPECT_EQ(entries[1].name, "MAKEWILD.DAT");
  EXPECT_EQ(entries[1].kind, EntryKind::kFile);
  EXPECT_FALSE(entries[1].hidden);
  EXPECT_EQ(entries[2].name, "logs");
  EXPECT_EQ(entries[2].kind, EntryKind::kDirectory);
  EXPECT_EQ(entries[3].name, "pipe");
  EXPECT_EQ(entries[3].kind, EntryKind::kOther);
}

TEST_F(MemoryFileSystemTest, RelativePathsStartAtTheCurrentDirectory) {
  files.SetCurrentDirectory("/bbs/logs");
  EXPECT_EQ(files.CurrentDirectory(), "/bbs/logs");
  EXPECT_TRUE(files.Exists("deeper/ACTIVITY.1"));
  EXPECT_TRUE(files.Exists("../MAKEWILD.DAT"));
  EXPECT_TRUE(files.Exists("./deeper/../../MAKEWILD.DAT"));
  EXPECT_FALSE(files.Exists("MAKEWILD.DAT"));
  const DirectoryListing listing = files.ListDirectory(".");
  ASSERT_EQ(listing.error, 0);
  ASSERT_EQ(listing.entries.size(), 1u);
  EXPECT_EQ(listing.entries[0].name, "deeper");
}

// The ten bytes come as 4, then the 6 that are left although 16 were asked for, then none. The end
// of the file is a success with a count of 0, not an error, and a seek to 7 after it makes "789"
// readable again.
TEST_F(MemoryFileSystemTest, ReadsInPiecesAndFromASoughtPosition) {
  int handle = 0;
  ASSERT_EQ(files.OpenRead("/bbs/MAKEWILD.DAT", handle), 0);
  char buffer[16] = {};
  size_t got = 0;
  ASSERT_EQ(files.Read(handle, buffer, 4, got), 0);
  EXPECT_EQ(std::string(buffer, got), "0123");
  ASSERT_EQ(files.Read(handle, buffer, 16, got), 0);
  EXPECT_EQ(std::string(buffer, got), "456789");
  ASSERT_EQ(files.Read(handle, buffer, 16, got), 0);
  EXPECT_EQ(got, 0u);
  ASSERT_EQ(files.Seek(handle, 7), 0);
  ASSERT_EQ(files.Read(handle, buffer, 16, got), 0);
  EXPECT_EQ(std::string(buffer, got), "789");
  EXPECT_EQ(files.Write(handle, "x", 1), EBADF);  // opened for reading
  EXPECT_EQ(files.Close(handle), 0);
  EXPECT_EQ(files.Close(handle), EBADF);
}

// The old bytes go at the Create, before any write. Each write carries on where the last one
// stopped and shows in the contents at once, without a close, so any delay seen in the TextFiles
// tests is the buffering of TextFiles.
TEST_F(MemoryFileSystemTest, CreateEmptiesAnExistingFileAndWritesReachIt) {
  int handle = 0;
  ASSERT_EQ(files.Create("/bbs/MAKEWILD.DAT", handle), 0);
  EXPECT_EQ(files.Contents("/bbs/MAKEWILD.DAT"), "");
  ASSERT_EQ(files.Write(handle, "abc", 3), 0);
  ASSERT_EQ(files.Write(handle, "de", 2), 0);
  EXPECT_EQ(files.Contents("/bbs/MAKEWILD.DAT"), "abcde");
  char byte = 0;
  size_t got = 0;
  EXPECT_EQ(files.Read(handle, &byte, 1, got), EBADF);  // opened for writing
  EXPECT_EQ(files.Close(handle), 0);
  EXPECT_EQ(files.OpenCount(), 0);
}

// Remove is the tests' own way to clear a path, whole trees included; RemoveFile, which the
// program's interface offers, refuses a directory with EISDIR.
TEST_F(MemoryFileSystemTest, RemoveTakesADirectoryWithEverythingInIt) {
  files.Remove("/bbs/logs");
  EXPECT_FALSE(files.Exists("/bbs/logs"));
  EXPECT_FALSE(files.Exists("/bbs/logs/deeper/ACTIVITY.1"));
  EXPECT_TRUE(files.Exists("/bbs/MAKEWILD.DAT"));
}

TEST(MemoryFileSystemRootTest, StartsWithAnEmptyCurrentRoot) {
  MemoryFileSystem files;
  EXPECT_EQ(files.CurrentDirectory(), "/");
  const EntryKindAnswer root = files.Kind("/");
  ASSERT_EQ(root.error, 0);
  EXPECT_EQ(root.kind, EntryKind::kDirectory);
  const DirectoryListing listing = files.ListDirectory("/");
  ASSERT_EQ(listing.error, 0);
  EXPECT_TRUE(listing.entries.empty());
}

}  // namespace
}  // namespace baudstat
