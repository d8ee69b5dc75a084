#include "files/log_line_reader.h"

#include <algorithm>
#include <cstring>

#include "core/scan/log_markers.h"
#include "core/scan/marker_search.h"

namespace baudstat {

namespace {
using markers::kEndOfText;
}  // namespace

LogLineReader::LogLineReader(TextFiles& files, int fileNumber, size_t blockSize, CtrlZ ctrlZ)
    : files_(&files), fileNumber_(fileNumber), blockSize_(blockSize == 0 ? 1 : blockSize), ctrlZ_(ctrlZ) {
  Resize(blockSize_);
}

LogLineReader::LogLineReader(const FileView& view, size_t blockSize, CtrlZ ctrlZ)
    : files_(nullptr),
      view_(&view),
      whole_(view.Bytes()),
      blockSize_(blockSize == 0 ? 1 : blockSize),
      ctrlZ_(ctrlZ),
      text_(whole_.data()) {}

void LogLineReader::DropLf() {
  // The LF of a CR LF may come in the next block: wait for it to decide.
  if (!dropLf_ || begin_ == end_) return;
  if (text_[begin_] == '\n') ++begin_;
  if (searched_ < begin_) searched_ = begin_;
  dropLf_ = false;
}

bool LogLineReader::Next(std::string_view& line) {
  while (!ended_) {
    DropLf();
    const std::string_view text(text_, end_);
    const size_t pos = LineEndOf(text, searched_);
    if (pos < end_) {
      line = text.substr(begin_, pos - begin_);
      begin_ = searched_ = pos + 1;
      dropLf_ = text[pos] == '\r';
      return true;
    }
    searched_ = end_;
    if (!Refill()) return TakeRest(line);
  }
  return false;
}

bool LogLineReader::NextLines(std::string_view& lines) {
  while (!ended_) {
    DropLf();
    // The run ends with the last line end read so far.
    const size_t last = LineStartOf(std::string_view(text_, end_), searched_, end_);
    if (last > searched_) {
      lines = std::string_view(text_ + begin_, last - begin_);
      begin_ = searched_ = last;
      dropLf_ = text_[last - 1] == '\r';
      return true;
    }
    searched_ = end_;
    if (!Refill()) return TakeRest(lines);
  }
  return false;
}

bool LogLineReader::TakeRest(std::string_view& text) {
  ended_ = true;
  if (begin_ == end_) return false;
  // A last line without a line end is a line all the same.
  text = std::string_view(text_ + begin_, end_ - begin_);
  begin_ = end_;
  return true;
}

bool LogLineReader::EndsInRunningLine() {
  if (ctrlZ_ != CtrlZ::kCallerEnds) return false;
  // What is left is a line still running; the text ends in it at a Ctrl-Z.
  // Only what came since the last look is looked at: a line running on over
  // many blocks is searched once, not once a block.
  const size_t from = std::max(begin_, noCtrlZ_);
  runningSearched_ += end_ - from;
  noCtrlZ_ = end_;
  const void* stop = std::memchr(text_ + from, kEndOfText, end_ - from);
  if (stop == nullptr) return false;
  end_ = static_cast<size_t>(static_cast<const char*>(stop) - text_);
  textEnded_ = true;
  return true;
}

bool LogLineReader::Uncover() {
  // What was handed out before the line still running is done with.
  released_ = view_->Release(released_, begin_);
  size_t got = std::min(blockSize_, whole_.size() - end_);
  if (got == 0) textEnded_ = true;
  if (const void* stop = ctrlZ_ == CtrlZ::kReaderEnds ? std::memchr(text_ + end_, kEndOfText, got) : nullptr;
      stop != nullptr) {
    got = static_cast<size_t>(static_cast<const char*>(stop) - (text_ + end_));
    textEnded_ = true;
  }
  end_ += got;
  return got > 0;
}

bool LogLineReader::Refill() {
  if (textEnded_ || EndsInRunningLine()) return false;
  if (files_ == nullptr) return Uncover();
  const size_t kept = end_ - begin_;
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, kept);
    searched_ -= begin_;
    noCtrlZ_ = noCtrlZ_ > begin_ ? noCtrlZ_ - begin_ : 0;
    begin_ = 0;
    end_ = kept;
  }
  if (kept == capacity_) {
    // A line longer than the room: make room for it.
    Resize(capacity_ * 2);
  } else if (capacity_ > blockSize_ && kept <= blockSize_ / 2) {
    // The long line is behind us: give its room back.
    Resize(blockSize_);
  }
  char* room = buffer_.get() + end_;
  size_t got = files_->ReadBlock(fileNumber_, room, capacity_ - end_);
  if (got == 0) textEnded_ = true;
  // Nothing after a Ctrl-Z is text: the block is cut there, once.
  if (const void* stop = ctrlZ_ == CtrlZ::kReaderEnds ? std::memchr(room, kEndOfText, got) : nullptr;
      stop != nullptr) {
    got = static_cast<size_t>(static_cast<const char*>(stop) - room);
    textEnded_ = true;
  }
  end_ += got;
  return got > 0;
}

void LogLineReader::Resize(size_t capacity) {
  std::unique_ptr<char[]> room(new char[capacity]);
  if (end_ > 0) std::memcpy(room.get(), buffer_.get(), end_);
  buffer_ = std::move(room);
  text_ = buffer_.get();
  capacity_ = capacity;
}

}  // namespace baudstat
