// A real terminal program under test: a detached tmux session on a private server socket,
// driven with send-keys and read back with capture-pane.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// One tmux server with one session of the given size running `shellCommand` (through
// /bin/sh), ended with the server when the object goes. After the command ends the pane
// shows "EXIT=<code>" where the cursor was left (no line end follows) and stays open for capturing.
struct TmuxSession {
  TmuxSession(int width, int height, const std::string& shellCommand);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  std::string socket;  // the -L name, unique per session
  bool started = false;
};

// Sends tmux key names ("Down", "PageDown", "M-p", "Escape"), each as one key press.
void SendKeys(const TmuxSession& session, const std::vector<std::string>& keys);
// Makes the session's window (and its one pane) `width` x `height`; the program in it gets
// SIGWINCH as in a terminal window resized by hand.
void Resize(const TmuxSession& session, int width, int height);
// The pane's rows as UTF-8, trailing blanks removed; with `escapes` the SGR colour
// sequences of every cell are included (capture-pane -e), with `wholeRows` every cell of a
// row, the blanks at its end too (capture-pane -N).
std::vector<std::string> Capture(const TmuxSession& session, bool escapes = false,
                                 bool wholeRows = false);
// What tmux knows of the pane, as a format of its own ("#{cursor_flag}": 1 while the cursor
// is shown, "#{keypad_flag}": 1 while the keypad sends its application keys).
std::string PaneState(const TmuxSession& session, const std::string& format);
// Captures until `ready` holds for the rows or the time is up; the last capture.
std::vector<std::string> WaitForScreen(
    const TmuxSession& session, const std::function<bool(const std::vector<std::string>&)>& ready,
    std::chrono::milliseconds timeout = std::chrono::seconds(15));
// Waits until some row equals `row` exactly; the last capture.
std::vector<std::string> WaitForRow(const TmuxSession& session, const std::string& row,
                                    std::chrono::milliseconds timeout = std::chrono::seconds(15));
// Waits until row `index` (0-based) equals `row`; the last capture.
std::vector<std::string> WaitForRowAt(const TmuxSession& session, std::size_t index,
                                      const std::string& row,
                                      std::chrono::milliseconds timeout = std::chrono::seconds(15));
// A shell word: `text` in single quotes.
std::string ShellQuote(const std::string& text);

}  // namespace testsupport
