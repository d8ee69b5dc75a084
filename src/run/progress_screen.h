#pragma once
// The scan's progress drawn on the status rows.
#include <vector>

#include "console/console.h"
#include "scan/scan_progress.h"

namespace baudstat {

class ProgressScreen : public ScanProgress {
 public:
  explicit ProgressScreen(Console& console) : console_(console) {}

  // The "Locating" line before the first node and after the last one.
  void LocatingLine(int32_t node, bool highlighted);

  void Looking(int32_t node) override;
  void Found(int32_t node) override;
  void Reading(int32_t node) override;
  void Reread(int32_t node) override;
  void Counted(int32_t downloadsShown) override;
  void Idle() override;
  void Read(int32_t node, int32_t downloadsShown) override;

 private:
  void ShowReading(int32_t node);

  Console& console_;
  std::vector<Cell> countField_;  // where the counts go, as the log's reading began
};

}  // namespace baudstat
