#include "run/progress_screen.h"

#include <string>
#include <string_view>

#include "console/screen_layout.h"
#include "core/number_text.h"

namespace baudstat {

namespace {
using layout::kAnalyzingRow;
using layout::kCountColumn;
using layout::kCountRow;
using layout::kHighlighted;
using layout::kLocatingRow;
using layout::kNodeColumn;
using layout::kNormal;
using layout::kStatusColumn;
constexpr const char* kLocatingText = "Locating  log from node: ";
constexpr const char* kAnalyzingText = "Analyzing log from node: ";
constexpr const char* kCountText = "Download activity shown:";

void WriteAt(Console& console, int row, int column, int foreground, std::string_view text) {
  console.Locate(row, column);
  console.Colours(foreground, layout::kBlack);
  console.Write(text);
}

std::string NodeLine(const char* label, int32_t node) { return label + ScreenNumber(node); }
}  // namespace

void ProgressScreen::LocatingLine(int32_t node, bool highlighted) {
  WriteAt(console_, kLocatingRow, kStatusColumn, highlighted ? kHighlighted : kNormal, NodeLine(kLocatingText, node));
}

void ProgressScreen::Looking(int32_t node) {
  WriteAt(console_, kLocatingRow, kNodeColumn, kHighlighted, ScreenNumber(node));
}

void ProgressScreen::Found(int32_t node) { LocatingLine(node, false); }

void ProgressScreen::ShowReading(int32_t node) {
  WriteAt(console_, kAnalyzingRow, kStatusColumn, kHighlighted, NodeLine(kAnalyzingText, node));
  WriteAt(console_, kCountRow, kStatusColumn, kHighlighted, std::string(kCountText) + ' ');
}

void ProgressScreen::Reading(int32_t node) {
  ShowReading(node);
  // Kept as they are, digits of an earlier count included, for a reading
  // given up to be taken back to.
  const TextScreen& screen = console_.platform.screen;
  countField_.clear();
  for (int column = kCountColumn; column <= screen.Columns(); ++column) {
    countField_.push_back(screen.At(kCountRow, column));
  }
}

// A count shown by the reading given up may be one the new reading never
// reaches (a view that read zeros in place of a file's bytes counted them),
// and a longer one leaves digits behind a shorter one.
void ProgressScreen::Reread(int32_t node) {
  TextScreen& screen = console_.platform.screen;
  for (size_t i = 0; i < countField_.size(); ++i) {
    screen.Put(kCountRow, kCountColumn + static_cast<int>(i), countField_[i]);
  }
  ShowReading(node);
}

void ProgressScreen::Counted(int32_t downloadsShown) {
  console_.Locate(kCountRow, kCountColumn);
  console_.Write(NumberText(downloadsShown));
}

void ProgressScreen::Idle() { console_.platform.display.Update(); }

void ProgressScreen::Read(int32_t node, int32_t downloadsShown) {
  WriteAt(console_, kAnalyzingRow, kStatusColumn, kNormal, NodeLine(kAnalyzingText, node));
  console_.Locate(kCountRow, kStatusColumn);
  console_.Write(kCountText + NumberText(downloadsShown));
}

}  // namespace baudstat
