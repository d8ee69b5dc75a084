// Views of mapped files: their bytes, a file cut short under one, and the
// SIGBUS that belongs to no view.
#include "host/mapped_file_view.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "host/host_file_system.h"
#include "support/temp_directory.h"

namespace baudstat {
namespace {

using testing::TempDirectory;

class MappedFileViewTest : public ::testing::Test {
 protected:
  // The file, open for reading; closed by the fixture.
  int Open(const std::string& name, const std::string& contents) {
    temp.WriteFile(name, contents);
    const int fd = ::open((temp / name).c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    opened.push_back(fd);
    return fd;
  }
  void TearDown() override {
    for (const int fd : opened) ::close(fd);
  }
  static std::shared_ptr<const FileView> View(int fd, size_t size) {
    int error = -1;
    std::shared_ptr<const FileView> view = MapFileView(fd, size, ViewWhen::kAlways, error);
    EXPECT_EQ(error, 0);
    return view;
  }

  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  TempDirectory temp;
  std::vector<int> opened;
};

// Ends the process as a fault ends it: by the signal, or, under a sanitizer
// whose handler takes the signal on, by its report and a failing status.
bool EndedByTheFault(int status) {
  return (WIFSIGNALED(status) && WTERMSIG(status) == SIGBUS) || (WIFEXITED(status) && WEXITSTATUS(status) != 0);
}

TEST_F(MappedFileViewTest, AViewHoldsTheFilesBytes) {
  std::string contents(3 * page + 100, '\0');
  for (size_t i = 0; i < contents.size(); ++i) contents[i] = static_cast<char>('a' + i % 26);
  const int fd = Open("LOG", contents);
  const auto view = View(fd, contents.size());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Bytes(), contents);
  EXPECT_FALSE(view->Damaged());
}

TEST_F(MappedFileViewTest, AFileCutShortUnderItsViewLeavesZerosAndOnlyThatViewDamaged) {
  const std::string contents(8 * page, 'x');
  const int cut = Open("CUT", contents);
  const int kept = Open("KEPT", contents);
  const auto cutView = View(cut, contents.size());
  const auto keptView = View(kept, contents.size());
  ASSERT_NE(cutView, nullptr);
  ASSERT_NE(keptView, nullptr);
  ASSERT_EQ(::truncate((temp / "CUT").c_str(), static_cast<off_t>(page + 10)), 0);
  // Every byte is read, past the file's new end too, without the program
  // being ended.
  const std::string_view bytes = cutView->Bytes();
  const auto xs = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), 'x'));
  EXPECT_EQ(bytes.size(), contents.size());
  EXPECT_EQ(xs, page + 10);
  EXPECT_EQ(bytes.back(), '\0');
  EXPECT_TRUE(cutView->Damaged());
  EXPECT_EQ(keptView->Bytes(), contents);
  EXPECT_FALSE(keptView->Damaged());
}

// Memory is given back in whole 2 MiB pages only, kReleasedAtOnce or more
// at a time, and what was given back reads the same.
TEST_F(MappedFileViewTest, ReleasedBytesReadTheSame) {
  constexpr size_t kAtOnce = kReleasedAtOnce;
  static_assert(kAtOnce % kLargePage == 0);
  std::string contents(2 * kAtOnce + kLargePage + 100, '\0');
  for (size_t i = 0; i < contents.size(); ++i) contents[i] = static_cast<char>('a' + i % 23);
  const int fd = Open("LOG", contents);
  const auto view = View(fd, contents.size());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Bytes(), contents);
  EXPECT_EQ(view->Release(0, kAtOnce - 1), 0u);
  EXPECT_EQ(view->Release(0, kAtOnce + 5), kAtOnce);
  EXPECT_EQ(view->Release(kAtOnce, 2 * kAtOnce - 1), kAtOnce);
  EXPECT_EQ(view->Release(kAtOnce, contents.size()), 2 * kAtOnce + kLargePage);
  EXPECT_EQ(view->Bytes(), contents);
  EXPECT_FALSE(view->Damaged());
}

TEST_F(MappedFileViewTest, ASigbusOfNoViewStillEndsTheProgram) {
  const std::string contents(4 * page, 'x');
  const int fd = Open("LOG", contents);
  const auto view = View(fd, contents.size());
  ASSERT_NE(view, nullptr);
  // Sent by a process, with the views' handler in place.
  EXPECT_EXIT(raise(SIGBUS), EndedByTheFault, "");
  // A fault in a mapping that is no view's.
  EXPECT_EXIT(
      {
        const int other = ::open((temp / "LOG").c_str(), O_RDONLY);
        auto* mapped = static_cast<volatile char*>(mmap(nullptr, contents.size(), PROT_READ, MAP_SHARED, other, 0));
        if (::truncate((temp / "LOG").c_str(), 0) != 0) _exit(0);
        static_cast<void>(mapped[2 * page]);
        _exit(0);
      },
      EndedByTheFault, "");
}

TEST_F(MappedFileViewTest, AFileInSmallPagesIsNotViewedUnlessAskedAlways) {
  // Written 4 KiB at a time, the page cache holds it in pages of that size.
  const size_t size = size_t{20} << 20;
  temp.WriteFile("SMALL", "");
  {
    const int out = ::open((temp / "SMALL").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(out, 0);
    const std::string piece(4096, 'y');
    for (size_t written = 0; written < size; written += piece.size()) {
      ASSERT_EQ(::write(out, piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
    }
    ::close(out);
  }
  const int fd = ::open((temp / "SMALL").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  opened.push_back(fd);
  int error = -1;
  EXPECT_EQ(MapFileView(fd, size, ViewWhen::kInLargePages, error), nullptr);
  EXPECT_EQ(error, 0);
  const auto always = MapFileView(fd, size, ViewWhen::kAlways, error);
  ASSERT_NE(always, nullptr);
  EXPECT_EQ(always->Bytes().size(), size);
}

TEST_F(MappedFileViewTest, TheHostViewsOnlyFilesOfTheSizeAsked) {
  temp.WriteFile("LOG", std::string(3 * page, 'z'));
  temp.WriteFile("EMPTY", "");
  HostFileSystem files;
  int handle = 0;
  ASSERT_EQ(files.OpenRead(temp / "LOG", handle), 0);
  std::shared_ptr<const FileView> view;
  EXPECT_EQ(files.MapRead(handle, 4 * page, view), 0);
  EXPECT_EQ(view, nullptr);
  files.Close(handle);
  ASSERT_EQ(files.OpenRead(temp / "EMPTY", handle), 0);
  EXPECT_EQ(files.MapRead(handle, 0, view), 0);
  EXPECT_EQ(view, nullptr);
  files.Close(handle);
  EXPECT_EQ(files.MapRead(handle, 0, view), EBADF);
}

}  // namespace
}  // namespace baudstat
