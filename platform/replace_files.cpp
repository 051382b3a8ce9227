// Files replaced whole through a temporary of their writer's own beside them, and several
// files replaced together under a journal that the next program to take their folder's lock
// completes or rolls back.
#include "platform/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/file_steps.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kTemporarySuffix = ".neu~";
}  // namespace

namespace file_steps {

int ResolveTarget(const fs::path& given, LinkPolicy links, Target& t) {
  if (given.empty() || given.native().find('\n') != std::string::npos) return kIoInvalidName;
  t = Target{};
  t.path = given;
  struct stat st {};
  if (::lstat(given.c_str(), &st) != 0) {
    if (errno == ENOENT) return kIoOk;
    return ErrnoToIo(errno, kIoAccessDenied);
  }
  if (S_ISLNK(st.st_mode)) {
    if (links == LinkPolicy::kRefuse) return kIoAccessDenied;
    std::error_code ec;
    t.path = fs::canonical(given, ec);  // a dangling link is refused
    if (ec || ::lstat(t.path.c_str(), &st) != 0) return kIoAccessDenied;
  }
  if (!S_ISREG(st.st_mode) || !MayChange(t.path, st)) return kIoAccessDenied;
  t.exists = true;
  t.mode = st.st_mode & 07777;
  return kIoOk;
}

// Creates the temporary beside `target`, exclusively and never through a link: whatever
// lies at its name (a stale temporary, a planted link) is removed first.
int CreateTemporary(const fs::path& temp, mode_t mode) {
  struct stat st {};
  if (::lstat(temp.c_str(), &st) == 0 && SysUnlink(temp.c_str()) != 0)
    return ErrnoToIo(errno, kIoWriteFault);
  const int fd =
      SysCreate(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  if (mode != 0) ::fchmod(fd, mode);  // an existing target's mode; a new file takes the umask's
  return fd;
}

fs::path FollowedLink(const fs::path& file) {
  std::error_code ec;
  if (fs::is_symlink(file, ec)) {
    fs::path real = fs::canonical(file, ec);
    if (!ec) return real;
  }
  return file;
}

fs::path TemporaryFor(const fs::path& target) {
  return Suffixed(target,
                  ("." + std::to_string(::getpid()) + std::string(kTemporarySuffix)).c_str());
}

std::optional<std::pair<std::string, long>> TemporaryOf(std::string_view name) {
  if (!name.ends_with(kTemporarySuffix)) return std::nullopt;
  name.remove_suffix(kTemporarySuffix.size());
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  const std::string_view digits = name.substr(dot + 1);
  if (digits.empty() || digits.size() > 9 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::pair{std::string(name.substr(0, dot)), std::stol(std::string(digits))};
}

void RemoveStaleTemporaries(const fs::path& dir, std::string_view only) {
  std::error_code ec;
  const fs::path d = dir.empty() ? fs::path(".") : dir;
  std::vector<fs::path> stale;
  for (fs::directory_iterator it(d, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // A journal in the folder may still need any temporary (one of another pair, one of
    // another user, one left alone): then none is removed.
    if (name.ends_with(".journal~")) return;
    // Before each writer had a temporary of its own, every writer of a file used
    // "NAME.neu~": one that a crash of such a writer left goes with the file's others.
    const bool shared = !only.empty() && name == std::string(only) + std::string(kTemporarySuffix);
    const auto of = TemporaryOf(name);
    if (!shared) {
      if (!of || (!only.empty() && of->first != only) || of->second == ::getpid()) continue;
      // Only a process that no longer exists leaves its temporary for good.
      if (::kill(static_cast<pid_t>(of->second), 0) == 0 || errno != ESRCH) continue;
    }
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) stale.push_back(it->path());
  }
  for (const fs::path& p : stale) SysUnlink(p.c_str());
}

std::string UserName(uid_t uid) {
  std::vector<char> buffer(16384);
  passwd entry{}, *found = nullptr;
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
    return found->pw_name;
  return std::to_string(uid);
}

}  // namespace file_steps

using namespace file_steps;

namespace {

// Writes a whole temporary and forces it to disk; false (the temporary removed) on failure.
bool WriteTemporary(const fs::path& temp, std::string_view bytes, mode_t mode) {
  const int fd = CreateTemporary(temp, mode);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes) && SysFsync(fd) == 0;
  ok = SysClose(fd) == 0 && ok;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

// A journal: the header, then for each file its name and its temporary's name, each on a line
// of its own, then "bereit" once every temporary is on disk. The names are plain names in the
// journal's own folder, so that the journal holds wherever the folder is.
constexpr std::string_view kJournalHeader = "nutrobix-ersetzung\n";
constexpr std::string_view kJournalReady = "bereit";
// Far above the longest journal (two names of at most 255 bytes per file).
constexpr std::size_t kLargestJournal = 64 * 1024;

bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

Settlement Damaged(const fs::path& journal, JournalFault fault, int line = 0,
                   std::string_view text = {}) {
  Settlement s;
  s.journal = journal;
  s.outcome = Recovery::kDamaged;
  s.fault = fault;
  s.line = line;
  s.text = text;
  return s;
}

struct JournalEntry {
  std::string target, temp;
};

// The entries of a journal's text, and whether it says "bereit"; a damaged settlement when a
// line names anything but a file of the pair and that file's temporary.
std::optional<Settlement> ParseJournal(const fs::path& journal, std::string_view text,
                                       const std::set<std::string>& pairNames,
                                       std::vector<JournalEntry>& entries, bool& ready) {
  ready = false;
  if (!text.starts_with(kJournalHeader)) {
    // Killed while it wrote its first line: it lists nothing yet.
    if (kJournalHeader.starts_with(text)) return std::nullopt;
    return Damaged(journal, JournalFault::kNotAJournal, 1, text.substr(0, text.find('\n')));
  }
  std::vector<std::string_view> lines;
  for (std::size_t pos = kJournalHeader.size(); pos < text.size();) {
    const std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) break;  // a line cut by a power failure
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    const int number = static_cast<int>(i) + 2;
    if (lines[i] == kJournalReady) {
      ready = true;
      break;
    }
    if (!IsPlainName(lines[i])) return Damaged(journal, JournalFault::kPath, number, lines[i]);
    if (!pairNames.count(std::string(lines[i])))
      return Damaged(journal, JournalFault::kNotOfThePair, number, lines[i]);
    if (i + 1 == lines.size()) break;  // killed before its temporary's line
    const std::string_view temp = lines[i + 1];
    if (!IsPlainName(temp)) return Damaged(journal, JournalFault::kPath, number + 1, temp);
    const auto of = TemporaryOf(temp);
    if (!of || of->first != lines[i])
      return Damaged(journal, JournalFault::kNotItsTemporary, number + 1, temp);
    entries.push_back({std::string(lines[i]), std::string(temp)});
  }
  return std::nullopt;
}

}  // namespace

int ReplaceFiles(const std::vector<FileReplacement>& files, LinkPolicy links) {
  if (files.empty()) return kIoOk;
  std::vector<Target> targets(files.size());
  for (std::size_t i = 0; i < files.size(); ++i)
    if (const int rc = ResolveTarget(files[i].target, links, targets[i]); rc != kIoOk) return rc;
  std::set<fs::path> dirs;
  for (const Target& t : targets) dirs.insert(ParentOf(t.path));

  // Several files: in one folder, under its exclusive lock, with the journal first.
  const bool journaled = files.size() > 1;
  const fs::path journal = Suffixed(targets[0].path, ".journal~");
  TableLock lock;
  int jfd = -1;
  if (journaled) {
    const FileIdentity folder = IdentityOf(ParentOf(targets[0].path));
    for (const Target& t : targets)
      if (IdentityOf(ParentOf(t.path)) != folder) return kIoNotSameDevice;
    if (!HoldsExclusive(folder)) {
      std::vector<fs::path> paths;
      for (const Target& t : targets) paths.push_back(t.path);
      if (const int rc = LockTables(lock, paths, LockMode::kExclusive).rc; rc != kIoOk)
        return rc == kIoSharingViolation ? rc : kIoAccessDenied;
    }
  }
  for (const Target& t : targets)
    RemoveStaleTemporaries(ParentOf(t.path), t.path.filename().string());
  if (journaled) {
    jfd = SysCreate(journal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (jfd < 0) return errno == EEXIST ? kIoSharingViolation : ErrnoToIo(errno, kIoWriteFault);
  }
  std::vector<fs::path> temps;
  auto abandon = [&](int rc) {
    for (const fs::path& t : temps) ::unlink(t.c_str());
    if (journaled) {
      ::unlink(journal.c_str());
      ::close(jfd);
    }
    return rc;
  };
  bool ok = !journaled || WriteAll(jfd, kJournalHeader);
  for (std::size_t i = 0; ok && i < files.size(); ++i) {
    const fs::path temp = TemporaryFor(targets[i].path);
    // The journal names a temporary before it exists, so that a kill leaves none unnamed.
    if (journaled)
      ok = WriteAll(jfd,
                    targets[i].path.filename().native() + "\n" + temp.filename().native() + "\n");
    temps.push_back(temp);
    ok = ok && WriteTemporary(temp, files[i].bytes, targets[i].exists ? targets[i].mode : 0);
  }
  if (journaled) ok = ok && WriteAll(jfd, std::string(kJournalReady) + "\n") && SysFsync(jfd) == 0;
  for (const fs::path& d : dirs)
    if (ok) SyncDirectory(d);
  if (!ok) return abandon(kIoWriteFault);
  // From here on the new files are whole: a rename that fails leaves the journal, and the
  // next program that takes the folder's lock completes the replacement.
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (SysRename(temps[i].c_str(), targets[i].path.c_str()) != 0) {
      if (!journaled) return abandon(kIoWriteFault);
      ::close(jfd);
      return kIoWriteFault;
    }
  }
  for (const fs::path& d : dirs) SyncDirectory(d);
  if (journaled) {
    SysUnlink(journal.c_str());
    SyncDirectory(ParentOf(journal));
    ::close(jfd);
  }
  return kIoOk;
}

int ReplaceFileAtomically(std::string_view cp437Name, std::string_view bytes) {
  const fs::path target = PathForCreate(cp437Name);
  if (target.empty()) return kIoInvalidName;
  return ReplaceFiles({{target, std::string(bytes)}}, LinkPolicy::kFollow);
}

bool ReplacementPending(const fs::path& file) {
  struct stat st {};
  return ::lstat(Suffixed(FollowedLink(file), ".journal~").c_str(), &st) == 0;
}

namespace file_steps {

std::optional<Settlement> SettleJournal(const fs::path& journal,
                                        const std::set<std::string>& pairNames) {
  const int jfd = ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (jfd < 0) {
    if (errno == ENOENT) return std::nullopt;
    return Damaged(journal, errno == ELOOP ? JournalFault::kNotAFile : JournalFault::kUnreadable);
  }
  struct stat st {};
  std::string text;
  std::optional<Settlement> refused;
  if (::fstat(jfd, &st) != 0) {
    refused = Damaged(journal, JournalFault::kUnreadable);
  } else if (!S_ISREG(st.st_mode)) {
    refused = Damaged(journal, JournalFault::kNotAFile);
  } else if (st.st_uid != ::geteuid()) {
    // Only its owner can know what it meant; a journal planted by another user must not make
    // this user's program rename files.
    refused = Settlement{};
    refused->journal = journal;
    refused->outcome = Recovery::kForeign;
    refused->owner = UserName(st.st_uid);
  } else {
    char chunk[4096];
    for (ssize_t n;
         text.size() <= kLargestJournal && (n = ::read(jfd, chunk, sizeof chunk)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        refused = Damaged(journal, JournalFault::kUnreadable);
        break;
      }
      text.append(chunk, static_cast<std::size_t>(n));
    }
    if (text.size() > kLargestJournal) refused = Damaged(journal, JournalFault::kUnreadable);
  }
  ::close(jfd);
  std::vector<JournalEntry> entries;
  bool ready = false;
  if (!refused) refused = ParseJournal(journal, text, pairNames, entries, ready);
  if (refused) return refused;

  Settlement s;
  s.journal = journal;
  s.outcome = ready ? Recovery::kCompleted : Recovery::kRolledBack;
  const fs::path dir = ParentOf(journal);
  const auto failed = [&] {
    s.outcome = Recovery::kFailed;
    s.error = errno;
    return s;
  };
  for (const JournalEntry& e : entries) {
    const fs::path temp = dir / e.temp, target = dir / e.target;
    struct stat ts {};
    if (::lstat(temp.c_str(), &ts) != 0) continue;  // renamed already, or never made
    // Only a temporary this user made is renamed over a file; anything else is removed.
    if (ready && S_ISREG(ts.st_mode) && ts.st_uid == ::geteuid()) {
      if (SysRename(temp.c_str(), target.c_str()) != 0) return failed();
    } else if (SysUnlink(temp.c_str()) != 0 && errno != ENOENT) {
      return failed();
    }
  }
  SyncDirectory(dir);
  if (SysUnlink(journal.c_str()) != 0) return failed();
  SyncDirectory(dir);
  return s;
}

}  // namespace file_steps

}  // namespace platform
