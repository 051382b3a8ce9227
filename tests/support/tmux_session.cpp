// Running terminal programs in private tmux servers for the tests.
#include "tests/support/tmux_session.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace testsupport {

namespace {

std::atomic<int> sessionCounter{0};

std::string Run(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int rc = ::pclose(pipe);
  if (status != nullptr) *status = rc;
  return out;
}

std::string Tmux(const TmuxSession& session) {
  return "timeout 20 tmux -f /dev/null -L " + session.socket + " ";
}

}  // namespace

std::string ShellQuote(const std::string& text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out.push_back(c);
  }
  return out + "'";
}

TmuxSession::TmuxSession(int width, int height, const std::string& shellCommand) {
  socket = "nutrobix-test-" + std::to_string(::getpid()) + "-" + std::to_string(sessionCounter++);
  // The pane stays after the command so that its last picture can be read; it is killed
  // with the server, at the latest after ten minutes.
  const std::string inner = shellCommand + "; printf EXIT=$?; sleep 600";
  int status = 0;
  Run(Tmux(*this) + "new-session -d -s t -x " + std::to_string(width) + " -y " +
          std::to_string(height) + " " + ShellQuote(inner) + " 2>&1",
      &status);
  started = status == 0;
}

TmuxSession::~TmuxSession() {
  Run(Tmux(*this) + "kill-server >/dev/null 2>&1");
}

void SendKeys(const TmuxSession& session, const std::vector<std::string>& keys) {
  std::string command = Tmux(session) + "send-keys -t t";
  for (const std::string& key : keys) command += " " + key;
  Run(command + " 2>&1");
}

void Resize(const TmuxSession& session, int width, int height) {
  Run(Tmux(session) + "resize-window -t t -x " + std::to_string(width) + " -y " +
      std::to_string(height) + " 2>&1");
}

std::vector<std::string> Capture(const TmuxSession& session, bool escapes, bool wholeRows) {
  const std::string text = Run(Tmux(session) + "capture-pane -p " + (escapes ? "-e " : "") +
                               (wholeRows ? "-N " : "") + "-t t 2>/dev/null");
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string row = text.substr(start, end - start);
    while (!wholeRows && !row.empty() && row.back() == ' ') row.pop_back();
    rows.push_back(row);
    start = end + 1;
  }
  return rows;
}

std::string PaneState(const TmuxSession& session, const std::string& format) {
  std::string out =
      Run(Tmux(session) + "display-message -p -t t " + ShellQuote(format) + " 2>/dev/null");
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

std::vector<std::string> WaitForScreen(
    const TmuxSession& session, const std::function<bool(const std::vector<std::string>&)>& ready,
    std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::vector<std::string> rows = Capture(session);
  while (!ready(rows) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    rows = Capture(session);
  }
  return rows;
}

std::vector<std::string> WaitForRow(const TmuxSession& session, const std::string& row,
                                    std::chrono::milliseconds timeout) {
  return WaitForScreen(
      session,
      [&](const std::vector<std::string>& rows) {
        return std::find(rows.begin(), rows.end(), row) != rows.end();
      },
      timeout);
}

std::vector<std::string> WaitForRowAt(const TmuxSession& session, std::size_t index,
                                      const std::string& row, std::chrono::milliseconds timeout) {
  return WaitForScreen(
      session,
      [&](const std::vector<std::string>& rows) {
        return rows.size() > index && rows[index] == row;
      },
      timeout);
}

}  // namespace testsupport
