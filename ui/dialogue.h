// The application's dialogue: one-line messages, the running listing of the main window
// with its questions and typed answers, the lines of the online help, and the line editor.
#pragma once

#include <cstdint>

#include "platform/text.h"

namespace ui {

using platform::Text255;

// The three windows the dialogue writes into, and the row counters of two of them.
struct DialogueState {
  std::int16_t MainWindow = -1;     // the large "Nutrobix" window: 75 columns, 16 rows
  std::int16_t MessageWindow = -1;  // the one-row "Mitteilungen" window
  std::int16_t HelpWindow = -1;     // "Online-Hilfe", open only while help is shown
  std::int16_t MainWindowLine = 0;  // row of MainWindow for the next line; 0 when empty
  std::int16_t HelpWindowLine = 0;  // row of HelpWindow for the next help line
};

extern DialogueState Dialogue;

// Replaces the contents of MessageWindow by `text`.
void ShowMessage(const Text255& text);
// Empties MainWindow and sets MainWindowLine to 0.
void ClearMainWindow();
// Writes `text` as the next line of MainWindow. The window is cleared first when it is
// full (MainWindowLine 16 or more), or with earlyClear when three rows or fewer are left.
void AppendMainLine(const Text255& text, bool earlyClear);
// Writes a non-empty prompt as the next line, then reads the answer on the row after it.
// When that row would lie past the last row, a fresh window is started first, so that the
// answer is always typed by the user.
void AskLine(const Text255& prompt, Text255& answer);
// Writes `text` at column 1 of row HelpWindowLine of HelpWindow; HelpWindowLine + 1.
void AppendHelpLine(const Text255& text);
// The line editor: reads a typed line at (column, row) of window `handle` in `color`.
// Sets WindowError like the window operations; a rejected call reads no key and leaves
// `text` unchanged.
void ReadWindowLine(int handle, int column, int row, int color, Text255& text);
// Internal step of AppendMainLine: writes `text` on row MainWindowLine.
void WriteMainLine(const Text255& text);

// Polls the mouse until no button is held down; ends the normal path of every command.
// Returns at once when no mouse is in use, and never waits forever on a driver that reports
// no buttons.
void WaitMouseRelease();

}  // namespace ui
