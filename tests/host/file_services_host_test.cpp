// The file services on the host's own file system: a board in a real
// directory, with its configuration found along a real PATH.
#include <gtest/gtest.h>

#include <optional>

#include "files/file_services.h"
#include "host/host_file_system.h"
#include "support/temp_directory.h"

namespace baudstat {
namespace {

using testing::CurrentDirectoryGuard;
using testing::TempDirectory;

class HostFileServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp.MakeDirectory("bbs");
    temp.WriteFile("bbs/ACTIVITY.1", "log");
    temp.WriteFile("bbs/activity.2", "log");
    temp.MakeDirectory("bbs/Activity.3");
    temp.WriteFile("bbs/.activity", "hidden");
    temp.MakeFifo("bbs/activity.pipe");
    temp.MakeDirectory("bin");
    temp.MakeDirectory("wc");
    temp.WriteFile("wc/makewild.dat", "config");
    inBoard.emplace(temp / "bbs");
  }
  TempDirectory temp;
  std::optional<CurrentDirectoryGuard> inBoard;
  HostFileSystem files;
  Environment environment;
  FileServices services{files, environment};
};

TEST_F(HostFileServicesTest, CountsWildcardMatchesOfEveryKind) {
  const struct {
    std::string specification;
    int expected;
  } cases[] = {
      {"ACTIVITY.*", 4},  // 1, 2, the directory 3, the FIFO
      {"activity.?", 3},
      {"*", 5},
      {"ACTIVITY.2", 1},
      {"../wc/MAKEWILD.DAT", 1},
      {temp / "bbs/ACTIVITY.3", 1},
      {temp / "missing/ACTIVITY.1", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(services.FileCount(c.specification), c.expected) << c.specification;
  }
}

TEST_F(HostFileServicesTest, CurrentDirectoryGivesTheRealCurrentDirectory) {
  const DirectoryAnswer answer = services.CurrentDirectory();
  EXPECT_EQ(answer.ECode, ecode::kSuccess);
  EXPECT_EQ(answer.directory, (temp / "bbs").substr(1));
}

TEST_F(HostFileServicesTest, FindsAndReadsTheConfigurationAlongThePath) {
  const std::string entry = temp / "wc/";
  environment.path = temp / "bin" + ":" + entry + ":/usr/bin";
  const SearchAnswer search = services.PathSearch("MAKEWILD.DAT", 0);
  ASSERT_EQ(search.ECode, ecode::kSuccess);
  EXPECT_EQ(search.directory, entry);

  const OpenAnswer opened = services.OpenForReading(search.directory + "MAKEWILD.DAT");
  ASSERT_EQ(opened.ECode, ecode::kSuccess);
  std::string buffer(1280, ' ');
  const BlockReadAnswer read = services.FileBlockRead(opened.handle, 0, buffer);
  EXPECT_EQ(read.ECode, ecode::kSuccess);
  EXPECT_EQ(buffer.substr(0, read.count), "config");
  EXPECT_EQ(services.Close(opened.handle), ecode::kSuccess);
  EXPECT_EQ(files.OpenCount(), 0);
}

// A link along the path counts as what it leads to, found in any case; a
// dangling one, or one to a directory, is passed over.
TEST_F(HostFileServicesTest, ALinkAlongThePathCountsAsWhatItLeadsTo) {
  temp.MakeDirectory("dangling");
  temp.MakeSymlink("nowhere", "dangling/makewild.dat");
  temp.MakeDirectory("to-directory");
  temp.MakeSymlink(temp / "wc", "to-directory/Makewild.Dat");
  temp.MakeDirectory("linked");
  temp.MakeSymlink(temp / "wc/makewild.dat", "linked/makewild.dat");
  const struct {
    std::string path;
    std::string found;  // empty: not found
  } cases[] = {
      {temp / "dangling:" + temp / "to-directory:" + temp / "linked", temp / "linked"},
      {temp / "dangling:" + temp / "to-directory", ""},
  };
  for (const auto& c : cases) {
    environment.path = c.path;
    const SearchAnswer search = services.PathSearch("MAKEWILD.DAT", 0);
    EXPECT_EQ(search.ECode, c.found.empty() ? ecode::kFileNotFound : ecode::kSuccess) << c.path;
    EXPECT_EQ(search.directory, c.found) << c.path;
  }
  // Asked for directories too, the link to one is found.
  environment.path = temp / "dangling:" + temp / "to-directory";
  const SearchAnswer directories = services.PathSearch("MAKEWILD.DAT", 0x10);
  EXPECT_EQ(directories.ECode, ecode::kSuccess);
  EXPECT_EQ(directories.directory, temp / "to-directory");
}

// On the host an empty entry names the current directory, which was
// searched first: the search goes on past it.
TEST_F(HostFileServicesTest, AnEmptyEntryIsPassedOver) {
  for (const std::string& path : {temp / "bin" + "::" + temp / "wc", ":" + temp / "wc", temp / "wc" + ":"}) {
    environment.path = path;
    const SearchAnswer search = services.PathSearch("MAKEWILD.DAT", 0);
    EXPECT_EQ(search.ECode, ecode::kSuccess) << path;
    EXPECT_EQ(search.directory, temp / "wc") << path;
  }
  environment.path = "::";
  EXPECT_EQ(services.PathSearch("MAKEWILD.DAT", 0).ECode, ecode::kFileNotFound);
}

TEST_F(HostFileServicesTest, OpeningAFifoOrADirectoryIsRefusedAtOnce) {
  for (const char* name : {"ACTIVITY.PIPE", "ACTIVITY.3"}) {
    const OpenAnswer opened = services.OpenForReading(name);
    EXPECT_EQ(opened.ECode, ecode::kAccessDenied) << name;
    EXPECT_EQ(opened.handle, 0);
  }
  EXPECT_EQ(files.OpenCount(), 0);
}

}  // namespace
}  // namespace baudstat
