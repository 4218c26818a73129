// SHA-256 (FIPS 180-4) of byte streams: the fingerprint that reports and the dump archive show.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace uGlobal {

// The digest of a stream fed in pieces of any size; an empty piece (data may then be
// nullptr) changes nothing. Final() ends it; feeding or finishing once more after Final()
// starts nothing new and is not allowed.
class Sha256 {
 public:
  using Digest = std::array<uint8_t, 32>;

  Sha256();
  void Update(const void* data, std::size_t size);
  Digest Final();

  // The digest as 64 lower-case hexadecimal digits.
  static std::string Hex(const Digest& digest);
  // The digest of one piece of memory, as Hex gives it.
  static std::string HexOf(const void* data, std::size_t size);

 private:
  void Compress(const uint8_t* block);

  std::array<uint32_t, 8> state_;
  std::array<uint8_t, 64> block_{};
  std::size_t used_ = 0;    // bytes waiting in block_
  uint64_t total_ = 0;      // bytes fed so far
};

}  // namespace uGlobal
