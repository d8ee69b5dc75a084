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
    int16_t expected;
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
    int16_t count = -1;
    services.FileCount(c.specification + '\0', count);
    EXPECT_EQ(count, c.expected) << c.specification;
  }
}

TEST_F(HostFileServicesTest, DirectoryOpGivesTheRealCurrentDirectory) {
  int16_t operation = 1;
  int16_t drive = 0;
  std::string path(67, ' ');
  int16_t eCode = -1;
  services.DirectoryOp(operation, drive, path, eCode);
  EXPECT_EQ(eCode, ecode::kSuccess);
  EXPECT_EQ(path.substr(0, path.find('\0')), (temp / "bbs").substr(1));
}

TEST_F(HostFileServicesTest, FindsAndReadsTheConfigurationAlongThePath) {
  const std::string entry = temp / "wc/";
  environment.path = temp / "bin" + ":" + entry + ":/usr/bin";
  int16_t attributes = 0;
  std::string directory(entry.size() + 20, ' ');
  int16_t eCode = -1;
  services.PathSearch(std::string("MAKEWILD.DAT") + '\0', attributes, directory, eCode);
  ASSERT_EQ(eCode, ecode::kSuccess);
  const std::string found = directory.substr(0, directory.find('\0'));
  EXPECT_EQ(found, entry);

  int16_t operation = 0;
  int16_t access = 0;
  int16_t handle = 0;
  services.FileHandleOp(operation, found + "MAKEWILD.DAT" + '\0', access, attributes, handle, eCode);
  ASSERT_EQ(eCode, ecode::kSuccess);
  int32_t offset = 0;
  std::string buffer(1280, ' ');
  int16_t count = 1280;
  services.FileBlockRead(handle, operation, offset, buffer, count, eCode);
  EXPECT_EQ(eCode, ecode::kSuccess);
  EXPECT_EQ(buffer.substr(0, static_cast<size_t>(count)), "config");
  services.FileHandleOp(operation, std::string(), access, attributes, handle, eCode);
  EXPECT_EQ(eCode, ecode::kSuccess);
  EXPECT_EQ(files.OpenCount(), 0);
}

TEST_F(HostFileServicesTest, AnEmptyEntryHidesTheRestOfThePath) {
  environment.path = temp / "bin" + "::" + temp / "wc";
  int16_t attributes = 0;
  std::string directory(67, ' ');
  int16_t eCode = -1;
  services.PathSearch(std::string("MAKEWILD.DAT") + '\0', attributes, directory, eCode);
  EXPECT_EQ(eCode, ecode::kFileNotFound);
  EXPECT_EQ(directory, std::string(67, ' '));
}

TEST_F(HostFileServicesTest, OpeningAFifoOrADirectoryIsRefusedAtOnce) {
  for (const char* name : {"ACTIVITY.PIPE", "ACTIVITY.3"}) {
    int16_t operation = 0;
    int16_t access = 0;
    int16_t attributes = 0;
    int16_t handle = 77;
    int16_t eCode = -1;
    services.FileHandleOp(operation, std::string(name) + '\0', access, attributes, handle, eCode);
    EXPECT_EQ(eCode, ecode::kAccessDenied) << name;
    EXPECT_EQ(handle, 77);
  }
  EXPECT_EQ(files.OpenCount(), 0);
}

}  // namespace
}  // namespace baudstat
