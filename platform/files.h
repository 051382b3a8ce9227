// DOS-style file services: record files, text files read by line and written as bytes,
// whole files replaced atomically, each reporting an I/O result code instead of throwing.
//
// Names are CP437 text, looked up in the current directory. When no file has exactly the
// name, a file whose name matches it case-insensitively (a-z and ä/Ä, ö/Ö, ü/Ü folded) is
// used, as DOS would. On disk a name is stored as its UTF-8 form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// I/O result codes, numbered as the DOS run-time numbered them.
enum IoResult : int {
  kIoOk = 0,
  kIoFileNotFound = 2,
  kIoAccessDenied = 5,       // also: a link, a directory or device, or a file without write bits
  kIoNotSameDevice = 17,     // files replaced together that lie in different folders
  kIoSharingViolation = 32,  // another program is replacing the file, or replaced it meanwhile
  kIoInvalidName = 123,
  kIoReadFault = 100,  // also: a record that lies (partly) past the end of the file
  kIoWriteFault = 101,
  kIoNotOpen = 103,
};

// The path of an existing file for a CP437 name: the exact UTF-8 name, else the first (in
// sorted order) case-insensitive match in the same directory, else empty. A name may hold
// a directory part ("reports/X.MEN"); only its last component is matched loosely.
std::filesystem::path FindExisting(std::string_view cp437Name);
// FindExisting in `dir` (a path as it stands, which may hold characters CP437 lacks) instead
// of the current directory; an empty `dir` is the current directory.
std::filesystem::path FindExistingIn(const std::filesystem::path& dir, std::string_view cp437Name);

// The path a file of this name is created at: an existing file that matches the name
// case-insensitively is replaced rather than joined by a second spelling. Empty when the
// name is not a plain file name of the current directory (empty, ".", "..", holds '/'
// or a NUL byte): created files never land outside the current directory.
std::filesystem::path PathForCreate(std::string_view cp437Name);

// Case folding of a CP437 name for the loose match: each character through UpperCp437
// (platform/text.h).
std::string FoldFileName(std::string_view cp437Name);

enum class OpenMode { kRead, kReadWrite };

// A file of fixed-size records, positioned by record number. Move-only; closes on
// destruction.
struct RecordFile {
  int fd = -1;
  std::size_t recordSize = 0;
  // The file's bytes once HoldInMemory read it whole; its records are then read from here.
  std::optional<std::string> held;

  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  ~RecordFile();

  bool IsOpen() const { return fd >= 0; }
};

// Opens an existing file. kReadWrite falls back to nothing: a file that cannot be opened
// for writing, or has no write bit set (even for root), fails with kIoAccessDenied.
int OpenRecordFile(RecordFile& file, std::string_view cp437Name, std::size_t recordSize,
                   OpenMode mode);
// Creates the file, or truncates the existing one, for reading and writing.
int CreateRecordFile(RecordFile& file, std::string_view cp437Name, std::size_t recordSize);
// Reads record `index` (0-based) into `buffer`; a record that is not wholly in the file is
// kIoReadFault and leaves `buffer` untouched.
int ReadRecord(const RecordFile& file, std::int64_t index, void* buffer);
// Reads the open file whole, once: ReadRecord then takes its records from memory, for a file
// that is only read and whose records are read many times. A write lets go of the copy. A
// file above kLargestHeldFile (no table is near it) is not held: its records are read one by
// one as before, so that a huge file of any content costs no memory.
inline constexpr std::int64_t kLargestHeldFile = 16 * 1024 * 1024;
int HoldInMemory(RecordFile& file);
int WriteRecord(RecordFile& file, std::int64_t index, const void* buffer);
// Number of whole records, or -1 when the size cannot be read.
std::int64_t RecordCount(const RecordFile& file);
// Size in bytes, or -1; and cutting the file back to `bytes` (undoing a failed append).
std::int64_t FileBytes(const RecordFile& file);
int CutBack(RecordFile& file, std::int64_t bytes);
// Forces written records to the disk.
int FlushRecordFile(RecordFile& file);
int CloseRecordFile(RecordFile& file);

// A text file read line by line; lines end with CR LF (a lone LF is accepted too).
struct TextReader {
  RecordFile file;  // 1-byte records; reused for its descriptor handling
  std::string buffer;
  std::size_t pos = 0;
  bool eof = false;
};

int OpenTextReader(TextReader& reader, std::string_view cp437Name);
// True when no byte is left to read.
bool AtEnd(TextReader& reader);
// Reads the next line without its line end. At most `maxLength` characters are kept; the
// rest of a longer line is skipped.
int ReadTextLine(TextReader& reader, std::string& line, std::size_t maxLength);

// Whole-file helpers (platform/whole_file.cpp).
int ReadWholeFile(std::string_view cp437Name, std::string& bytes);

// Why ReadRegularFile read nothing.
enum class ReadRefusal {
  kNone,
  kMissing,       // no such file or directory
  kNoPermission,  // no read permission
  kCannotOpen,
  kDirectory,
  kFifo,
  kDevice,
  kSocket,
  kNotRegular,
  kTooLarge,  // more than the limit
  kReadFault,
};
// Reads the regular file at `path` (a path as given, not a CP437 name) whole, at most `limit`
// bytes. A directory, a device, a FIFO or a socket is refused without waiting on it.
ReadRefusal ReadRegularFile(const std::filesystem::path& path, std::uintmax_t limit,
                            std::string& bytes);
// What a CP437 name (looked up as FindExisting does) names, found without opening it:
// kNone for a regular file, kMissing when nothing has the name, else why it is no file to
// read (kDirectory, kFifo, kDevice, kSocket, kNotRegular, kNoPermission, kCannotOpen).
ReadRefusal NamedFileKind(std::string_view cp437Name);

// Which file a path names now, to notice that another program replaced it.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;  // 0: no such file
  bool operator==(const FileIdentity&) const = default;
};
FileIdentity IdentityOf(const std::filesystem::path& path);
FileIdentity IdentityOf(const RecordFile& file);

// ---------------------------------------------------------------- the lock of a folder's tables
//
// Every program that reads or writes a table pair holds the lock of the folder the pair lies
// in (after following links): shared while it reads the pair, exclusive from the check
// before a write until the write is done. The lock is flock(2) on the folder's lock file
// kLockFileName, which the first writer makes and nobody removes, and on the folder itself:
// a writer locks both, a reader the lock file when there is one, else the folder, so that
// reading makes no file. A folder keeps its lock when it is renamed or moved. A program that
// finds the lock held waits up to kLockWaitMs and then gives up.
//
// Taking the lock settles an interrupted replacement of the pair first (see ReplaceFiles).
// Its writer is gone, since the lock was free: a journal with "bereit" is completed, one
// without it rolled back. A journal of another user, or one naming anything but the pair's
// files and their temporaries, is left alone and the pair refused.

enum class LockMode { kShared, kExclusive };

// The lock file of a folder of tables. It holds nothing; it is only locked.
inline constexpr const char* kLockFileName = ".nutrobix-sperre";

// How long a program waits for a lock that another program holds.
inline constexpr int kLockWaitMs = 2000;

// What became of a journal found when the lock was taken.
enum class Recovery {
  kCompleted,   // the remaining renames were made: the files are all new
  kRolledBack,  // the temporaries were removed: the files are all old
  kForeign,     // it belongs to another user: left alone
  kDamaged,     // it names something that is no file of the pair (JournalFault): left alone
  kFailed,      // a rename or removal failed: left for the next program to try again
};

// Why a journal was left alone as damaged.
enum class JournalFault {
  kNone,
  kNotAFile,        // a link, a directory or anything else that is no regular file
  kUnreadable,      // it cannot be read, or is far longer than any journal
  kNotAJournal,     // it does not begin as a journal does
  kPath,            // a line is a path (absolute, or holding '/'), not a name in its folder
  kNotOfThePair,    // a line names a file that is not one of the pair's
  kNotItsTemporary  // a line names no temporary of the file on the line before it
};

struct Settlement {
  std::filesystem::path file;     // the pair's file, as the caller named it, it lay beside
  std::filesystem::path journal;  // the journal, where it lies
  Recovery outcome = Recovery::kCompleted;
  std::string owner;  // kForeign: the user it belongs to
  JournalFault fault = JournalFault::kNone;
  int line = 0;      // kDamaged: the line (from 1) refused; 0 for the whole file
  std::string text;  // kDamaged: that line as it stands
  int error = 0;     // kFailed: errno of the step that failed
};

// What taking the lock of a pair found.
struct PairAccess {
  // kIoOk; kIoSharingViolation when another program held the lock for kLockWaitMs;
  // kIoAccessDenied when a journal is left alone, kIoWriteFault when settling one failed
  // (its settlement says which and why).
  int rc = kIoOk;
  std::vector<Settlement> settlements;  // every journal found, in the order settled
  std::filesystem::path held;           // kIoSharingViolation: a file of the folder held
};

// The locks of the folders a program holds. Released when it ends; a second lock of a
// folder that the program holds already (a shared one inside an exclusive one) counts, so
// that a reading step of a writing command does not wait for itself.
struct TableLock {
  std::vector<FileIdentity> folders;
  TableLock() = default;
  TableLock(const TableLock&) = delete;
  TableLock& operator=(const TableLock&) = delete;
  TableLock(TableLock&& other) noexcept;
  TableLock& operator=(TableLock&& other) noexcept;
  ~TableLock();
};

// Locks the folders of `files` (after following links; one or two folders, in a fixed
// order) in `mode` and settles the interrupted replacements of them. On failure nothing is
// held.
PairAccess LockTables(TableLock& lock, const std::vector<std::filesystem::path>& files,
                      LockMode mode);
void UnlockTables(TableLock& lock);

// ---------------------------------------------------------------- replacing files
//
// A file is never rewritten in place: the new bytes go to a temporary beside the target
// ("NAME.<process id>.neu~", one of its own for every writer, created exclusively; whatever
// lies at its name is removed, never followed), are forced to disk, and the temporary is
// renamed over the target; then the directory is forced. A target that exists keeps its
// mode; one without write bits is refused (kIoAccessDenied) rather than replaced. The
// temporaries of the target that writers left when they were killed (their process is
// gone) are removed first.
//
// Several files replaced together (a names and a values file) lie in one folder and are
// replaced under its exclusive lock (taken here unless the program holds it) and journaled
// in "FIRST.journal~" beside the first target: its lines name each target and then its
// temporary, by plain name in the journal's own folder, and end with "bereit" once every
// temporary is on disk. So after a kill at any step, and wherever the folder is then, the
// next program that takes the lock makes the files all old or all new.

// What a replacement does with a target name that is a symbolic link: reports refuse it,
// tables are replaced at the link's target, in the target's own directory.
enum class LinkPolicy { kRefuse, kFollow };

struct FileReplacement {
  std::filesystem::path target;
  std::string bytes;
};

// Replaces the files together. On failure nothing has changed (kIoAccessDenied,
// kIoWriteFault, kIoNotSameDevice for several files in different folders, or
// kIoSharingViolation while another program holds their folder's lock).
int ReplaceFiles(const std::vector<FileReplacement>& files, LinkPolicy links);
// ReplaceFiles of one file named in CP437 (PathForCreate), following a link.
int ReplaceFileAtomically(std::string_view cp437Name, std::string_view bytes);

// True when a journal lies beside `file` (after following a link): a replacement is
// running, was interrupted, or left a journal that was refused.
bool ReplacementPending(const std::filesystem::path& file);

// A write past the process's file-size limit is a write fault, not the end of the
// program: ignores SIGXFSZ. Each program calls it once at its start.
void TreatFileSizeLimitAsWriteFault();

// A file written byte by byte (reports): the bytes go to a temporary of its own (as
// ReplaceFiles names them) that replaces the target only when CloseOutputFile finds every
// write done, so that a failure at any point leaves an existing file as it was. A target
// that is a link is refused.
struct OutputFile {
  RecordFile file;  // the temporary
  std::filesystem::path target, temp;
  std::int64_t written = 0;
  bool failed = false;

  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // removes a temporary that was not committed
};
int CreateOutputFile(OutputFile& out, std::string_view cp437Name);
int WriteBytes(OutputFile& out, std::string_view bytes);
// Commits the file; kIoWriteFault (the old file untouched) when any write failed.
int CloseOutputFile(OutputFile& out);

}  // namespace platform
