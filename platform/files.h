// DOS-style file services: record files, text files read by line and written as bytes,
// each reporting an I/O result code instead of throwing.
//
// Names are CP437 text, looked up in the current directory. When no file has exactly the
// name, a file whose name matches it case-insensitively (a-z and ä/Ä, ö/Ö, ü/Ü folded) is
// used, as DOS would. On disk a name is stored as its UTF-8 form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// I/O result codes, numbered as the DOS run-time numbered them.
enum IoResult : int {
  kIoOk = 0,
  kIoFileNotFound = 2,
  kIoAccessDenied = 5,
  kIoInvalidName = 123,
  kIoReadFault = 100,  // also: a record that lies (partly) past the end of the file
  kIoWriteFault = 101,
  kIoNotOpen = 103,
};

// The path of an existing file for a CP437 name: the exact UTF-8 name, else the first (in
// sorted order) case-insensitive match in the same directory, else empty. A name may hold
// a directory part ("reports/X.MEN"); only its last component is matched loosely.
std::filesystem::path FindExisting(std::string_view cp437Name);

// The path a file of this name is created at: an existing file that matches the name
// case-insensitively is replaced rather than joined by a second spelling. Empty when the
// name is not a plain file name of the current directory (empty, ".", "..", holds '/'
// or a NUL byte): created files never land outside the current directory.
std::filesystem::path PathForCreate(std::string_view cp437Name);

// Case folding of a CP437 name for the loose match: a-z, ä, ö, ü to upper case.
std::string FoldFileName(std::string_view cp437Name);

enum class OpenMode { kRead, kReadWrite };

// A file of fixed-size records, positioned by record number. Move-only; closes on
// destruction.
struct RecordFile {
  int fd = -1;
  std::size_t recordSize = 0;

  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  ~RecordFile();

  bool IsOpen() const { return fd >= 0; }
};

// Opens an existing file. kReadWrite falls back to nothing: a file that cannot be opened
// for writing fails with kIoAccessDenied.
int OpenRecordFile(RecordFile& file, std::string_view cp437Name, std::size_t recordSize,
                   OpenMode mode);
// Creates the file, or truncates the existing one, for reading and writing.
int CreateRecordFile(RecordFile& file, std::string_view cp437Name, std::size_t recordSize);
// Reads record `index` (0-based) into `buffer`; a record that is not wholly in the file is
// kIoReadFault and leaves `buffer` untouched.
int ReadRecord(const RecordFile& file, std::int64_t index, void* buffer);
int WriteRecord(RecordFile& file, std::int64_t index, const void* buffer);
// Number of whole records, or -1 when the size cannot be read.
std::int64_t RecordCount(const RecordFile& file);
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

// Whole-file helpers.
int ReadWholeFile(std::string_view cp437Name, std::string& bytes);
// Writes `bytes` to a new file beside the target, forces it to disk and renames it over
// the target, so that a failure leaves the old file whole.
int ReplaceFileAtomically(std::string_view cp437Name, std::string_view bytes);

// A file written byte by byte (reports).
struct OutputFile {
  RecordFile file;
  std::int64_t written = 0;
};
int CreateOutputFile(OutputFile& out, std::string_view cp437Name);
int WriteBytes(OutputFile& out, std::string_view bytes);
int CloseOutputFile(OutputFile& out);

}  // namespace platform
