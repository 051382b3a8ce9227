// Reading back what the private cupsd printed.
#include "tests/support/printout.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "tests/support/temp_dir.h"

namespace testsupport {

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

bool QueueIdle() {
  const std::string command = "lpstat -o " + Env("CUPSD_QUEUE") + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  char buffer[256];
  const bool any = std::fgets(buffer, sizeof buffer, pipe) != nullptr;
  return ::pclose(pipe) == 0 && !any;
}

}  // namespace

bool HavePrivateCupsd() {
  return !Env("CUPSD_CAPTURE_FILE").empty() && !Env("CUPSD_QUEUE").empty();
}

std::string TakePrintout() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!QueueIdle() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::filesystem::path file = Env("CUPSD_CAPTURE_FILE");
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return {};
  std::string bytes = ReadFile(file);
  std::filesystem::remove(file, ec);
  return bytes;
}

int RunQueueTool(std::string_view tool) {
  const std::string command = "timeout 20 " + std::string(tool) + " " + Env("CUPSD_QUEUE");
  return std::system(command.c_str());
}

}  // namespace testsupport
