// SHA-256 (FIPS 180-4), used to keep the service passwords as salted
// hashes. Incremental: Update any number of times, then Final once.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Sha256 {
 public:
  using Digest = std::array<uint8_t, 32>;

  Sha256();
  void Update(const void* data, std::size_t size);
  void Update(std::string_view s) { Update(s.data(), s.size()); }
  // The digest; the object must be Reset before it is used again.
  Digest Final();
  void Reset();

  static Digest Hash(const void* data, std::size_t size);
  static Digest Hash(std::string_view s) { return Hash(s.data(), s.size()); }

 private:
  void Block(const uint8_t* p);
  uint32_t h_[8];
  uint8_t buf_[64];
  std::size_t used_ = 0;
  uint64_t bits_ = 0;
};

// Lower-case hexadecimal text of bytes, and back (false on odd length or a
// character that is not a hex digit).
std::string ToHex(const uint8_t* data, std::size_t size);
bool FromHex(std::string_view hex, uint8_t* out, std::size_t outSize);
