// The host file system on real directories: DOS lookup on a case-sensitive
// file system, and opening that never waits on a FIFO.
#include "host/host_file_system.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_directory.h"

namespace baudstat {
namespace {

using testing::CurrentDirectoryGuard;
using testing::TempDirectory;

class HostFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp.WriteFile("activity.7", "seven");
    temp.WriteFile("MAKEWILD.DAT", "upper");
    temp.WriteFile("makewild.dat", "lower");
    temp.WriteFile(".hidden", "");
    temp.MakeDirectory("logs");
    temp.MakeFifo("pipe");
    temp.MakeSymlink("logs", "link-to-logs");
    temp.MakeSymlink("nowhere", "dangling");
  }
  std::string ReadAll(const std::string& path) {
    int handle = 0;
    if (files.OpenRead(path, handle) != 0) return "(cannot open)";
    std::string contents(64, '\0');
    size_t got = 0;
    files.Read(handle, contents.data(), contents.size(), got);
    files.Close(handle);
    return contents.substr(0, got);
  }
  TempDirectory temp;
  HostFileSystem files;
};

TEST_F(HostFileSystemTest, FindsADosNameInAnyCase) {
  EXPECT_EQ(ResolveDosName(files, temp / "ACTIVITY.7"), temp / "activity.7");
  EXPECT_EQ(ReadAll(ResolveDosName(files, temp / "Activity.7")), "seven");
  // Both spellings exist: the exact one wins.
  EXPECT_EQ(ReadAll(ResolveDosName(files, temp / "makewild.dat")), "lower");
  EXPECT_EQ(ReadAll(ResolveDosName(files, temp / "MAKEWILD.DAT")), "upper");
  // Neither: first in byte order, capitals before small letters.
  EXPECT_EQ(ResolveDosName(files, temp / "MakeWild.Dat"), temp / "MAKEWILD.DAT");
}

struct RefusalCase {
  const char* name;
  bool create;
  HostError expected;
};

class HostFileSystemRefusals : public HostFileSystemTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(HostFileSystemRefusals, RefusesWhatIsNoRegularFileWithoutWaiting) {
  const RefusalCase& c = GetParam();
  int handle = -1;
  const HostError error = c.create ? files.Create(temp / c.name, handle) : files.OpenRead(temp / c.name, handle);
  EXPECT_EQ(error, c.expected) << c.name;
  EXPECT_EQ(files.OpenCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Refusals, HostFileSystemRefusals,
                         ::testing::Values(RefusalCase{"pipe", false, EINVAL}, RefusalCase{"pipe", true, EINVAL},
                                           RefusalCase{"logs", false, EISDIR}, RefusalCase{"logs", true, EISDIR},
                                           RefusalCase{"missing", false, ENOENT},
                                           RefusalCase{"dangling", false, ENOENT},
                                           RefusalCase{"activity.7/x", false, ENOTDIR},
                                           RefusalCase{"none/x", true, ENOENT}));

// How many of the file's pages are in the page cache; -1 when that cannot
// be told.
int CachedPages(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  const off_t size = ::lseek(fd, 0, SEEK_END);
  void* map = size > 0 ? ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED;
  ::close(fd);
  if (map == MAP_FAILED) return -1;
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> resident((static_cast<size_t>(size) + page - 1) / page);
  const bool told = ::mincore(map, static_cast<size_t>(size), resident.data()) == 0;
  ::munmap(map, static_cast<size_t>(size));
  return told ? static_cast<int>(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }))
              : -1;
}

// Puts the file's pages out of the page cache; false where they stay.
bool Evict(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::fdatasync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
  return CachedPages(path) == 0;
}

// How long a test waits for the disk to bring in what was hinted. A hinted
// read of a few pages takes milliseconds, but a busy host's disk may take
// far longer (one run here waited over a minute). A hint not given still
// fails the test, at the deadline.
std::chrono::steady_clock::time_point DiskDeadline() {
  return std::chrono::steady_clock::now() + std::chrono::seconds(90);
}

bool BecomesCached(const std::string& path, std::chrono::steady_clock::time_point deadline = DiskDeadline()) {
  while (CachedPages(path) == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return CachedPages(path) > 0;
}

// On a warm cache a hint costs a run a few per cent and brings nothing: the
// first hint of a run looks whether the logs are cached, and once one is,
// no more are given until a read waits for the disk.
TEST_F(HostFileSystemTest, HintsStopOnAWarmCacheUntilAReadWaitsForTheDisk) {
  const std::string block(1 << 20, 'x');
  for (const char* name : {"first.log", "next.log", "other.log", "warm.log"}) temp.WriteFile(name, block);
  if (!Evict(temp / "first.log") || !Evict(temp / "next.log") || !Evict(temp / "other.log")) {
    GTEST_SKIP() << "this file system keeps its files in memory";
  }
  HostFileSystem fresh;
  fresh.WillRead(temp / "other.log");
  EXPECT_TRUE(BecomesCached(temp / "other.log")) << "the first hint of a run, of a cold log, was not given";

  files.WillRead(temp / "warm.log");
  files.WillRead(temp / "next.log");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(CachedPages(temp / "next.log"), 0) << "hinted after the first hint found its log cached";

  EXPECT_EQ(ReadAll(temp / "first.log"), block.substr(0, 64));
  files.WillRead(temp / "next.log");
  EXPECT_TRUE(BecomesCached(temp / "next.log")) << "not hinted after a read waited for the disk";
}

// The workers read their pieces through positional readers: a first read
// there that waits for the disk turns the hints on as well.
TEST_F(HostFileSystemTest, APositionalReadThatWaitsForTheDiskTurnsHintsOn) {
  const std::string block(1 << 20, 'x');
  for (const char* name : {"piece.log", "next.log", "warm.log"}) temp.WriteFile(name, block);
  if (!Evict(temp / "piece.log") || !Evict(temp / "next.log")) GTEST_SKIP() << "this file system keeps its files in memory";
  files.WillRead(temp / "warm.log");  // the first hint finds its log cached: no more for now
  int handle = 0;
  ASSERT_EQ(files.OpenRead(temp / "piece.log", handle), 0);
  std::shared_ptr<const PositionalReader> reader;
  ASSERT_EQ(files.MakePositionalReader(handle, reader), 0);
  std::string bytes(100, '\0');
  size_t got = 0;
  EXPECT_EQ(reader->ReadAt(4096, bytes.data(), bytes.size(), got), 0);
  EXPECT_EQ(bytes.substr(0, got), block.substr(0, 100));
  files.Close(handle);
  files.WillRead(temp / "next.log");
  EXPECT_TRUE(BecomesCached(temp / "next.log")) << "not hinted after a positional read waited for the disk";
}

// After a read waits, hints go on while the logs hinted are found out of
// the cache, and stop a few logs after they come cached.
TEST_F(HostFileSystemTest, HintsGoOnWhileHintedLogsAreColdAndStopOnceTheyAreCached) {
  const std::string block(1 << 16, 'x');
  std::vector<std::string> logs;
  for (int i = 0; i < 20; ++i) {
    logs.push_back(temp / ("log." + std::to_string(i)));
    temp.WriteFile("log." + std::to_string(i), block);
  }
  for (const std::string& log : logs) {
    if (!Evict(log)) GTEST_SKIP() << "this file system keeps its files in memory";
  }
  ReadAll(logs[0]);
  // Twelve cold logs hinted one after another: each keeps the hints going.
  // One deadline for them all, so that a stalled disk delays the test once.
  const auto deadline = DiskDeadline();
  for (int i = 1; i <= 12; ++i) {
    files.WillRead(logs[i]);
    EXPECT_TRUE(BecomesCached(logs[i], deadline)) << "cold log " << i << " was not hinted";
  }
  // Those are cached now: hinting them again gives out, and a cold log
  // after them is left to the read that meets it.
  for (int i = 1; i <= 12; ++i) files.WillRead(logs[i]);
  files.WillRead(logs[13]);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(CachedPages(logs[13]), 0) << "hinted though the last logs hinted were all cached";
}

size_t OpenDescriptors() {
  const std::filesystem::directory_iterator entries("/proc/self/fd");
  return static_cast<size_t>(std::distance(begin(entries), end(entries)));
}

// A hint opens nothing that stays open and waits on nothing (a FIFO with no
// writer would hold a blocking open for ever), whatever the path names.
TEST_F(HostFileSystemTest, AHintLeavesNothingOpenAndWaitsOnNothing) {
  temp.WriteFile("cold.log", std::string(4096, 'x'));
  if (!Evict(temp / "cold.log")) GTEST_SKIP() << "this file system keeps its files in memory";
  ReadAll(temp / "cold.log");  // a read that waits, after which hints are given
  const size_t before = OpenDescriptors();
  for (const char* name : {"activity.7", "pipe", "logs", "link-to-logs", "dangling", "missing"}) files.WillRead(temp / name);
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_EQ(files.OpenCount(), 0);
  EXPECT_EQ(ReadAll(temp / "activity.7"), "seven");
}

// Links are left for Kind to follow: a listing of a directory of a thousand
// links would otherwise look up each one.
TEST_F(HostFileSystemTest, ListsEntriesWithTheirKindsAndLeavesLinksUnfollowed) {
  DirectoryListing listing = files.ListDirectory(temp.Path());
  ASSERT_EQ(listing.error, 0);
  std::vector<DirEntry>& entries = listing.entries;
  std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  std::vector<std::string> names;
  for (const DirEntry& entry : entries) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{".hidden", "MAKEWILD.DAT", "activity.7", "dangling", "link-to-logs",
                                             "logs", "makewild.dat", "pipe"}));
  auto kindOf = [&](const std::string& name) {
    return std::find_if(entries.begin(), entries.end(), [&](const DirEntry& e) { return e.name == name; })->kind;
  };
  EXPECT_EQ(kindOf("activity.7"), EntryKind::kFile);
  EXPECT_EQ(kindOf("logs"), EntryKind::kDirectory);
  EXPECT_EQ(kindOf("link-to-logs"), EntryKind::kLink);
  EXPECT_EQ(kindOf("pipe"), EntryKind::kOther);
  EXPECT_EQ(kindOf("dangling"), EntryKind::kLink);
  const EntryKindAnswer linked = files.Kind(temp / "link-to-logs");
  EXPECT_EQ(linked.error, 0);
  EXPECT_EQ(linked.kind, EntryKind::kDirectory);
  EXPECT_EQ(files.Kind(temp / "dangling").error, ENOENT);
  EXPECT_TRUE(entries.front().hidden);
  EXPECT_FALSE(entries.back().hidden);
  EXPECT_EQ(files.ListDirectory(temp / "missing").error, ENOENT);
  EXPECT_EQ(files.ListDirectory(temp / "activity.7").error, ENOTDIR);
}

TEST_F(HostFileSystemTest, WritesReadsAndSeeksThroughItsOwnHandles) {
  int out = 0;
  ASSERT_EQ(files.Create(temp / "REPORT", out), 0);
  ASSERT_EQ(files.Write(out, "0123456789", 10), 0);
  ASSERT_EQ(files.Close(out), 0);
  int in = 0;
  ASSERT_EQ(files.OpenRead(temp / "REPORT", in), 0);
  ASSERT_EQ(files.Seek(in, 6), 0);
  char buffer[16] = {};
  size_t got = 0;
  ASSERT_EQ(files.Read(in, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(std::string(buffer, got), "6789");
  ASSERT_EQ(files.Read(in, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(files.Write(in, "x", 1), EBADF);  // the descriptor is read-only
  ASSERT_EQ(files.Close(in), 0);
  EXPECT_EQ(files.Close(in), EBADF);
  // Creating again empties the file.
  ASSERT_EQ(files.Create(temp / "REPORT", out), 0);
  ASSERT_EQ(files.Close(out), 0);
  EXPECT_EQ(ReadAll(temp / "REPORT"), "");
}

TEST_F(HostFileSystemTest, StrayHandlesNeverReachTheProcessesOwnDescriptors) {
  char byte = 0;
  size_t got = 0;
  for (int stray : {0, 1, 2}) {
    EXPECT_EQ(files.Read(stray, &byte, 1, got), EBADF);
    EXPECT_EQ(files.Write(stray, "x", 1), EBADF);
    EXPECT_EQ(files.Close(stray), EBADF);
  }
}

TEST_F(HostFileSystemTest, RelativePathsAndTheCurrentDirectory) {
  const CurrentDirectoryGuard inside(temp / "logs");
  EXPECT_EQ(files.CurrentDirectory(), temp / "logs");
  EXPECT_EQ(ReadAll("../activity.7"), "seven");
  EXPECT_EQ(ResolveDosName(files, "../ACTIVITY.7"), "../activity.7");
  const EntryKindAnswer parent = files.Kind("..");
  ASSERT_EQ(parent.error, 0);
  EXPECT_EQ(parent.kind, EntryKind::kDirectory);
}

}  // namespace
}  // namespace baudstat
