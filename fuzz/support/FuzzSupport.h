// What every fuzz target shares: a private home folder for the files a
// reader or a reply handler writes (dumps, defaults, the drive text file),
// and the invariant check that stops the run on a broken record.
//
// A target is fuzz/targets/<name>.cpp with LLVMFuzzerTestOneInput; it may
// also define LLVMFuzzerInitialize. Both the libFuzzer build and the
// replay test (fuzz/support/ReplayMain.cpp) call them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Aborts with the failed condition: libFuzzer keeps the input as a crash,
// the replay test fails.
[[noreturn]] void FuzzFail(const char* what, const char* file, int line);
#define FUZZ_CHECK(cond)                                  \
  do {                                                    \
    if (!(cond)) FuzzFail(#cond, __FILE__, __LINE__);     \
  } while (0)

// An empty folder of its own for this process (FVS_HOME points at it);
// removed at exit. Created on the first call.
const std::string& FuzzHome();
// Writes bytes to a file (in the home folder when name has no '/');
// returns its path.
std::string FuzzWriteFile(const std::string& name, const uint8_t* data, std::size_t size);

// Reads the input from the front, little by little; what is missing reads
// as zero.
struct FuzzInput {
  const uint8_t* data;
  std::size_t size;
  std::size_t pos = 0;
  FuzzInput(const uint8_t* d, std::size_t n) : data(d), size(n) {}
  std::size_t Left() const { return size - pos; }
  uint8_t Byte() { return pos < size ? data[pos++] : 0; }
  uint16_t Le16() {
    const uint16_t lo = Byte();
    return static_cast<uint16_t>(lo | (Byte() << 8));
  }
  // Up to n bytes; count receives how many were taken.
  const uint8_t* Take(std::size_t n, std::size_t& count) {
    count = n < Left() ? n : Left();
    const uint8_t* p = data + pos;
    pos += count;
    return p;
  }
};

// Fills an image of `imageSize` bytes with zeros, then patches it from the
// input's bytes from `from` on: (u16 offset, u16 value) pairs,
// little-endian, each offset taken modulo imageSize - 1.
void FuzzPatchedImage(uint8_t* image, std::size_t imageSize, const uint8_t* data, std::size_t size, std::size_t from);
