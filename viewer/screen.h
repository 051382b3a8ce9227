// The viewer's picture: the frame with TitleLine, TextArea and KeyLine, the wait boxes with
// the progress bar, the pages of the report, and the plain text screens of the end.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace viewer {

// Screen rows of the picture; TextArea row r is screen row r + 1.
inline constexpr int kTitleRow = 1;
inline constexpr int kKeyRow = 25;
inline constexpr int kAreaRows = 23;

// The colours and drawing mode, set once at the start.
struct ViewerScreenRecord {
  int FrameColor = 7;             // light grey: ground of TitleLine and KeyLine
  int AreaColor = 3;              // cyan: TextArea
  int InkColor = 0;               // black text; 128 (blinking black) while the wait text is written
  bool FrameMode = true;          // rows 1 and 25 of PutText are the grey bars until loading begins
  platform::Text255 ProgressBar;  // 30 x "▓"; a leading part of it is shown
  int shownProgress = -1;         // bar length on screen, so an unchanged bar costs nothing
};
extern ViewerScreenRecord ViewerScreen;

// What ShowPage draws of the 23 rows.
enum ShowPageMode : int { FullPage = 0, TopRowOnly = -1, BottomRowOnly = 1 };

// TitleLine text (78 characters from column 2; the file name field is screen columns
// 50 to 57) and KeyLine text (76 characters from column 1).
platform::Text255 TitleLineText();
platform::Text255 KeyLineText();

// Sets the colours and FrameMode of the start.
void InitViewerScreen();
// Writes text at (column, row) of the output window in InkColor, on the bar colour in
// rows 1 and 25 while FrameMode holds and on AreaColor otherwise; text that would reach
// column 80 is cut before it.
void PutText(int column, int row, const platform::Text255& text);
// Paints TitleLine, TextArea and KeyLine, then makes TextArea the output window.
void DrawFrame();
// Repaints TextArea except its last cell, so that nothing scrolls.
void ClearTextArea();
// The two boxes of the loading, with the blinking "Bitte warten Sie einen Moment".
void DrawWaitBoxes();
// The argument's part before its first "." in TitleLine's file name field.
void ShowFileName(std::string_view cp437Argument);
// The bar in the second wait box for `stored` of `fileSize` bytes.
void ShowProgress(std::uint16_t stored, std::int64_t fileSize);
// The 23 lines from `top` in TextArea (all, or only the first or the last row).
void ShowPage(std::uint16_t top, ShowPageMode mode);
// The whole screen light grey on black, cleared, an empty line, the lines, an empty line.
void ShowTextScreen(std::initializer_list<platform::Text255> lines);

// What a terminal of `columns` x `rows`, too small for the picture, is told: at the start
// and while it is resized smaller.
std::vector<platform::Text255> TooSmallText(int columns, int rows);

}  // namespace viewer
