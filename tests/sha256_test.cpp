// Tests of SHA-256 against the vectors of FIPS 180-4 and lengths around the block's padding.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "sha256.h"

namespace {

using uGlobal::Sha256;

// Checks the hash along two paths over one shared table: whole messages through HexOf, then the
// same messages fed to Update in pieces and closed by Final. Both paths must give the same hex
// text, so a failure in the pieces alone points at what is carried between Update calls. A last
// test adds the byte values that the table's lower-case letters leave out.
struct Vector {
  const char* what;
  std::string message;
  const char* digest;
};

// Padding adds at least 9 bytes, so 119 + 9 = 128 fills two blocks exactly, while 120 bytes need a
// third.
const Vector kVectors[] = {
    {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"896 bits",
     "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    // The length field fits behind 55 bytes but not behind 56: one block more.
    {"55 a", std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
    {"56 a", std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
    {"57 a", std::string(57, 'a'), "f13b2d724659eb3bf47f2dd6af1accc87b81f09f59f2b75e5c0bed6589dfe8c6"},
    {"63 a", std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
    {"64 a", std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    {"65 a", std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
    {"119 a", std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
    {"120 a", std::string(120, 'a'), "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
    {"a million a", std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

TEST(Sha256, KnownVectorsInOnePiece) {
  for (const Vector& v : kVectors) {
    SCOPED_TRACE(v.what);
    EXPECT_EQ(Sha256::HexOf(v.message.data(), v.message.size()), v.digest);
  }
}

TEST(Sha256, PiecesOfAnySizeGiveTheSameDigest) {
  // Pieces that end inside, at and across the 64-byte blocks.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{63}, std::size_t{64},
                                  std::size_t{65}, std::size_t{1000}}) {
    for (const Vector& v : kVectors) {
      SCOPED_TRACE(std::string(v.what) + ", pieces of " + std::to_string(piece));
      // A new object for each message and piece size, so no state carries over from the run
      // before.
      Sha256 sha;
      for (std::size_t at = 0; at < v.message.size(); at += piece) {
        // The minimum cuts the last piece: 65 bytes in pieces of 63 go in as 63 and 2. Without it
        // the read would pass the message's end. The empty message skips this loop.
        sha.Update(v.message.data() + at, std::min(piece, v.message.size() - at));
      }
      sha.Update(nullptr, 0);  // an empty piece changes nothing
      EXPECT_EQ(Sha256::Hex(sha.Final()), v.digest);
    }
  }
}

TEST(Sha256, EveryByteValueCounts) {
  std::string bytes;
  // The counter is an int because an 8-bit one could never reach 256. Where char is signed, values
  // from 128 up become negative here but keep their bits.
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  // sha256sum of the bytes 0x00 to 0xFF in order.
  EXPECT_EQ(Sha256::HexOf(bytes.data(), bytes.size()),
            "40aff2e9d2d8922e47afd4648e6967497158785fbd1da870e7110266bf944880");
}

}  // namespace
