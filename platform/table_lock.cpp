// The lock of a folder's tables: flock(2) on the folder's lock file, shared by the programs
// that read a pair of it and exclusive for the one that writes, and the settling of
// interrupted replacements that taking it does first.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <thread>
#include <tuple>

#include "platform/file_steps.h"
#include "platform/files.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The descriptors a folder's lock is held by. A writer locks both the folder and its lock
// file; a reader locks the lock file when there is one, else the folder. So a reader and a
// writer always meet on one of them, and reading makes no file. The lock file is what counts
// over NFS, where an exclusive flock() needs a descriptor open for writing, which a folder
// never is.
struct Handles {
  int dir = -1, file = -1;
};

void Drop(Handles& h) {
  for (int* fd : {&h.file, &h.dir})
    if (*fd >= 0) {
      ::close(*fd);  // and with it the lock
      *fd = -1;
    }
}

// The folder's lock file, made by writers once and never removed (a removed lock file lets
// the next program lock a new one while the old one is still held); opened for reading
// when it is another user's or the folder is not writable. -1 when there is none, or
// something that is no regular file lies at its name.
int OpenLockFile(const fs::path& dir, bool make) {
  const fs::path file = dir / kLockFileName;
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;  // never a link, never waits
  int fd = make ? ::open(file.c_str(), O_RDWR | O_CREAT | kFlags, 0644) : -1;
  if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | kFlags);
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    fd = -1;
  }
  return fd;
}

// Takes the flock() of `fd` in `op`, trying again until `deadline`. A descriptor of nothing
// (a folder that cannot be opened), a file system without such locks (EINVAL, ENOLCK) and
// NFS asked for an exclusive lock of a descriptor open for reading (EBADF) are used without
// them, as before there were locks.
bool LockUntil(int fd, int op, Clock::time_point deadline) {
  if (fd < 0) return true;
  for (;;) {
    if (::flock(fd, op | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return errno == EINVAL || errno == ENOLCK || errno == EBADF;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Takes the folder's lock in `mode`, the folder before its lock file; false (nothing held)
// when another program holds it past `deadline`.
bool Take(Handles& h, const fs::path& dir, LockMode mode, Clock::time_point deadline) {
  Drop(h);
  const auto openDir = [&] { h.dir = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); };
  bool ok = true;
  if (mode == LockMode::kExclusive) {
    openDir();
    ok = LockUntil(h.dir, LOCK_EX, deadline);
    if (ok) h.file = OpenLockFile(dir, true);
    ok = ok && LockUntil(h.file, LOCK_EX, deadline);
  } else {
    h.file = OpenLockFile(dir, false);
    if (h.file < 0) openDir();
    ok = LockUntil(h.file >= 0 ? h.file : h.dir, LOCK_SH, deadline);
  }
  if (!ok) Drop(h);
  return ok;
}

// A folder whose lock this process holds, and how many TableLocks count on it.
struct HeldFolder {
  FileIdentity folder;
  Handles handles;
  LockMode mode = LockMode::kShared;
  int holders = 0;
};

// The locks this process holds. flock() locks belong to an open file: a second descriptor
// of a locked folder would wait for the first, so every lock of a folder goes through here.
std::vector<HeldFolder> Held;

HeldFolder* HeldLock(const FileIdentity& folder) {
  for (HeldFolder& h : Held)
    if (h.folder == folder) return &h;
  return nullptr;
}

// A file of the pair as the lock sees it: after following a link, in the folder it lies in.
struct Member {
  fs::path given, resolved;
};

fs::path JournalOf(const fs::path& resolved) {
  return file_steps::Suffixed(resolved, ".journal~");
}

bool AnyJournal(const std::vector<Member>& members) {
  struct stat st {};
  return std::any_of(members.begin(), members.end(), [&](const Member& m) {
    return ::lstat(JournalOf(m.resolved).c_str(), &st) == 0;
  });
}

// Settles every journal beside the members (the exclusive lock held); the rc of the first
// that is left alone or fails.
int SettleAll(const std::vector<Member>& members, std::vector<Settlement>& settlements) {
  std::set<std::string> names;
  for (const Member& m : members) names.insert(m.resolved.filename().string());
  int rc = kIoOk;
  for (const Member& m : members) {
    auto s = file_steps::SettleJournal(JournalOf(m.resolved), names);
    if (!s) continue;
    s->file = m.given;
    if (rc == kIoOk && (s->outcome == Recovery::kForeign || s->outcome == Recovery::kDamaged))
      rc = kIoAccessDenied;
    if (rc == kIoOk && s->outcome == Recovery::kFailed) rc = kIoWriteFault;
    settlements.push_back(std::move(*s));
  }
  return rc;
}

// Locks one folder for `members` and settles their journals.
int LockFolder(const FileIdentity& folder, const fs::path& dir, const std::vector<Member>& members,
               LockMode mode, Clock::time_point deadline, std::vector<Settlement>& settlements) {
  if (HeldFolder* held = HeldLock(folder)) {
    // This process holds it: the journals were settled when it was taken. An exclusive lock
    // is never taken over a shared one of the same program, which would wait for itself.
    if (mode == LockMode::kExclusive && held->mode == LockMode::kShared) return kIoSharingViolation;
    ++held->holders;
    return kIoOk;
  }
  Handles h;
  for (;;) {
    if (!Take(h, dir, mode, deadline)) return kIoSharingViolation;
    if (!AnyJournal(members)) break;
    // Only the exclusive lock settles a journal. A shared one is given up first, so that two
    // readers that find the same journal do not wait for each other.
    if (mode == LockMode::kShared && !Take(h, dir, LockMode::kExclusive, deadline))
      return kIoSharingViolation;
    if (const int rc = SettleAll(members, settlements); rc != kIoOk) {
      Drop(h);
      return rc;
    }
    if (mode == LockMode::kExclusive) break;
    // A writer may come between: the journals are looked at again.
  }
  // The next writer of a folder removes what writers that were killed left in it.
  if (mode == LockMode::kExclusive) file_steps::RemoveStaleTemporaries(dir);
  Held.push_back({folder, h, mode, 1});
  return kIoOk;
}

void Release(const FileIdentity& folder) {
  const auto it = std::find_if(Held.begin(), Held.end(),
                               [&](const HeldFolder& h) { return h.folder == folder; });
  if (it == Held.end() || --it->holders > 0) return;
  Drop(it->handles);
  Held.erase(it);
}

}  // namespace

namespace file_steps {

bool HoldsExclusive(const FileIdentity& folder) {
  const HeldFolder* held = HeldLock(folder);
  return held != nullptr && held->mode == LockMode::kExclusive;
}

}  // namespace file_steps

TableLock::TableLock(TableLock&& other) noexcept : folders(std::move(other.folders)) {
  other.folders.clear();
}

TableLock& TableLock::operator=(TableLock&& other) noexcept {
  if (this != &other) {
    UnlockTables(*this);
    folders = std::move(other.folders);
    other.folders.clear();
  }
  return *this;
}

TableLock::~TableLock() {
  UnlockTables(*this);
}

void UnlockTables(TableLock& lock) {
  for (const FileIdentity& f : lock.folders) Release(f);
  lock.folders.clear();
}

PairAccess LockTables(TableLock& lock, const std::vector<fs::path>& files, LockMode mode) {
  UnlockTables(lock);
  PairAccess access;
  // The folders in the order of their identities, so that two programs that lock the same
  // two folders lock them in the same order.
  std::map<std::tuple<std::uint64_t, std::uint64_t>, std::pair<fs::path, std::vector<Member>>>
      folders;
  for (const fs::path& file : files) {
    if (file.empty()) continue;
    const fs::path resolved = file_steps::FollowedLink(file);
    const fs::path dir = file_steps::ParentOf(resolved);
    const FileIdentity id = IdentityOf(dir);
    if (id.inode == 0) continue;  // no such folder: nothing there to read or to settle
    auto& entry = folders[{id.device, id.inode}];
    entry.first = dir;
    const bool named = std::any_of(entry.second.begin(), entry.second.end(),
                                   [&](const Member& m) { return m.resolved == resolved; });
    if (!named) entry.second.push_back({file, resolved});  // one journal, one settlement
  }
  const auto deadline = Clock::now() + std::chrono::milliseconds(kLockWaitMs);
  for (const auto& [key, entry] : folders) {
    const FileIdentity id{std::get<0>(key), std::get<1>(key)};
    access.rc = LockFolder(id, entry.first, entry.second, mode, deadline, access.settlements);
    if (access.rc == kIoSharingViolation) access.held = entry.second.front().given;
    if (access.rc != kIoOk) {
      UnlockTables(lock);
      return access;
    }
    lock.folders.push_back(id);
  }
  return access;
}

}  // namespace platform
