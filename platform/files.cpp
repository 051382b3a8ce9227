// DOS-style file services over POSIX file descriptors.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>
#include <vector>

#include "platform/text.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Strict UTF-8 to CP437 for names read from the disk: a name with any character CP437
// lacks cannot be the spelling of a CP437 name.
bool StrictUtf8ToCp437(std::string_view utf8, std::string& out) {
  out = Utf8ToCp437(utf8);
  return Cp437ToUtf8(out) == utf8;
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
  for (char& c : out) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z')
      c = static_cast<char>(b - 32);
    else if (b == 132)  // ä
      c = static_cast<char>(142);
    else if (b == 148)  // ö
      c = static_cast<char>(153);
    else if (b == 129)  // ü
      c = static_cast<char>(154);
  }
  return out;
}

fs::path FindExisting(std::string_view cp437Name) {
  if (cp437Name.empty() || cp437Name.find('\0') != std::string_view::npos) return {};
  const fs::path exact = FromCp437(cp437Name);
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact;
  const std::size_t slash = cp437Name.rfind('/');
  const std::string_view leaf =
      slash == std::string_view::npos ? cp437Name : cp437Name.substr(slash + 1);
  if (leaf.empty()) return {};
  const fs::path dir =
      slash == std::string_view::npos ? fs::path() : FromCp437(cp437Name.substr(0, slash + 1));
  return FindLoose(dir, leaf);
}

fs::path PathForCreate(std::string_view cp437Name) {
  if (!IsPlainName(cp437Name)) return {};
  const fs::path exact = FromCp437(cp437Name);
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact;
  fs::path loose = FindLoose(fs::path(), cp437Name);
  return loose.empty() ? exact : loose;
}

RecordFile::RecordFile(RecordFile&& other) noexcept : fd(other.fd), recordSize(other.recordSize) {
  other.fd = -1;
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    if (fd >= 0) ::close(fd);
    fd = other.fd;
    recordSize = other.recordSize;
    other.fd = -1;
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
  const int fd = ::open(path.c_str(), (mode == OpenMode::kRead ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) return ErrnoToIo(errno, kIoAccessDenied);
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

int WriteRecord(RecordFile& file, std::int64_t index, const void* buffer) {
  if (file.fd < 0) return kIoNotOpen;
  if (index < 0 || file.recordSize == 0) return kIoWriteFault;
  const auto* bytes = static_cast<const char*>(buffer);
  std::size_t done = 0;
  const auto offset = static_cast<off_t>(index) * static_cast<off_t>(file.recordSize);
  while (done < file.recordSize) {
    const ssize_t n =
        ::pwrite(file.fd, bytes + done, file.recordSize - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return kIoWriteFault;
    done += static_cast<std::size_t>(n);
  }
  return kIoOk;
}

std::int64_t RecordCount(const RecordFile& file) {
  if (file.fd < 0 || file.recordSize == 0) return -1;
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size) / static_cast<std::int64_t>(file.recordSize);
}

int FlushRecordFile(RecordFile& file) {
  if (file.fd < 0) return kIoNotOpen;
  return ::fsync(file.fd) == 0 ? kIoOk : kIoWriteFault;
}

int CloseRecordFile(RecordFile& file) {
  if (file.fd < 0) return kIoOk;
  const int rc = ::close(file.fd);
  file.fd = -1;
  return rc == 0 ? kIoOk : kIoWriteFault;
}

int ReadWholeFile(std::string_view cp437Name, std::string& bytes) {
  RecordFile f;
  if (const int rc = OpenRecordFile(f, cp437Name, 1, OpenMode::kRead); rc != kIoOk) return rc;
  bytes.clear();
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(f.fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return kIoReadFault;
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  return CloseRecordFile(f);
}

int OpenTextReader(TextReader& reader, std::string_view cp437Name) {
  reader.buffer.clear();
  reader.pos = 0;
  reader.eof = false;
  return OpenRecordFile(reader.file, cp437Name, 1, OpenMode::kRead);
}

namespace {
// Makes sure at least one unread byte is buffered, unless the file is at its end.
bool Fill(TextReader& r) {
  if (r.pos < r.buffer.size()) return true;
  if (r.eof || r.file.fd < 0) return false;
  r.buffer.resize(65536);
  r.pos = 0;
  for (;;) {
    const ssize_t n = ::read(r.file.fd, r.buffer.data(), r.buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      r.buffer.clear();
      r.eof = true;
      return false;
    }
    r.buffer.resize(static_cast<std::size_t>(n));
    return true;
  }
}
}  // namespace

bool AtEnd(TextReader& reader) {
  return !Fill(reader);
}

int ReadTextLine(TextReader& reader, std::string& line, std::size_t maxLength) {
  line.clear();
  if (reader.file.fd < 0) return kIoNotOpen;
  while (Fill(reader)) {
    const char c = reader.buffer[reader.pos++];
    if (c == '\n') return kIoOk;
    if (c == '\r') {
      if (Fill(reader) && reader.buffer[reader.pos] == '\n') ++reader.pos;
      return kIoOk;
    }
    if (line.size() < maxLength) line.push_back(c);
  }
  return kIoOk;
}

int ReplaceFileAtomically(std::string_view cp437Name, std::string_view bytes) {
  const fs::path target = PathForCreate(cp437Name);
  if (target.empty()) return kIoInvalidName;
  fs::path temp = target;
  temp += ".neu~";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return ErrnoToIo(errno, kIoWriteFault);
  std::size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) ok = false;
  if (!ok) {
    ::unlink(temp.c_str());
    return kIoWriteFault;
  }
  // Make the rename itself durable.
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return kIoOk;
}

int CreateOutputFile(OutputFile& out, std::string_view cp437Name) {
  out.written = 0;
  return CreateRecordFile(out.file, cp437Name, 1);
}

int WriteBytes(OutputFile& out, std::string_view bytes) {
  if (out.file.fd < 0) return kIoNotOpen;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(out.file.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return kIoWriteFault;
    done += static_cast<std::size_t>(n);
  }
  out.written += static_cast<std::int64_t>(bytes.size());
  return kIoOk;
}

int CloseOutputFile(OutputFile& out) {
  return CloseRecordFile(out.file);
}

}  // namespace platform
