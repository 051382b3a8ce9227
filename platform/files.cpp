// DOS-style file services over POSIX file descriptors: names, record files, and the steps
// that change a file, which every file service takes through the fault plan. Text files
// are read in text_files.cpp, files replaced in replace_files.cpp, output files written in
// output_file.cpp.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <system_error>
#include <vector>

#include "platform/file_faults.h"
#include "platform/file_steps.h"
#include "platform/text.h"
#include "platform/write_fully.h"

namespace platform {

namespace faults {

FaultPlan Faults;

void Plan(int failAt, int killAt, int failErrno) {
  Faults = FaultPlan{};
  Faults.failAt = failAt;
  Faults.killAt = killAt;
  Faults.failErrno = failErrno;
  Faults.active = true;
}

}  // namespace faults

namespace fs = std::filesystem;

namespace {

// Every step that changes a file passes here: false, with errno set, when the fault plan
// makes this step fail; the process ends when the plan kills before it.
bool StepAllowed(faults::Step step) {
  faults::FaultPlan& f = faults::Faults;
  if (!f.active) return true;
  ++f.stepsTaken;
  f.steps.push_back(step);
  if (f.stepsTaken == f.killAt) ::_exit(faults::kKilledExit);
  if (f.stepsTaken != f.failAt) return true;
  errno = f.failErrno != 0 ? f.failErrno : (step == faults::Step::kWrite ? ENOSPC : EIO);
  return false;
}

// Called once a step's system call has run: holds the process where the plan says. The
// step's errno is kept for its caller.
void StepDone() {
  faults::FaultPlan& f = faults::Faults;
  if (!f.active || f.stepsTaken != f.pauseAfter || !f.pause) return;
  const int saved = errno;
  f.pause();
  errno = saved;
}

// The result of a step's system call, after StepDone.
template <typename T>
T Done(T result) {
  StepDone();
  return result;
}

}  // namespace

namespace file_steps {

int SysCreate(const char* path, int flags, mode_t mode) {
  return StepAllowed(faults::Step::kCreate) ? Done(::open(path, flags, mode)) : -1;
}

ssize_t SysWrite(int fd, const void* bytes, std::size_t n, off_t offset = -1) {
  if (!StepAllowed(faults::Step::kWrite)) return -1;
  return Done(offset < 0 ? ::write(fd, bytes, n) : ::pwrite(fd, bytes, n, offset));
}

int SysFsync(int fd) {
  return StepAllowed(faults::Step::kFlush) ? Done(::fsync(fd)) : -1;
}

// The descriptor is closed even when the step fails, so that a failure leaks nothing.
int SysClose(int fd) {
  const bool allowed = StepAllowed(faults::Step::kClose);
  const int rc = ::close(fd);
  return allowed ? Done(rc) : -1;
}

int SysRename(const char* from, const char* to) {
  return StepAllowed(faults::Step::kRename) ? Done(::rename(from, to)) : -1;
}

int SysUnlink(const char* path) {
  return StepAllowed(faults::Step::kRemove) ? Done(::unlink(path)) : -1;
}

int SysTruncate(int fd, off_t bytes) {
  return StepAllowed(faults::Step::kCutBack) ? Done(::ftruncate(fd, bytes)) : -1;
}

// Writes all of `bytes`, each step through the fault plan; false on any failure.
bool WriteAll(int fd, std::string_view bytes, off_t offset) {
  return WriteFully(fd, bytes, offset, SysWrite);
}

// A file the user may change: writable for this process and with a write bit set, so that
// root, whom the mode does not stop, still leaves a read-only file alone.
bool MayChange(const fs::path& path, const struct stat& st) {
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(path.c_str(), W_OK) == 0;
}

void SyncDirectory(const fs::path& dir) {
  const fs::path d = dir.empty() ? fs::path(".") : dir;
  if (const int dfd = ::open(d.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    SysFsync(dfd);
    ::close(dfd);
  }
}

fs::path Suffixed(const fs::path& path, const char* suffix) {
  fs::path p = path;
  p += suffix;
  return p;
}

fs::path ParentOf(const fs::path& p) {
  return p.has_parent_path() ? p.parent_path() : fs::path(".");
}

int ErrnoToIo(int err, int fallback) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return kIoFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return kIoAccessDenied;
    case ENAMETOOLONG:
    case EINVAL:
      return kIoInvalidName;
    default:
      return fallback;
  }
}

}  // namespace file_steps

using namespace file_steps;

namespace {

// Strict UTF-8 to CP437 for names read from the disk: a name with any character CP437
// lacks cannot be the spelling of a CP437 name.
bool StrictUtf8ToCp437(std::string_view utf8, std::string& out) {
  out = Utf8ToCp437(utf8);
  return Cp437ToUtf8(out) == utf8;
}

fs::path FromCp437(std::string_view cp437) {
  return fs::path(Cp437ToUtf8(cp437));
}

bool IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// The loose match of `leaf` among the entries of `dir`.
fs::path FindLoose(const fs::path& dir, std::string_view cp437Leaf) {
  std::error_code ec;
  const std::string wanted = FoldFileName(cp437Leaf);
  std::vector<fs::path> matches;
  for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string cp;
    const std::string leaf = it->path().filename().string();
    if (StrictUtf8ToCp437(leaf, cp) && FoldFileName(cp) == wanted)
      matches.push_back(dir.empty() ? fs::path(leaf) : dir / leaf);
  }
  if (matches.empty()) return {};
  std::sort(matches.begin(), matches.end());
  return matches.front();
}

}  // namespace

std::string FoldFileName(std::string_view cp437Name) {
  std::string out(cp437Name);
  for (char& c : out) c = UpperCp437(c);
  return out;
}

fs::path FindExisting(std::string_view cp437Name) {
  return FindExistingIn(fs::path(), cp437Name);
}

fs::path FindExistingIn(const fs::path& dir, std::string_view cp437Name) {
  if (cp437Name.empty() || cp437Name.find('\0') != std::string_view::npos) return {};
  const fs::path exact = dir / FromCp437(cp437Name);
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact;
  const std::size_t slash = cp437Name.rfind('/');
  const std::string_view leaf =
      slash == std::string_view::npos ? cp437Name : cp437Name.substr(slash + 1);
  if (leaf.empty()) return {};
  const fs::path part =
      slash == std::string_view::npos ? dir : dir / FromCp437(cp437Name.substr(0, slash + 1));
  return FindLoose(part, leaf);
}

fs::path PathForCreate(std::string_view cp437Name) {
  if (!IsPlainName(cp437Name)) return {};
  const fs::path exact = FromCp437(cp437Name);
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact;
  fs::path loose = FindLoose(fs::path(), cp437Name);
  return loose.empty() ? exact : loose;
}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd(other.fd), recordSize(other.recordSize), held(std::move(other.held)) {
  other.fd = -1;
  other.held.reset();
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    if (fd >= 0) ::close(fd);
    fd = other.fd;
    recordSize = other.recordSize;
    held = std::move(other.held);
    other.fd = -1;
    other.held.reset();
  }
  return *this;
}

RecordFile::~RecordFile() {
  if (fd >= 0) ::close(fd);
}

int OpenRecordFile(RecordFile& file, std::string_view cp437Name, std::size_t recordSize,
                   OpenMode mode) {
  CloseRecordFile(file);
  const fs::path path = FindExisting(cp437Name);
  if (path.empty()) return kIoFileNotFound;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return ErrnoToIo(errno, kIoFileNotFound);
  if (!S_ISREG(st.st_mode)) return kIoAccessDenied;  // DOS opens no directories or devices
  if (mode == OpenMode::kReadWrite && !MayChange(path, st)) return kIoAccessDenied;
  // O_NONBLOCK: a FIFO put in the file's place since the test is not waited on, and the
  // descriptor is tested again (O_NONBLOCK changes nothing for a regular file).
  const int fd = ::open(path.c_str(), (mode == OpenMode::kRead ? O_RDONLY : O_RDWR) | O_NONBLOCK |
                                          O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return ErrnoToIo(errno, kIoAccessDenied);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return kIoAccessDenied;
  }
  file.fd = fd;
  file.recordSize = recordSize;
  return kIoOk;
}

int CreateRecordFile(RecordFile& file, std::string_view cp437Name, std::size_t recordSize) {
  CloseRecordFile(file);
  const fs::path path = PathForCreate(cp437Name);
  if (path.empty()) return kIoInvalidName;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return ErrnoToIo(errno, kIoAccessDenied);
  file.fd = fd;
  file.recordSize = recordSize;
  return kIoOk;
}

int ReadRecord(const RecordFile& file, std::int64_t index, void* buffer) {
  if (file.fd < 0) return kIoNotOpen;
  if (index < 0 || file.recordSize == 0) return kIoReadFault;
  if (file.held) {
    const auto at = static_cast<std::uint64_t>(index) * file.recordSize;
    if (at + file.recordSize > file.held->size()) return kIoReadFault;
    std::copy_n(file.held->data() + at, file.recordSize, static_cast<char*>(buffer));
    return kIoOk;
  }
  // Read into a scratch buffer first so that a short record never half-fills the caller's.
  // Food records are small: they use the stack, large blocks the heap.
  std::array<char, 256> small;
  std::vector<char> large;
  char* scratch = small.data();
  if (file.recordSize > small.size()) {
    large.resize(file.recordSize);
    scratch = large.data();
  }
  std::size_t got = 0;
  const auto offset = static_cast<off_t>(index) * static_cast<off_t>(file.recordSize);
  while (got < file.recordSize) {
    const ssize_t n =
        ::pread(file.fd, scratch + got, file.recordSize - got, offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return kIoReadFault;
    got += static_cast<std::size_t>(n);
  }
  std::copy(scratch, scratch + file.recordSize, static_cast<char*>(buffer));
  return kIoOk;
}

int HoldInMemory(RecordFile& file) {
  if (file.fd < 0) return kIoNotOpen;
  const std::int64_t size = FileBytes(file);
  if (size < 0) return kIoReadFault;
  if (size > kLargestHeldFile) return kIoOk;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n =
        ::pread(file.fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return kIoReadFault;
    if (n == 0) break;  // cut short since its size was read
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  file.held = std::move(bytes);
  return kIoOk;
}

int WriteRecord(RecordFile& file, std::int64_t index, const void* buffer) {
  if (file.fd < 0) return kIoNotOpen;
  file.held.reset();
  if (index < 0 || file.recordSize == 0) return kIoWriteFault;
  const auto offset = static_cast<off_t>(index) * static_cast<off_t>(file.recordSize);
  return WriteAll(file.fd, std::string_view(static_cast<const char*>(buffer), file.recordSize),
                  offset)
             ? kIoOk
             : kIoWriteFault;
}

std::int64_t RecordCount(const RecordFile& file) {
  if (file.fd < 0 || file.recordSize == 0) return -1;
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size) / static_cast<std::int64_t>(file.recordSize);
}

std::int64_t FileBytes(const RecordFile& file) {
  struct stat st {};
  if (file.fd < 0 || ::fstat(file.fd, &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

int CutBack(RecordFile& file, std::int64_t bytes) {
  if (file.fd < 0) return kIoNotOpen;
  file.held.reset();
  if (FileBytes(file) <= bytes) return kIoOk;
  return SysTruncate(file.fd, static_cast<off_t>(bytes)) == 0 ? kIoOk : kIoWriteFault;
}

int FlushRecordFile(RecordFile& file) {
  if (file.fd < 0) return kIoNotOpen;
  return SysFsync(file.fd) == 0 ? kIoOk : kIoWriteFault;
}

int CloseRecordFile(RecordFile& file) {
  file.held.reset();
  if (file.fd < 0) return kIoOk;
  const int rc = SysClose(file.fd);
  file.fd = -1;
  return rc == 0 ? kIoOk : kIoWriteFault;
}

FileIdentity IdentityOf(const fs::path& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

FileIdentity IdentityOf(const RecordFile& file) {
  struct stat st {};
  if (file.fd < 0 || ::fstat(file.fd, &st) != 0) return {};
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

void TreatFileSizeLimitAsWriteFault() {
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace platform
