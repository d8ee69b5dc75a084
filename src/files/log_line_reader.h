#pragma once
// Cuts a text file into lines as it streams in large blocks. Lines are
// looked at in place: what Next or NextLines gives stays valid until the
// next call to either. CR LF, a lone LF and a lone CR each end a line;
// Ctrl-Z ends the text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "files/file_system.h"
#include "files/text_files.h"

namespace baudstat {

// A quarter MiB read at a time stays in the core's own cache while the scan
// goes over it.
inline constexpr size_t kLogBlockSize = size_t{256} << 10;

// Who ends the text at its first Ctrl-Z: the reader, which cuts it there;
// or the caller of NextLines, whose scan stops at it and who asks no more.
// The reader then looks for one only in a line that runs on past what it
// has read, so that its room never grows past a Ctrl-Z.
enum class CtrlZ { kReaderEnds, kCallerEnds };

class LogLineReader {
 public:
  LogLineReader(TextFiles& files, int fileNumber, size_t blockSize = kLogBlockSize,
                CtrlZ ctrlZ = CtrlZ::kReaderEnds);
  // The lines of a file's view, where they lie, handed out a block at a time
  // as if they were read, without being copied; what is behind them is
  // released as the reader goes.
  explicit LogLineReader(const FileView& view, size_t blockSize = kLogBlockSize, CtrlZ ctrlZ = CtrlZ::kReaderEnds);

  // The next line without its line end; false at the end of the text.
  bool Next(std::string_view& line);
  // The next run of whole lines, each with its line end except perhaps the
  // last line of the text; the lines are those Next would give, one by one.
  // False at the end of the text.
  bool NextLines(std::string_view& lines);
  // The room the reader holds now, so that tests can see it shrink back.
  size_t Capacity() const { return capacity_; }
  // Bytes looked at so far for a Ctrl-Z in a line still running, so that
  // tests can bound the work a long line costs.
  uint64_t RunningLineBytesSearched() const { return runningSearched_; }

 private:
  // Drops the LF of a CR LF whose CR ended the last line, once it is known.
  void DropLf();
  // Reads more of the text behind what is left; false when no more comes.
  bool Refill();
  // Whether a Ctrl-Z in the line still running ends the text, for a caller
  // that ends it: the text is then cut there.
  bool EndsInRunningLine();
  // The next block of a text held whole; false when no more comes.
  bool Uncover();
  void Resize(size_t capacity);
  // What is left once no more text comes: the last line, if not empty.
  bool TakeRest(std::string_view& text);

  TextFiles* files_;  // none for a text held whole
  int fileNumber_ = 0;
  const FileView* view_ = nullptr;  // the text held whole
  std::string_view whole_;          // its bytes
  size_t released_ = 0;             // the view's bytes before this are released
  size_t blockSize_;
  CtrlZ ctrlZ_;
  std::unique_ptr<char[]> buffer_;
  const char* text_ = nullptr;  // the buffer's bytes, or the whole text's
  size_t capacity_ = 0;
  size_t begin_ = 0;        // start of the unread text
  size_t end_ = 0;          // end of the text read so far
  size_t searched_ = 0;     // [begin_, searched_) holds no line end
  size_t noCtrlZ_ = 0;      // [begin_, noCtrlZ_) holds no Ctrl-Z, for a caller that ends the text
  uint64_t runningSearched_ = 0;
  bool dropLf_ = false;     // a CR ended the last line: an LF next belongs to it
  bool textEnded_ = false;  // the file's end or a Ctrl-Z was met: nothing more to read
  bool ended_ = false;
};

}  // namespace baudstat
