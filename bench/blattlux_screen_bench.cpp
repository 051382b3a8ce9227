// Blattlux side by side with less on the same 60 000-byte report in an 80 x 25 pseudo
// terminal: the time from the start to the first page shown, and the bytes written to
// the terminal for one PAGE down (Blattlux's 23 single-line steps against less's page).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kPageDown = "\x1b[6~";  // xterm's PAGE down

// 1000 lines of 58 characters with CR LF: 60 000 bytes, in a report's shape.
struct ReportDir {
  fs::path dir;
  fs::path file;
  ReportDir() {
    std::string tmpl = (fs::temp_directory_path() / "blattlux-bench-XXXXXX").string();
    dir = ::mkdtemp(tmpl.data());
    file = dir / "BERICHT.MEN";
    std::ofstream out(file, std::ios::binary);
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

// One program in a pseudo terminal of 80 x 25.
struct PtyChild {
  pid_t pid = -1;
  int master = -1;
  std::string output;

  PtyChild(const std::vector<std::string>& argv, const fs::path& cwd) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
      if (chdir(cwd.c_str()) != 0) _exit(127);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      const std::string home = "HOME=" + cwd.string();
      const char* env[] = {
          "TERM=xterm-256color", "LANG=C.UTF-8",       "LC_ALL=C.UTF-8", "LESSHISTFILE=-",
          home.c_str(),          "PATH=/usr/bin:/bin", nullptr};
      execve(args[0], args.data(), const_cast<char* const*>(env));
      _exit(127);
    }
  }
  ~PtyChild() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (master >= 0) close(master);
  }

  // Reads what arrives within `ms`; false when nothing came.
  bool ReadFor(int ms) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return false;
    char buffer[65536];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) return false;
    output.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  // Reads until `marker` has arrived after `from`; false after 10 s.
  bool ReadUntil(const std::string& marker, std::size_t from) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (output.find(marker, from) == std::string::npos) {
      if (Clock::now() > deadline) return false;
      ReadFor(100);
    }
    return true;
  }
  // Reads until the program has been quiet for `ms`.
  void Drain(int ms) {
    while (ReadFor(ms)) {
    }
  }
  void Send(const std::string& keys) const {
    if (write(master, keys.data(), keys.size()) < 0) std::perror("write");
  }
};

struct Program {
  std::string name;
  std::vector<std::string> argv;
  int lastLineOfSecondPage;  // 23 steps for Blattlux, a page of 24 lines for less
  std::string quit;
};

std::map<std::string, double> firstPageSeconds;
std::map<std::string, double> pageDownBytes;

fs::path BlattluxPath() {
  return fs::read_symlink("/proc/self/exe").parent_path() / "blattlux";
}

void BM_Viewer(benchmark::State& state, Program program) {
  ReportDir report;
  double bytes = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    PtyChild child(program.argv, report.dir);
    if (!child.ReadUntil(Marker(23), 0)) {
      state.SkipWithError("the first page did not appear");
      return;
    }
    const auto shown = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    child.Drain(150);
    const std::size_t before = child.output.size();
    child.Send(kPageDown);
    if (!child.ReadUntil(Marker(program.lastLineOfSecondPage), before)) {
      state.SkipWithError("PAGE down did not show the next page");
      return;
    }
    child.Drain(300);
    bytes = static_cast<double>(child.output.size() - before);
    child.Send(program.quit);
    child.Drain(300);
  }
  state.counters["page_down_bytes"] = bytes;
  firstPageSeconds[program.name] = 0;  // filled from the run's report below
  pageDownBytes[program.name] = bytes;
}

// Keeps the mean first-page time of every run for the ratios printed at the end.
struct RatioReporter : benchmark::ConsoleReporter {
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      const std::string name = run.benchmark_name();
      const std::string program = name.find("less") != std::string::npos ? "less" : "blattlux";
      firstPageSeconds[program] = run.real_accumulated_time / static_cast<double>(run.iterations);
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const Program blattlux{"blattlux", {BlattluxPath().string(), "BERICHT.MEN"}, 46, "\x1b"};
  const Program less{"less", {"/usr/bin/less", "BERICHT.MEN"}, 48, "q"};
  benchmark::RegisterBenchmark("FirstPageAndPageDown/blattlux", BM_Viewer, blattlux)
      ->UseManualTime()
      ->Iterations(5)
      ->Unit(benchmark::kMillisecond);
  if (fs::exists(less.argv[0])) {
    benchmark::RegisterBenchmark("FirstPageAndPageDown/less", BM_Viewer, less)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (firstPageSeconds.count("less") && firstPageSeconds["less"] > 0 && pageDownBytes["less"] > 0) {
    std::printf("first page, blattlux / less: %.2f (%.1f ms / %.1f ms)\n",
                firstPageSeconds["blattlux"] / firstPageSeconds["less"],
                firstPageSeconds["blattlux"] * 1e3, firstPageSeconds["less"] * 1e3);
    std::printf("PAGE down bytes, blattlux / less: %.2f (%.0f / %.0f)\n",
                pageDownBytes["blattlux"] / pageDownBytes["less"], pageDownBytes["blattlux"],
                pageDownBytes["less"]);
  } else {
    std::printf("less not measured: no ratios\n");
  }
  return 0;
}
