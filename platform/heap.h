// The program's heap of 151 552 bytes: every toolkit allocation (window backgrounds,
// the pull-down buffer, the highlight buffer) is taken from this account and returned to
// it, so the free-heap tests of the toolkit behave as on the original machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform::heap {

inline constexpr std::size_t kHeapBytes = 151552;
// The largest single block the original heap could hand out.
inline constexpr std::size_t kLargestBlock = 65520;

struct HeapAccount {
  std::size_t FreeBytes = kHeapBytes;  // what MemAvail reports
};
extern HeapAccount Heap;

// Total free heap in bytes.
std::size_t MemAvail();

// A block taken from the account; it goes back when the block is released or destroyed.
struct Block {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t size = 0;

  Block() = default;
  Block(Block&& other) noexcept;
  Block& operator=(Block&& other) noexcept;
  ~Block();
  explicit operator bool() const { return bytes != nullptr; }
  std::uint8_t* data() const { return bytes.get(); }
  void Release();
};

// An empty block when the account or the block limit does not allow `size` bytes.
Block GetMem(std::size_t size);

}  // namespace platform::heap
