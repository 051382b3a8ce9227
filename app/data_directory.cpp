// Choosing, seeding and entering the data directory.
#include "app/data_directory.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "platform/shipped_data.h"
#include "platform/text.h"
#include "platform/write_fully.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// The notice of source, licence and changes that the food data's licence asks to pass on;
// the credits panel points to it.
constexpr const char* kNotice = "QUELLEN.md";

constexpr std::array<const char*, 3> kRequiredFiles = {"PRONAMEN.DAT", "PROWERTE.DAT",
                                                       "VITAINFO.DAT"};

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// A file of `dir` under `name` or under another case of it, as the program matches names.
// The directory's own path is used as it stands (it may hold characters CP437 lacks).
bool HasFile(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  if (fs::exists(dir / name, ec)) return true;
  const std::string folded = platform::FoldFileName(name);
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
    if (platform::FoldFileName(platform::Utf8ToCp437(e.path().filename().string())) == folded)
      return true;
  return false;
}

std::string Shown(const fs::path& p) {
  return "\"" + p.string() + "\"";
}

// The shipped files are small; a larger one is no shipped file.
constexpr std::uintmax_t kLargestShippedFile = 64 * 1024 * 1024;

// Seeding temporaries are "NAME.<process id>-<random part>.neu~": programs that seed one
// folder at once each write their own, and a stale one names the program that left it.
constexpr std::string_view kTemporaryEnd = ".neu~";

fs::path OwnTemporary(const fs::path& dir, const std::string& name, std::random_device& random) {
  char part[32];
  std::snprintf(part, sizeof part, ".%ld-%08x", static_cast<long>(::getpid()),
                static_cast<unsigned>(random()));
  return dir / (name + part + std::string(kTemporaryEnd));
}

// The process id in a seeding temporary of `name`, or 0 when `file` is none.
long TemporaryWriter(std::string_view file, std::string_view name) {
  if (file.size() < name.size() + kTemporaryEnd.size() || !file.starts_with(name) ||
      !file.ends_with(kTemporaryEnd))
    return 0;
  const std::string_view middle =  // ".<process id>-<8 hex digits>"
      file.substr(name.size(), file.size() - name.size() - kTemporaryEnd.size());
  if (middle.size() < 11 || middle.front() != '.') return 0;
  const char* const end = middle.data() + middle.size();
  long pid = 0;
  const auto [dash, ec] = std::from_chars(middle.data() + 1, end, pid);
  if (ec != std::errc() || pid <= 0 || end - dash != 9 || *dash != '-') return 0;
  return std::all_of(dash + 1, end,
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })
             ? pid
             : 0;
}

// Removes the seeding temporaries of `names` whose program is gone (killed while it
// seeded). One of a live program stays: it is about to link it.
void RemoveStaleTemporaries(const fs::path& dir, const std::vector<std::string>& names) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
    const std::string file = e.path().filename().string();
    for (const std::string& name : names) {
      const long pid = TemporaryWriter(file, name);
      if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
        std::error_code ignored;
        fs::remove(e.path(), ignored);
      }
    }
  }
}

// Writes `bytes` to a new file at `path` (never through a link or over a file) and forces
// it to disk; the errno of the failed step, or 0. A file it made and could not finish is
// removed.
int WriteNewFile(const fs::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int failure = 0;
  if (!platform::WriteFully(fd, bytes) || ::fsync(fd) != 0) failure = errno != 0 ? errno : EIO;
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure != 0) ::unlink(path.c_str());
  return failure;
}

// Puts `bytes` at `dir/name` unless a file is there: written to a temporary of this
// program's own, then linked under the name. link() never replaces a name, so a file the
// user or another starting program made meanwhile wins (that is success), and the name
// appears only with the whole file behind it.
bool CopyIfAbsent(const std::string& bytes, const fs::path& dir, const std::string& name,
                  std::random_device& random, std::string& error) {
  const fs::path target = dir / name;
  int failure = 0;
  for (int attempt = 0; attempt < 4; ++attempt) {
    const fs::path temporary = OwnTemporary(dir, name, random);
    failure = WriteNewFile(temporary, bytes);
    if (failure == EEXIST) continue;  // another program's temporary: another name
    if (failure != 0) break;
    failure = ::link(temporary.c_str(), target.c_str()) == 0 ? 0 : errno;
    ::unlink(temporary.c_str());
    if (failure == 0 || failure == EEXIST) return true;
    // ENOENT: another program took the temporary for stale and removed it; write it again.
    if (failure != ENOENT) break;
  }
  error = "Die Datei " + Shown(target) + " kann nicht angelegt werden: " + std::strerror(failure);
  return false;
}

// Why a home directory is of no use as the base of the data folder, or empty when it is.
// The free desktop's base directory rules take only absolute paths: an empty or relative
// HOME would put the folder wherever the program happens to start.
std::string HomeProblem(const std::optional<std::string>& home) {
  if (!home) return "HOME ist nicht gesetzt";
  if (home->empty()) return "HOME ist leer";
  if (fs::path(*home).is_relative()) return "HOME (" + Shown(*home) + ") ist kein absoluter Pfad";
  return {};
}

ChosenDirectory Chosen(const fs::path& path, bool seed) {
  ChosenDirectory chosen;
  chosen.path = path;
  chosen.seed = seed;
  return chosen;
}

}  // namespace

DataDirectoryPlaces PlacesFromEnvironment(const std::string& option) {
  DataDirectoryPlaces places;
  places.option = option;
  places.variable = EnvOrEmpty("NUTROBIX_DATA_DIR");
  places.xdgDataHome = EnvOrEmpty("XDG_DATA_HOME");
  if (const char* home = std::getenv("HOME"); home != nullptr) places.home = home;
  std::error_code ec;
  places.current = fs::current_path(ec);
  places.shipped = platform::ShippedDataDirectory();
  return places;
}

bool HoldsDataFiles(const fs::path& dir) {
  for (const char* name : kRequiredFiles)
    if (!HasFile(dir, name)) return false;
  return true;
}

ChosenDirectory ChooseDataDirectory(const DataDirectoryPlaces& places) {
  if (!places.option.empty()) return Chosen(fs::absolute(places.option), true);
  if (!places.variable.empty()) return Chosen(fs::absolute(places.variable), true);
  if (!places.current.empty() && HoldsDataFiles(places.current))
    return Chosen(places.current, false);
  // The free desktop's base directory rules ignore a relative $XDG_DATA_HOME.
  const fs::path xdg = places.xdgDataHome;
  if (!xdg.empty() && xdg.is_absolute()) return Chosen(xdg / "nutrobix", true);
  if (const std::string home = HomeProblem(places.home); !home.empty()) {
    const std::string xdgProblem =
        xdg.empty() ? "XDG_DATA_HOME ist nicht gesetzt"
                    : "XDG_DATA_HOME (" + Shown(xdg) + ") ist kein absoluter Pfad";
    ChosenDirectory none;
    none.error = "Der Datenordner lässt sich nicht bestimmen: " + home + ", " + xdgProblem +
                 ". Setzen Sie HOME, oder nennen Sie den Ordner mit --data-dir ORDNER "
                 "(oder NUTROBIX_DATA_DIR).";
    return none;
  }
  return Chosen(fs::path(*places.home) / ".local" / "share" / "nutrobix", true);
}

bool SeedDataDirectory(const fs::path& dir, const fs::path& shipped, std::string& error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir, ec)) {
    error = "Der Datenordner " + Shown(dir) + " kann nicht angelegt werden" +
            (ec ? ": " + ec.message() : std::string("."));
    return false;
  }
  if (shipped.empty() || !fs::is_directory(shipped, ec)) return true;  // nothing to copy
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::directory_iterator(shipped, ec))
    if (e.is_regular_file(ec) && (e.path().extension() == ".DAT" || e.path().filename() == kNotice))
      files.push_back(e.path());
  std::vector<std::string> names;
  for (const fs::path& from : files) names.push_back(from.filename().string());
  RemoveStaleTemporaries(dir, names);
  std::random_device random;
  bool linked = false;
  for (const fs::path& from : files) {
    const std::string name = from.filename().string();
    if (HasFile(dir, name)) continue;
    std::string bytes;
    if (platform::ReadRegularFile(from, kLargestShippedFile, bytes) !=
        platform::ReadRefusal::kNone) {
      error = "Die mitgelieferte Datei " + Shown(from) + " kann nicht gelesen werden.";
      return false;
    }
    if (!CopyIfAbsent(bytes, dir, name, random, error)) return false;
    linked = true;
  }
  // The new names reach the disk with the files behind them.
  if (linked) {
    if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
  }
  return true;
}

bool EnterDataDirectory(const DataDirectoryPlaces& places, std::string& error) {
  const ChosenDirectory chosen = ChooseDataDirectory(places);
  if (!chosen.error.empty()) {
    error = chosen.error;
    return false;
  }
  if (chosen.seed && !SeedDataDirectory(chosen.path, places.shipped, error)) return false;
  std::error_code ec;
  fs::current_path(chosen.path, ec);
  if (ec) {
    error = "In den Datenordner " + Shown(chosen.path) +
            " kann nicht gewechselt werden: " + ec.message();
    return false;
  }
  return true;
}

}  // namespace app
