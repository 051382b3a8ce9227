// The accounting heap.
#include "platform/heap.h"

namespace platform {

namespace heap {

HeapAccount Heap;

std::size_t MemAvail() {
  return Heap.FreeBytes;
}

Block::Block(Block&& other) noexcept : bytes(std::move(other.bytes)), size(other.size) {
  other.size = 0;
}

Block& Block::operator=(Block&& other) noexcept {
  if (this != &other) {
    Release();
    bytes = std::move(other.bytes);
    size = other.size;
    other.size = 0;
  }
  return *this;
}

Block::~Block() {
  Release();
}

void Block::Release() {
  if (!bytes) return;
  bytes.reset();
  Heap.FreeBytes += size;
  size = 0;
}

Block GetMem(std::size_t size) {
  Block b;
  if (size == 0 || size > kLargestBlock || size > Heap.FreeBytes) return b;
  b.bytes = std::make_unique<std::uint8_t[]>(size);
  b.size = size;
  Heap.FreeBytes -= size;
  return b;
}

}  // namespace heap
}  // namespace platform
