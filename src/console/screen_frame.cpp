// The framed screen: colours for colour and monochrome displays, blanking a
// band inside the frame, centred status messages and the frame itself.
#include <string>

#include "console/console.h"

namespace baudstat {

namespace {
constexpr int kFrameInnerWidth = 77;
constexpr int kStatusMaxLength = 76;

std::string FrameRule(uint8_t left, uint8_t right) {
  std::string rule(1, static_cast<char>(left));
  rule.append(kFrameInnerWidth, static_cast<char>(205));
  rule.push_back(static_cast<char>(right));
  return rule;
}
}  // namespace

Console::Console(Platform& platformIn, FileServiceState& fileServiceStateIn)
    : platform(platformIn),
      fileServiceState(fileServiceStateIn),
      keyVideo(platformIn.keyboard, platformIn.video) {}

void Console::SetColours() {
  // One scratch variable takes the mode, the column count and the memory, so
  // the row-count fallback sees the column count, as the original's did.
  int16_t scratch = 0;
  keyVideo.VideoState(scratch, scratch, state.ScreenRows, scratch, state.VideoFlags);
  if (state.ScreenRows < 2) state.ScreenRows = 24;
  if (state.VideoFlags & video_flag::kHercules) state.ScreenRows = 24;

  int16_t& fore = state.ForeColour;
  int16_t& back = state.BackColour;
  if (state.VideoFlags & video_flag::kColour) {
    // Exact values, each test on what the ones before left.
    if (fore == 31) fore = 30;
    if (fore == 15) fore = 14;
    if (fore == 7) fore = 11;
    if (back == 0) back = 1;
  } else {
    fore = fore < 8 ? 7 : (fore <= 15 ? 15 : 31);
    if (back < 7) {
      back = 0;
    } else {
      back = 7;
      fore = 0;
    }
  }
  platform.screen.SetColours(fore, back);
}

void Console::ClearBand() {
  if (state.ScreenRows == 0) {
    int16_t scratch = 0;
    keyVideo.VideoState(scratch, scratch, state.ScreenRows, scratch, state.VideoFlags);
  }
  const std::string blanks(kFrameInnerWidth, ' ');
  if (state.ScreenRows < state.BandLastRow) state.BandLastRow = state.ScreenRows;
  for (int row = state.BandFirstRow; row <= state.BandLastRow; ++row) {
    Locate(row, 2);
    Write(blanks);
  }
}

void Console::ShowStatus() {
  if (state.StatusText.size() > kStatusMaxLength) state.StatusText.resize(kStatusMaxLength);
  const int length = static_cast<int>(state.StatusText.size());
  platform.screen.LocateColumn(40 - length / 2);
  Write(state.StatusText);
}

void Console::DrawFrame() {
  Colours(7, 0);
  const int rows = state.ScreenRows;
  TextScreen& screen = platform.screen;
  screen.SetScrollArea(1, rows);
  screen.ClearScrollArea();
  Locate(1, 1);
  Write(FrameRule(201, 187));
  Locate(rows, 1);
  Write(FrameRule(200, 188));
  const std::string side(1, static_cast<char>(186));
  for (int row = 2; row <= rows - 1; ++row) {
    Locate(row, 1);
    Write(side);
    Locate(row, 79);
    Write(side);
  }
  const std::string* titles[] = {&state.FrameTitle1, &state.FrameTitle2, &state.FrameTitle3};
  for (int index = 0; index < 3; ++index) {
    if (titles[index]->empty()) continue;
    state.StatusText = *titles[index];
    LocateRow(2 + index);
    ShowStatus();
    state.DividerRow = static_cast<int16_t>(3 + index);
  }
  if (state.DividerRow == 0) return;
  Locate(state.DividerRow, 1);
  Write(FrameRule(204, 185));
}

void Console::Locate(int row, int column) { platform.screen.Locate(row, column); }
void Console::LocateRow(int row) { platform.screen.LocateRow(row); }

void Console::Write(std::string_view text) {
  platform.screen.Write(text);
  platform.display.Update();
}

void Console::WriteLine(std::string_view text) {
  platform.screen.Write(text);
  platform.screen.NewLine();
  platform.display.Update();
}

void Console::Colours(int16_t foreground, int16_t background) {
  state.ForeColour = foreground;
  state.BackColour = background;
  SetColours();
}

}  // namespace baudstat
