#pragma once
// Where an export's text goes as it is made, a piece at a time, so that a
// large export is never held whole in memory before it is written.
#include <cstddef>
#include <string>
#include <string_view>

namespace baudstat {

class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void Write(std::string_view text) = 0;
};

// The whole text in a string, for what goes to standard output and for
// tests.
class StringSink : public TextSink {
 public:
  void Write(std::string_view text) override { text_.append(text); }
  std::string& Text() { return text_; }

 private:
  std::string text_;
};

// A text made in pieces: appended to here, and handed to the sink a block
// at a time.
class PieceBuffer {
 public:
  static constexpr size_t kBlock = size_t{64} << 10;

  explicit PieceBuffer(TextSink& sink) : sink_(sink) { text_.reserve(2 * kBlock); }
  ~PieceBuffer() = default;
  PieceBuffer(const PieceBuffer&) = delete;
  PieceBuffer& operator=(const PieceBuffer&) = delete;

  std::string& Text() { return text_; }
  // Hands the text over once a block of it is made.
  void MaybeFlush() {
    if (text_.size() >= kBlock) Flush();
  }
  void Flush() {
    if (text_.empty()) return;
    sink_.Write(text_);
    text_.clear();
  }

 private:
  TextSink& sink_;
  std::string text_;
};

}  // namespace baudstat
