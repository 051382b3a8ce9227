// Files written byte by byte into a temporary of their writer's own that replaces the target
// when all is written.
#include "platform/files.h"

#include <unistd.h>

#include "platform/file_steps.h"

namespace platform {

namespace fs = std::filesystem;

using namespace file_steps;

OutputFile::~OutputFile() {
  if (file.fd >= 0) {
    ::close(file.fd);
    file.fd = -1;
  }
  if (!temp.empty()) ::unlink(temp.c_str());
}

int CreateOutputFile(OutputFile& out, std::string_view cp437Name) {
  CloseRecordFile(out.file);
  if (!out.temp.empty()) ::unlink(out.temp.c_str());
  out.temp.clear();
  out.written = 0;
  out.failed = false;
  const fs::path path = PathForCreate(cp437Name);
  if (path.empty()) return kIoInvalidName;
  Target t;
  if (const int rc = ResolveTarget(path, LinkPolicy::kRefuse, t); rc != kIoOk) return rc;
  // Temporaries of this report that writers left when they were killed go first.
  RemoveStaleTemporaries(ParentOf(t.path), t.path.filename().string());
  const fs::path temp = TemporaryFor(t.path);
  const int fd = CreateTemporary(temp, t.exists ? t.mode : 0);
  if (fd < 0) return ErrnoToIo(errno, kIoAccessDenied);
  out.file.fd = fd;
  out.file.recordSize = 1;
  out.target = t.path;
  out.temp = temp;
  return kIoOk;
}

int WriteBytes(OutputFile& out, std::string_view bytes) {
  if (out.file.fd < 0) return kIoNotOpen;
  if (!WriteAll(out.file.fd, bytes)) {
    out.failed = true;
    return kIoWriteFault;
  }
  out.written += static_cast<std::int64_t>(bytes.size());
  return kIoOk;
}

int CloseOutputFile(OutputFile& out) {
  if (out.file.fd < 0 && out.temp.empty()) return kIoOk;
  bool ok = !out.failed && out.file.fd >= 0 && SysFsync(out.file.fd) == 0;
  if (CloseRecordFile(out.file) != kIoOk) ok = false;
  ok = ok && SysRename(out.temp.c_str(), out.target.c_str()) == 0;
  if (!ok) {
    ::unlink(out.temp.c_str());
    out.temp.clear();
    return kIoWriteFault;
  }
  out.temp.clear();
  SyncDirectory(ParentOf(out.target));
  return kIoOk;
}

}  // namespace platform
