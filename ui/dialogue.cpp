// The dialogue services over the three windows, and the line editor that reads typed answers.
#include "ui/dialogue.h"

#include "platform/dos_keys.h"
#include "platform/keyboard.h"
#include "ui/graphics_start.h"
#include "ui/windows.h"

namespace ui {

using namespace platform::text_literals;

DialogueState Dialogue;

namespace {

// MainWindow has 16 text rows (0..15); with earlyClear a fresh window starts when three
// rows or fewer are left.
constexpr std::int16_t kMainRows = 16;
constexpr std::int16_t kEarlyClearAbove = 12;

constexpr std::int16_t kTextColor = 15;
constexpr std::int16_t kAnswerColor = 11;

}  // namespace

void ShowMessage(const Text255& text) {
  ClearWindow(Dialogue.MessageWindow);
  WriteWindowText(Dialogue.MessageWindow, 1, 0, kTextColor, text);
}

void ClearMainWindow() {
  HideMouse();
  ClearWindow(Dialogue.MainWindow);
  Dialogue.MainWindowLine = 0;
  ShowMouse();
}

void WriteMainLine(const Text255& text) {
  HideMouse();
  WriteWindowText(Dialogue.MainWindow, 1, Dialogue.MainWindowLine, kTextColor, text);
  ShowMouse();
}

void AppendMainLine(const Text255& text, bool earlyClear) {
  // "16 or more": a row counter that got past the last row must never leave lines unshown.
  if (Dialogue.MainWindowLine >= kMainRows ||
      (earlyClear && Dialogue.MainWindowLine > kEarlyClearAbove))
    ClearMainWindow();
  WriteMainLine(text);
  ++Dialogue.MainWindowLine;
}

void AskLine(const Text255& prompt, Text255& answer) {
  // The prompt and the answer row must both fit; otherwise the answer row would lie past
  // the window, the line editor would refuse it and the caller would get an answer that
  // was never typed. A fresh window keeps the prompt next to its answer.
  const int rows_needed = prompt.empty() ? 1 : 2;
  if (Dialogue.MainWindowLine + rows_needed > kMainRows) ClearMainWindow();
  if (!prompt.empty()) AppendMainLine(prompt, false);
  ReadWindowLine(Dialogue.MainWindow, 1, Dialogue.MainWindowLine, kAnswerColor, answer);
  ++Dialogue.MainWindowLine;
}

void AppendHelpLine(const Text255& text) {
  WriteWindowText(Dialogue.HelpWindow, 1, Dialogue.HelpWindowLine, kTextColor, text);
  ++Dialogue.HelpWindowLine;
}

void ReadWindowLine(int handle, int column, int row, int color, Text255& text) {
  Windows.WindowError = kWindowOk;
  if (!Graphics.ColorMode) color = 1;
  if (handle < 0 || handle >= kWindowSlots) {
    Windows.WindowError = kWindowBadHandle;
    return;
  }
  const WindowSlot& slot = Windows.Slots[static_cast<std::size_t>(handle)];
  if (slot.Left == -1) {
    Windows.WindowError = kWindowNotOpen;
    return;
  }
  if (column < 0 || row < 0) {
    Windows.WindowError = kWindowOutside;
    return;
  }
  const int room = slot.Right - (slot.Left + column) + 1;
  // A start past the right edge has no cell for even one character: outside the window.
  if (slot.Top + row > slot.Bottom || room < 1) {
    Windows.WindowError = kWindowOutside;
    return;
  }
  if (color < 0 || color > 15) {
    Windows.WindowError = kWindowBadColor;
    return;
  }
  const auto h = static_cast<WindowHandle>(handle);
  const auto r = static_cast<std::int16_t>(row);
  const auto c = static_cast<std::int16_t>(color);
  auto at = [column](int count) { return static_cast<std::int16_t>(column + count); };

  HideMouse();
  text = Text255{};
  int count = 0;
  std::uint8_t code = 0;
  do {
    WriteWindowText(h, at(count), r, c, "_"_cp);
    code = platform::keyboard::ReadKey();
    if (code >= 32) {
      const char ch = static_cast<char>(code);
      WriteWindowText(h, at(count), r, c, Text255(std::string_view(&ch, 1)));
      text.push_back(ch);
      ++count;
    } else if (code == platform::keys::kBackspace && count > 0) {
      WriteWindowText(h, at(count), r, c, " "_cp);
      --count;
      WriteWindowText(h, at(count), r, c, "_"_cp);
      text = Left(text, static_cast<std::size_t>(count));
    } else if (code == platform::keys::kEsc) {
      text = Text255{};
      code = platform::keys::kEnter;
    }
    // The last cell stays for the cursor: the character that fills the one before it ends
    // the input like Enter.
  } while (code != platform::keys::kEnter && count < room - 1);
  WriteWindowText(h, at(count), r, c, " "_cp);
  ShowMouse();
}

void WaitMouseRelease() {
  // A driver that reports no usable buttons (a count below 1) gives a negative or zero
  // button value here: it counts as released, so the wait always ends.
  std::int16_t x = 0, y = 0, buttons = 0;
  do ReadMouse(x, y, buttons);
  while (buttons > 0);
}

}  // namespace ui
