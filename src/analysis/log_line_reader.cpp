#include "analysis/log_line_reader.h"

#include <cstring>

namespace baudstat {

namespace {
constexpr char kEndOfText = 26;  // Ctrl-Z: DOS editors ended a text with it

bool EndsLine(char c) { return c == '\n' || c == '\r' || c == kEndOfText; }
}  // namespace

LogLineReader::LogLineReader(TextFiles& files, int fileNumber, size_t blockSize)
    : files_(files), fileNumber_(fileNumber), blockSize_(blockSize == 0 ? 1 : blockSize) {
  Resize(blockSize_);
}

bool LogLineReader::Next(std::string_view& line) {
  while (!ended_) {
    const char* data = buffer_.get();
    if (dropLf_ && begin_ < end_) {
      // The LF of a CR LF may come in the next block: wait for it to decide.
      if (data[begin_] == '\n') searched_ = ++begin_;
      dropLf_ = false;
    }
    size_t pos = searched_;
    while (pos < end_ && !EndsLine(data[pos])) ++pos;
    if (pos < end_) {
      line = std::string_view(data + begin_, pos - begin_);
      begin_ = searched_ = pos + 1;
      if (data[pos] == kEndOfText) {
        ended_ = true;
        return !line.empty();
      }
      dropLf_ = data[pos] == '\r';
      return true;
    }
    searched_ = end_;
    if (!Refill()) return TakeFinalLine(line);
  }
  return false;
}

bool LogLineReader::TakeFinalLine(std::string_view& line) {
  ended_ = true;
  if (begin_ == end_) return false;
  // A last line without a line end is a line all the same.
  line = std::string_view(buffer_.get() + begin_, end_ - begin_);
  begin_ = end_;
  return true;
}

bool LogLineReader::Refill() {
  const size_t kept = end_ - begin_;
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, kept);
    searched_ -= begin_;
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
  const size_t got = files_.ReadBlock(fileNumber_, buffer_.get() + end_, capacity_ - end_);
  end_ += got;
  return got > 0;
}

void LogLineReader::Resize(size_t capacity) {
  std::unique_ptr<char[]> room(new char[capacity]);
  if (end_ > 0) std::memcpy(room.get(), buffer_.get(), end_);
  buffer_ = std::move(room);
  capacity_ = capacity;
}

}  // namespace baudstat
