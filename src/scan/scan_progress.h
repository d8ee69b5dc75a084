#pragma once
// What the scan of the logs tells the run as it goes, so that the run can
// show it: the scan itself draws nothing.
#include <cstdint>

namespace baudstat {

class ScanProgress {
 public:
  virtual ~ScanProgress() = default;
  // The node whose log is looked for now.
  virtual void Looking(int32_t node) = 0;
  // Its log exists.
  virtual void Found(int32_t node) = 0;
  // Its log is open and being read.
  virtual void Reading(int32_t node) = 0;
  // Its log is read again from its start, from the tallies it began with:
  // what the reading given up showed is taken back.
  virtual void Reread(int32_t node) = 0;
  // The count of downloads shown changed.
  virtual void Counted(int32_t downloadsShown) = 0;
  // A run of lines went by without a download.
  virtual void Idle() = 0;
  // The node's log is read.
  virtual void Read(int32_t node, int32_t downloadsShown) = 0;
};

}  // namespace baudstat
