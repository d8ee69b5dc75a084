// The framed screen: colours for colour and monochrome displays, blanking a
// band inside the frame, centred status messages and the frame itself.
#include <algorithm>
#include <string>

#include "console/console.h"

namespace baudstat {

namespace {
// The rule is 1 + 77 + 1 = 79 characters wide. Written from column 1 it leaves the cursor at
// column 80, so even the bottom rule cannot wrap and scroll the frame.
std::string FrameRule(uint8_t left, uint8_t right) {
  std::string rule(1, static_cast<char>(left));
  rule.append(layout::kFrameInnerWidth, static_cast<char>(205));
  rule.push_back(static_cast<char>(right));
  return rule;
}
}  // namespace

Console::Console(Platform& platformIn) : platform(platformIn), keyVideo(platformIn.keyboard, platformIn.video) {}

void Console::ReadVideoState() {
  const VideoState video = keyVideo.ReadVideoState();
  state.ScreenRows = video.rows;
  state.VideoFlags = video.flags;
}

// Reads the video state afresh on each call, so it also refreshes ScreenRows, and returns the
// colours really set. A request for 7 on 0 becomes 11 on 1 on a colour display and stays 7 on 0 on
// a monochrome one.
ColoursUsed Console::Colours(int foreground, int background) {
  ReadVideoState();
  // With no row count reported and 80 columns, the mode test in VideoState sees 80 and leaves the
  // count at 0, which becomes 24 here.
  if (state.ScreenRows < 2) state.ScreenRows = layout::kFallbackRows;
  if (state.VideoFlags & video_flag::kHercules) state.ScreenRows = layout::kFallbackRows;

  int fore = foreground;
  int back = background;
  if (state.VideoFlags & video_flag::kColour) {
    // Exact values, each test on what the ones before left.
    if (fore == 31) fore = 30;
    if (fore == 15) fore = 14;
    if (fore == 7) fore = 11;
    if (back == 0) back = 1;
  } else {
    // Monochrome keeps three foregrounds: 0 to 7 give 7, 8 to 15 give 15, and higher values give
    // the blinking 31.
    fore = fore < 8 ? 7 : (fore <= 15 ? 15 : 31);
    if (back < 7) {
      back = 0;
    } else {
      // A background of 7 or more means reverse video, so the foreground chosen above is replaced
      // by black.
      back = 7;
      fore = 0;
    }
  }
  platform.screen.SetColours(fore, back);
  return {fore, back};
}

// Blanks columns 2 to 78 in the current colours, leaving the frame's sides in columns 1 and 79
// alone.
void Console::ClearBand(int first, int last) {
  if (state.ScreenRows == 0) ReadVideoState();
  const std::string blanks(layout::kFrameInnerWidth, ' ');
  const int lastRow = std::min<int>(last, state.ScreenRows);
  for (int row = first; row <= lastRow; ++row) {
    Locate(row, layout::kInsideColumn);
    Write(blanks);
  }
}

// Only the column is set; the caller must have placed the cursor on the row. Five characters start
// at 40 - 2 = 38, and the longest text, 76, starts at column 2.
void Console::ShowStatus(std::string_view text) {
  const std::string_view shown = text.substr(0, std::min<size_t>(text.size(), layout::kStatusMaxLength));
  const int length = static_cast<int>(shown.size());
  platform.screen.LocateColumn(layout::kCentreColumn - length / 2);
  Write(shown);
}

int Console::DrawFrame(const FrameTitles& titles) {
  // This call must come first: it sets ScreenRows, read on the next line, and the colours in which
  // the area is cleared.
  Colours(layout::kNormal, layout::kBlack);
  const int rows = state.ScreenRows;
  TextScreen& screen = platform.screen;
  screen.SetScrollArea(layout::kFrameTopRow, rows);
  screen.ClearScrollArea();
  Locate(layout::kFrameTopRow, layout::kFrameLeftColumn);
  Write(FrameRule(201, 187));
  Locate(rows, layout::kFrameLeftColumn);
  Write(FrameRule(200, 188));
  const std::string side(1, static_cast<char>(186));
  for (int row = layout::kFrameTopRow + 1; row <= rows - 1; ++row) {
    Locate(row, layout::kFrameLeftColumn);
    Write(side);
    Locate(row, layout::kFrameRightColumn);
    Write(side);
  }
  int dividerRow = 0;
  for (int index = 0; index < layout::kTitleCount; ++index) {
    // An empty title leaves its row blank. With only the first and third given, rows 2 and 4 are
    // filled and the divider goes to row 5.
    if (titles[index].empty()) continue;
    LocateRow(layout::kFirstTitleRow + index);
    ShowStatus(titles[index]);
    dividerRow = layout::kFirstTitleRow + index + 1;
  }
  if (dividerRow == 0) return 0;
  Locate(dividerRow, layout::kFrameLeftColumn);
  Write(FrameRule(204, 185));
  return dividerRow;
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

}  // namespace baudstat
