#pragma once
// The scan's progress drawn on the status rows.
#include "console/console.h"
#include "run/scan_progress.h"

namespace baudstat {

class ScanScreen : public ScanProgress {
 public:
  explicit ScanScreen(Console& console) : console_(console) {}

  // The "Locating" line before the first node and after the last one.
  void LocatingLine(int32_t node, bool highlighted);

  void Looking(int32_t node) override;
  void Found(int32_t node) override;
  void Reading(int32_t node) override;
  void Counted(int32_t downloadsShown) override;
  void Idle() override;
  void Read(int32_t node, int32_t downloadsShown) override;

 private:
  Console& console_;
};

}  // namespace baudstat
