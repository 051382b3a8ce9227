// The terminal's modes, signals, size and input, and the text screen's device on them.
#include "platform/terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_keys.h"
#include "platform/terminal/description.h"
#include "platform/terminal/key_input.h"
#include "platform/terminal/present.h"
#include "platform/text_screen.h"
#include "platform/write_fully.h"

namespace platform::terminal {

namespace {

namespace keys = platform::keys;
using textscreen::KeyRead;
using textscreen::kScreenColumns;
using textscreen::kScreenRows;
using textscreen::TerminalFound;
using textscreen::TerminalStart;

// How long bytes that begin a key sequence wait for the rest (an ESC that ended a longer
// read among them; a read of ESC alone is the key at once, see key_input.h): a terminal's
// write that reached us in two reads is whole by then.
constexpr int kSequenceWaitMs = 25;
// The presents of this long after a key go out together, in one write when the viewer next
// waits (a page moved as 23 one-line steps), or with the first present after it: a display
// refresh, so that a longer piece of work still shows its pictures as they come.
constexpr std::int64_t kKeyUpdatesUs = 16'000;

struct TerminalRecord {
  bool started = false;
  termios shellModes{};  // the terminal's modes before the start, given back at the end
  termios viewerModes{};
  KeyInput input;                  // bytes read, not yet keys
  std::vector<KeyString> strings;  // what the terminal's keys send
  bool inputEnded = false;         // the terminal is gone: taken as ESC
  std::int64_t keyTakenUs = 0;     // when the last key was taken (NowUs)
};
TerminalRecord Terminal;

volatile std::sig_atomic_t StopRequested = 0;
// The signal that ends the viewer as ESC does and then the process by its default action
// (SIGHUP, SIGQUIT, SIGPIPE); 0 when none came.
volatile std::sig_atomic_t EndingSignal = 0;
volatile std::sig_atomic_t ResizeSeen = 0;
volatile std::sig_atomic_t SuspendRequested = 0;
// Written by the signal handlers so that a wait for input (poll) wakes up.
int WakeRead = -1;
int WakeWrite = -1;

void Wake() {
  const int saved = errno;
  const char byte = 1;
  static_cast<void>(write(WakeWrite, &byte, 1));  // a full pipe wakes the poll already
  errno = saved;
}

extern "C" void OnStopSignal(int) {
  StopRequested = 1;
  Wake();
}

extern "C" void OnEndingSignal(int signal) {
  EndingSignal = signal;
  StopRequested = 1;
  Wake();
}

extern "C" void OnResizeSignal(int) {
  ResizeSeen = 1;
  Wake();
}

extern "C" void OnSuspendSignal(int) {
  SuspendRequested = 1;
  Wake();
}

// The terminal is written whole or, when it is gone, not at all: nothing is left to do.
void WriteAll(std::string_view bytes) {
  static_cast<void>(platform::WriteFully(STDOUT_FILENO, bytes));
}

void Flush() {
  WriteAll(Shown.out);
  Shown.out.clear();
}

std::int64_t NowUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// The image as the terminal shows it: right after a key, together with the updates that
// follow it (see kKeyUpdatesUs), otherwise in one write of its own.
void SendUpdate() {
  PutUpdate();
  if (NowUs() - Terminal.keyTakenUs >= kKeyUpdatesUs) Flush();
}

// --- Terminal modes and signals ---------------------------------------------------------

void SetModes(const termios& modes) {
  while (tcsetattr(STDIN_FILENO, TCSADRAIN, &modes) != 0 && errno == EINTR) {
  }
}

// SIGINT and SIGTERM end the viewer as ESC does. A closed terminal (SIGHUP), Ctrl+\ as
// SIGQUIT and a closed pipe (SIGPIPE) end it so too, and then the process by that signal,
// so that its parent learns how it ended (EndLikeTheSignal); one ignored at the start, as
// nohup does, stays ignored.
void InstallStopHandlers() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // the handler wakes the wait for input through the pipe
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  action.sa_handler = OnEndingSignal;
  for (const int signal : {SIGHUP, SIGQUIT, SIGPIPE}) {
    struct sigaction before {};
    sigaction(signal, nullptr, &before);
    if (before.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
  }
  action.sa_handler = OnResizeSignal;
  sigaction(SIGWINCH, &action, nullptr);
}

// Ctrl+Z stops the viewer with the terminal given back, where a shell can take it back
// (not when the stop signal was ignored at the start).
void InstallSuspendHandler() {
  struct sigaction before {};
  sigaction(SIGTSTP, nullptr, &before);
  if (before.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = OnSuspendSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &action, nullptr);
}

// The notice for a terminal too small for the screen, in its default colours from its top
// left corner; the cursor stays after it.
void ShowSizeNotice(const std::vector<platform::Text255>& lines) {
  ClearTerminal();
  Shown.known = false;
  for (const platform::Text255& line : lines)
    Shown.out += platform::Cp437ToUtf8(line.view()) + "\r\n";
  Flush();
}

// The terminal as the viewer uses it: its modes, the keypad sending what the description
// says, no cursor.
void TakeTerminal() {
  SetModes(Terminal.viewerModes);
  Put(Description.keypadOn);
  Put(Description.cursorOff);
}

void GiveTerminalBack() {
  SetOwnLook();
  Put(Description.keypadOff);
  Put(Description.cursorOn);
  Flush();
  SetModes(Terminal.shellModes);
}

// After Ctrl+Z: the terminal back to the shell below the picture, the viewer stopped; when
// it goes on, the terminal taken again, and the size taken as changed, so that the
// picture is sent whole.
void TakeSuspend() {
  if (SuspendRequested == 0 || !Terminal.started) return;
  SuspendRequested = 0;
  const bool tooSmall = textscreen::Screen.tooSmall;
  if (!tooSmall) MoveTo(kScreenRows - 1, 0);
  GiveTerminalBack();
  if (!tooSmall) WriteAll("\n");
  struct sigaction action {};
  sigaction(SIGTSTP, nullptr, &action);
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);  // stops here until continued
  sigaction(SIGTSTP, &action, nullptr);
  TakeTerminal();
  Shown.cursorRow = Shown.cursorColumn = -1;
  Shown.look = Look{0, kColourUnknown, kColourUnknown};
  ResizeSeen = 1;  // the size may have changed meanwhile; the picture comes back whole
}

// Waits up to `milliseconds` for a signal.
void WaitForSignal(int milliseconds) {
  pollfd wait = {WakeRead, POLLIN, 0};
  if (poll(&wait, 1, milliseconds) <= 0) return;
  char drained[64];
  while (read(WakeRead, drained, sizeof drained) > 0) {
  }
}

// --- Keys ------------------------------------------------------------------------------

// Waits up to `waitMs` (-1: as long as it takes) for input or a signal and takes what the
// terminal sent; true when bytes came.
bool ReadInput(int waitMs) {
  pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {WakeRead, POLLIN, 0}};
  if (poll(waits, 2, waitMs) <= 0) return false;
  if (waits[1].revents != 0) {
    char drained[64];
    while (read(WakeRead, drained, sizeof drained) > 0) {
    }
  }
  if (waits[0].revents == 0) return false;
  char bytes[256];
  const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
  if (got > 0) {
    TakeRead(Terminal.input, std::string_view(bytes, static_cast<std::size_t>(got)));
    return true;
  }
  if (got == 0 || (errno != EINTR && errno != EAGAIN)) Terminal.inputEnded = true;
  return false;
}

// What the viewer needs before it takes the terminal: standard input and output a
// terminal, a description for TERM that can put the cursor anywhere, and at least 80 x 25
// cells. When all is there, the description stays loaded for the viewer.
TerminalFound CheckTerminal() {
  TerminalFound found;
  found.inputIsTerminal = isatty(STDIN_FILENO) != 0;
  found.outputIsTerminal = isatty(STDOUT_FILENO) != 0;
  if (!found.inputIsTerminal || !found.outputIsTerminal) {
    found.start = TerminalStart::kNoTerminal;
    return found;
  }
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    found.start = TerminalStart::kNoType;
    return found;
  }
  found.type = type;
  if (!LoadDescription(type, STDOUT_FILENO)) {
    found.start = TerminalStart::kUnknownType;
    return found;
  }
  winsize size{};
  if (Description.cursorAddress == nullptr) {
    found.start = TerminalStart::kNoCursorAddressing;
  } else if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    found.start = TerminalStart::kSizeUnknown;
  } else {
    found.width = size.ws_col;
    found.height = size.ws_row;
    if (found.width < kScreenColumns || found.height < kScreenRows)
      found.start = TerminalStart::kTooSmall;
  }
  if (found.start != TerminalStart::kStarted) FreeDescription();
  return found;
}

// --- The text screen's device ----------------------------------------------------------

TerminalFound Start() {
  TerminalFound found = CheckTerminal();
  if (found.start != TerminalStart::kStarted) return found;

  int wake[2];
  if (WakeRead < 0 && pipe2(wake, O_NONBLOCK | O_CLOEXEC) == 0) {
    WakeRead = wake[0];
    WakeWrite = wake[1];
  }
  Terminal = TerminalRecord{};
  Shown = ShownRecord{};
  if (tcgetattr(STDIN_FILENO, &Terminal.shellModes) != 0) {
    FreeDescription();
    found.start = TerminalStart::kNoTerminal;
    return found;
  }
  InstallStopHandlers();
  InstallSuspendHandler();
  // Keys one by one without echo, and no translation of line ends either way; the signal
  // keys stay, and an interrupt does not throw away output waiting for the terminal.
  termios& modes = Terminal.viewerModes;
  modes = Terminal.shellModes;
  modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  modes.c_lflag |= ISIG | NOFLSH;
  modes.c_iflag &= static_cast<tcflag_t>(~ICRNL);
  modes.c_oflag &= static_cast<tcflag_t>(~ONLCR);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;

  Terminal.started = true;
  Shown.width = found.width;
  Shown.height = found.height;
  Terminal.strings = TerminalKeyStrings();
  // The modes are set now; the keypad and cursor sequences go out with the first picture.
  TakeTerminal();
  return found;
}

void End(bool lineEnd) {
  if (!Terminal.started) return;
  const textscreen::ConsoleRecord& console = textscreen::Console;
  const textscreen::ScreenRecord& screen = textscreen::Screen;
  const int row0 = console.windowTop + console.cursorRow - 2;
  const int column0 = console.windowLeft + console.cursorColumn - 2;
  if (!screen.tooSmall) {
    SendUpdate();
    MoveTo(row0, column0);
  }
  GiveTerminalBack();
  Terminal.started = false;
  if (screen.tooSmall) {  // the picture does not fit: the notice stays, the prompt below
    if (screen.notice != nullptr) ShowSizeNotice(screen.notice(Shown.width, Shown.height));
    return;
  }
  if (lineEnd) WriteAll("\n");
}

KeyRead ReadKey(bool wait, DosKey& key) {
  Flush();  // what the last key drew, before the next is looked for
  bool readOnce = false;
  for (;;) {
    TakeSuspend();
    if (ResizeSeen != 0 && Terminal.started) return KeyRead::kResized;
    if (StopRequested != 0 || Terminal.inputEnded) {
      key = DosKey{1, {keys::kEsc, 0}};  // a signal to end is taken as ESC: the normal end
      return KeyRead::kKey;
    }
    KeyStep step = NextKey(Terminal.input, Terminal.strings, true, key);
    if (step == KeyStep::kWaitForMore) {
      if (ReadInput(kSequenceWaitMs)) continue;
      step = NextKey(Terminal.input, Terminal.strings, false, key);  // nothing more came
    }
    if (step == KeyStep::kTaken) {
      if (key.count == 0) continue;
      Terminal.keyTakenUs = NowUs();
      return KeyRead::kKey;
    }
    if (!wait && readOnce) return KeyRead::kNone;
    ReadInput(wait ? -1 : 0);
    readOnce = true;
  }
}

bool TakeResize(int& width, int& height) {
  if (ResizeSeen == 0 || !Terminal.started) return false;
  ResizeSeen = 0;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
    return false;
  Shown.width = width = size.ws_col;
  Shown.height = height = size.ws_row;
  Shown.known = false;  // what the terminal made of its cells is not known
  return true;
}

void Sleep(int milliseconds) {
  Flush();
  WaitForSignal(milliseconds);
  TakeSuspend();
}

}  // namespace

void EndLikeTheSignal() {
  const int signal = EndingSignal;
  if (signal == 0) return;
  std::fflush(nullptr);
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  std::_Exit(128 + signal);  // the default action ends the process; this is the fallback
}

void Install() {
  textscreen::InstallTextDevice(
      {Start, End, SendUpdate, ShowSizeNotice, ReadKey, TakeResize, Sleep, NowUs});
}

}  // namespace platform::terminal
