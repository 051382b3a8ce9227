// Blattlux side by side with less on the same report of 1000 lines (60 000 bytes) in an
// 80 x 25 pseudo terminal, the runs of the two taking turns. For the first page, PAGE down,
// one line down and END it prints what reached the terminal (bytes), the write() calls and
// the CPU time the step took, for the first page the time from the start until its last
// line arrived, and for the key that ends the program (ESC, less's q) the time until the
// process has ended; and the time of a start that ends at once (Blattlux on a standard
// input that is no terminal, which it refuses; less printing its version).
//
// Output lines are "figure program value" for bench/viewer_bench.sh.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// 1000 lines of 58 characters with CR LF, in a report's shape.
struct ReportDir {
  fs::path dir;
  ReportDir() {
    std::string tmpl = (fs::temp_directory_path() / "viewer-bench-XXXXXX").string();
    dir = ::mkdtemp(tmpl.data());
    std::ofstream out(dir / "BERICHT.MEN", std::ios::binary);
    for (int i = 1; i <= 1000; ++i) {
      char line[64];
      std::snprintf(line, sizeof line,
                    "Zeile %04d  Vitamin B12       0.00 mg     1.23 mg   45.60 %%", i);
      std::string text(line);
      text.resize(58, ' ');
      out << text << "\r\n";
    }
  }
  ~ReportDir() { fs::remove_all(dir); }
};

std::string Marker(int line) {
  char text[16];
  std::snprintf(text, sizeof text, "Zeile %04d", line);
  return text;
}

const char* const kEnvironment[] = {"TERM=xterm-256color", "LANG=C.UTF-8",       "LC_ALL=C.UTF-8",
                                    "LESSHISTFILE=-",      "PATH=/usr/bin:/bin", nullptr};

void Exec(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execve(args[0], args.data(), const_cast<char* const*>(kEnvironment));
  _exit(127);
}

// What the kernel counts for a process: write() calls and CPU nanoseconds.
struct Counts {
  long writes = 0;
  long long cpu_ns = 0;
};

Counts CountsOf(pid_t pid) {
  Counts c;
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  long value = 0;
  while (io >> key >> value)
    if (key == "syscw:") c.writes = value;
  std::ifstream sched("/proc/" + std::to_string(pid) + "/schedstat");
  sched >> c.cpu_ns;
  return c;
}

// One program in a pseudo terminal of 80 x 25.
struct PtyChild {
  pid_t pid = -1;
  int master = -1;
  std::string output;

  PtyChild(const std::vector<std::string>& argv, const fs::path& cwd) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    std::fflush(stdout);  // or the child would write the lines printed so far once more
    pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
      if (chdir(cwd.c_str()) != 0) _exit(127);
      Exec(argv);
    }
  }
  ~PtyChild() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (master >= 0) close(master);
  }
  bool ReadFor(int ms) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return false;
    char buffer[65536];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) return false;
    output.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  bool ReadUntil(const std::string& marker, std::size_t from) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (output.find(marker, from) == std::string::npos) {
      if (Clock::now() > deadline) return false;
      ReadFor(100);
    }
    return true;
  }
  void Drain(int ms) {
    while (ReadFor(ms)) {
    }
  }
  void Send(const std::string& keys) const {
    if (write(master, keys.data(), keys.size()) < 0) std::perror("write");
  }
  // Waits up to 10 s for the process to end, taking what it writes meanwhile; true when it
  // ended.
  bool WaitForEnd() {
    const int process = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (process < 0) return false;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    bool ended = false;
    while (!ended && Clock::now() < deadline) {
      pollfd p[2] = {{master, POLLIN, 0}, {process, POLLIN, 0}};
      if (poll(p, 2, 100) <= 0) continue;
      if (p[0].revents & POLLIN) ReadFor(0);
      ended = (p[1].revents & POLLIN) != 0;
    }
    close(process);
    if (ended) {
      waitpid(pid, nullptr, 0);
      pid = -1;
    }
    return ended;
  }
};

struct Program {
  std::string name;
  std::vector<std::string> argv;
  int lastLineOfFirstPage;
  int lastLineAfterPageDown;
  int lastLineAfterLineDown;
  std::string end;        // the key that shows the end of the report
  std::string endMarker;  // what that shows last (empty: whatever it writes)
  std::string quit;
  std::vector<std::string> exitAtOnce;  // a start that ends at once
  bool exitAtOnceWithoutTerminal;       // ... given a standard input that is no terminal
};

void Print(const char* figure, const Program& p, double value) {
  std::printf("%s %s %.3f\n", figure, p.name.c_str(), value);
}

// Sends `keys`, waits for `marker` and the quiet after it, and prints what the step cost.
bool Step(PtyChild& child, const Program& p, const char* figure, const std::string& keys,
          const std::string& marker) {
  const std::size_t before = child.output.size();
  const Counts start = CountsOf(child.pid);
  child.Send(keys);
  if (!child.ReadUntil(marker, before)) {
    std::fprintf(stderr, "viewer_bench: %s %s did not show %s\n", p.name.c_str(), figure,
                 marker.c_str());
    return false;
  }
  child.Drain(200);
  const Counts end = CountsOf(child.pid);
  const std::string f = figure;
  Print((f + "_bytes").c_str(), p, static_cast<double>(child.output.size() - before));
  Print((f + "_writes").c_str(), p, static_cast<double>(end.writes - start.writes));
  Print((f + "_cpu_us").c_str(), p, static_cast<double>(end.cpu_ns - start.cpu_ns) / 1e3);
  return true;
}

bool Browse(const Program& p, const fs::path& dir) {
  const auto start = Clock::now();
  PtyChild child(p.argv, dir);
  if (!child.ReadUntil(Marker(p.lastLineOfFirstPage), 0)) {
    std::fprintf(stderr, "viewer_bench: %s showed no first page\n", p.name.c_str());
    return false;
  }
  Print("first_page_ms", p,
        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  child.Drain(200);
  const Counts first = CountsOf(child.pid);
  Print("first_page_bytes", p, static_cast<double>(child.output.size()));
  Print("first_page_writes", p, static_cast<double>(first.writes));
  Print("first_page_cpu_us", p, static_cast<double>(first.cpu_ns) / 1e3);
  const bool ok = Step(child, p, "page_down", "\x1b[6~", Marker(p.lastLineAfterPageDown)) &&
                  Step(child, p, "line_down", "\x1bOB", Marker(p.lastLineAfterLineDown)) &&
                  Step(child, p, "end", p.end, p.endMarker);
  if (!ok) return false;
  const auto quit = Clock::now();
  child.Send(p.quit);
  if (!child.WaitForEnd()) {
    std::fprintf(stderr, "viewer_bench: %s did not end on its key\n", p.name.c_str());
    return false;
  }
  Print("quit_key_ms", p, std::chrono::duration<double, std::milli>(Clock::now() - quit).count());
  return true;
}

bool ExitAtOnce(const Program& p) {
  std::fflush(stdout);
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (p.exitAtOnceWithoutTerminal) std::freopen("/dev/null", "r", stdin);
    std::freopen("/dev/null", "w", stdout);
    Exec(p.exitAtOnce);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Print("exit_at_once_ms", p,
        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  Print("exit_at_once_cpu_us", p,
        static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec));
  return WIFEXITED(status);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 7;
  const std::string blattlux =
      (fs::read_symlink("/proc/self/exe").parent_path() / "blattlux").string();
  const Program programs[] = {
      // Blattlux's END shows the page that begins at the end of the text: an empty one.
      {"blattlux",
       {blattlux, "BERICHT.MEN"},
       23,
       46,
       47,
       "\x1bOF",
       "",
       "\x1b",
       {blattlux, "BERICHT.MEN"},
       true},
      {"less",
       {"/usr/bin/less", "BERICHT.MEN"},
       24,
       48,
       49,
       "G",
       Marker(1000),
       "q",
       {"/usr/bin/less", "-V"},
       false},
  };
  ReportDir report;
  bool ok = true;
  for (int run = 0; run < runs && ok; ++run)
    for (const Program& p : programs) ok = ok && Browse(p, report.dir);
  for (int run = 0; run < 3 * runs && ok; ++run)
    for (const Program& p : programs) ok = ok && ExitAtOnce(p);
  return ok ? 0 : 1;
}
