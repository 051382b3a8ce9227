// libFuzzer target for the viewer's loader: any file content loads into TextStore without
// touching a byte outside it, and the loaded store can be walked both ways.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "viewer/text_store.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const int file = memfd_create("report", 0);
  Check(file >= 0);
  Check(ftruncate(file, 0) == 0);
  Check(pwrite(file, data, size, 0) == static_cast<ssize_t>(size));

  platform::TextReader reader;
  reader.file.fd = dup(file);  // the reader closes its own descriptor
  reader.file.recordSize = 1;
  Check(reader.file.fd >= 0 && lseek(reader.file.fd, 0, SEEK_SET) == 0);

  // A store of its own on the heap: any access past it is a heap overflow for ASan, and
  // _GLIBCXX_ASSERTIONS checks every index into the array itself.
  const auto store = std::make_unique<viewer::TextStoreRecord>();
  const std::uint16_t end =
      viewer::LoadTextStore(*store, reader, static_cast<std::int64_t>(size), nullptr);
  Check(end == store->EndPosition);
  Check(end <= viewer::kStoreLimit + 1);
  Check(store->bytes[end] == 1 && store->bytes[end + 1u] == 0);
  Check(size > 0 || end == 0);

  // Forward by FetchLine and StepLine alike, then back to the start in as many steps.
  std::uint16_t fetch = 0;
  std::uint16_t step = 0;
  std::size_t lines = 0;
  platform::Text255 text;
  while (viewer::StepLine(*store, 1, step)) {
    const std::uint16_t before = fetch;
    viewer::FetchLine(*store, fetch, text);
    Check(fetch == step && fetch > before && fetch <= end);
    Check(text.size() <= viewer::kStoredLineLength);
    ++lines;
  }
  Check(step == end);
  viewer::FetchLine(*store, fetch, text);
  Check(text.empty() && fetch == end);
  std::size_t back = 0;
  while (viewer::StepLine(*store, -1, step)) ++back;
  Check(step == 0 && back == lines);
  return 0;
}
