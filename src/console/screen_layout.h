#pragma once
// Where everything stands on the 80-column text screen, and the colour roles
// the program asks for. Rows and columns are 1-based; every screen position
// the console and the run use is named here.
namespace baudstat::layout {

// Colour roles, as requested; Console::Colours maps them for the display.
inline constexpr int kHighlighted = 15;
inline constexpr int kNormal = 7;
inline constexpr int kBlack = 0;  // the background of every role

// The frame: double rules on rows 1 and the last, sides in columns 1 and 79.
inline constexpr int kFrameTopRow = 1;
inline constexpr int kFrameLeftColumn = 1;
inline constexpr int kFrameRightColumn = 79;
inline constexpr int kFrameInnerWidth = 77;
inline constexpr int kInsideColumn = 2;  // first column inside the frame
inline constexpr int kFirstTitleRow = 2;
inline constexpr int kTitleCount = 3;
// Status messages are centred on this column and cut to this length.
inline constexpr int kCentreColumn = 40;
inline constexpr int kStatusMaxLength = 76;
// The row count taken when the video state gives none, or a Hercules card's:
// 24 rows, the fewest of any text screen the program meets, so that the
// frame's bottom rule stands on a row the screen has.
inline constexpr int kFallbackRows = 24;

// The band the run works in below the titles.
inline constexpr int kWorkBandFirstRow = 8;
inline constexpr int kWorkBandLastRow = 23;

// The node prompt and its field.
inline constexpr int kPromptRow = 12;
inline constexpr int kPromptColumn = 14;
inline constexpr int kPromptFieldColumn = 58;
inline constexpr int kPromptFieldLength = 3;
// Refusals of a node entry.
inline constexpr int kRefusalRow = 15;
inline constexpr int kCommandLineRefusalRow = 12;

// The scan's status rows and the closing line.
inline constexpr int kLocatingRow = 8;
inline constexpr int kAnalyzingRow = 10;
inline constexpr int kCountRow = 12;
inline constexpr int kClosingRow = 14;
inline constexpr int kStatusColumn = 24;
inline constexpr int kClosingColumn = 22;
inline constexpr int kCountColumn = 48;  // right behind "Download activity shown: "
inline constexpr int kNodeColumn = 49;   // the number at the end of the "Locating" line

// The failure band.
inline constexpr int kFailureFirstRow = 20;
inline constexpr int kTracebackRow = 21;
inline constexpr int kFailureMessageRow = 22;
inline constexpr int kFailureLastRow = 23;

}  // namespace baudstat::layout
