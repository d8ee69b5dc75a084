#pragma once
// Where the text screen meets the outside world. The console calls Update
// after drawing (a renderer may throttle it), Flush before every wait, and
// Restore once at the end of the run.
namespace baudstat {

class Display {
 public:
  virtual ~Display() = default;
  virtual void Update() {}
  virtual void Flush() {}
  virtual void Restore() {}
};

}  // namespace baudstat
