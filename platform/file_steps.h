// What the file services' sources share (files.cpp, replace_files.cpp, output_file.cpp):
// the steps that change a file, each of which passes the fault plan (platform/file_faults.h)
// and fails or ends the process where the plan says, and the targets of a replacement. For
// the file services only; everything else uses platform/files.h.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace platform::file_steps {

// The system calls of their names, or -1 with errno set when the fault plan fails the step.
int SysCreate(const char* path, int flags, mode_t mode);
int SysFsync(int fd);
// The descriptor is closed even when the step fails, so that a failure leaks nothing.
int SysClose(int fd);
int SysRename(const char* from, const char* to);
int SysUnlink(const char* path);

// Writes all of `bytes` (at `offset` when it is not negative); false on any failure (a short
// write that cannot go on included).
bool WriteAll(int fd, std::string_view bytes, off_t offset = -1);

// A file the user may change: writable for this process and with a write bit set.
bool MayChange(const std::filesystem::path& path, const struct stat& st);
// Forces the directory's entries to disk (the current directory for an empty path).
void SyncDirectory(const std::filesystem::path& dir);
std::filesystem::path Suffixed(const std::filesystem::path& path, const char* suffix);
// The directory a path lies in ("." for a bare name).
std::filesystem::path ParentOf(const std::filesystem::path& p);
// The I/O result code of an errno, `fallback` for one without its own.
int ErrnoToIo(int err, int fallback);

// A target as it will be replaced: the path after following a link (when allowed), and
// whether a file is there now, with its mode.
struct Target {
  std::filesystem::path path;
  bool exists = false;
  mode_t mode = 0;
};
// The target for `given`: kIoAccessDenied for a link that `links` refuses or that leads
// nowhere, for what is not a regular file, and for a file the user may not change.
int ResolveTarget(const std::filesystem::path& given, LinkPolicy links, Target& t);
// Creates the temporary beside a target, exclusively and never through a link; its
// descriptor, or -1 with errno set.
int CreateTemporary(const std::filesystem::path& temp, mode_t mode);

// The file a path names after following a link (the path itself when it is none, or leads
// nowhere): where a journal of it lies, and whose folder is locked.
std::filesystem::path FollowedLink(const std::filesystem::path& file);

// This process's temporary for a target: "NAME.<process id>.neu~" beside it.
std::filesystem::path TemporaryFor(const std::filesystem::path& target);
// The file a temporary's name belongs to ("N" for "N.4711.neu~") and its writer's process
// id; nothing for a name that is no temporary.
std::optional<std::pair<std::string, long>> TemporaryOf(std::string_view name);
// Removes from `dir` the temporaries whose writer is gone (no process of that id exists):
// only those of the file named `only` when it is given, and then its "NAME.neu~" of the
// time when all writers shared one. A temporary of a writer that still runs is never
// touched, whoever that writer is, and none while a journal lies in `dir`.
void RemoveStaleTemporaries(const std::filesystem::path& dir, std::string_view only = {});

// True when this process holds the exclusive lock of the folder (platform/table_lock.cpp).
bool HoldsExclusive(const FileIdentity& folder);
// Settles the journal at `journal`, which the caller holds the exclusive lock of the folder
// for; `pairNames` are the names of the pair's files in that folder. Nothing when there is no
// journal (replace_files.cpp, beside the writer of journals).
std::optional<Settlement> SettleJournal(const std::filesystem::path& journal,
                                        const std::set<std::string>& pairNames);
// The name of the user of this id, or the id when the system knows no name.
std::string UserName(uid_t uid);

}  // namespace platform::file_steps
