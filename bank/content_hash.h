#pragma once
// The content key of a question file: a 64-bit hash of all its bytes that ties a study
// record to the file, computed by the start-up scan as it reads the file (so it costs no
// second read). A block hash, for speed on long files: the bytes are taken 64 at a time
// into four lanes, each stirred by one 64 x 64 -> 128-bit multiplication per 16 bytes,
// and the lanes are folded together with the length at the end. Plain C++ with no
// processor-specific code, so that every machine gives a file the same key.
// record/FORMAT.md defines it byte for byte. Not a defence against anyone: it tells files
// apart, it does not authenticate them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorvex {

// Hashes bytes given in pieces of any size; the digest is the same however they are cut.
class ContentHasher {
 public:
  ContentHasher();

  // Adds `bytes`, which follow those added before.
  void Add(std::string_view bytes);
  // The hash of every byte added so far (adding more afterwards goes on from there).
  std::uint64_t Digest() const;

  static constexpr std::size_t kStripeBytes = 64;

 private:
  std::array<std::uint64_t, 4> lanes_;
  std::array<char, kStripeBytes> pending_{};  // the start of a stripe not yet whole
  std::size_t pendingBytes_ = 0;
  std::uint64_t length_ = 0;  // bytes added, modulo 2^64
};

// The 128-bit product of a and b, as the hash takes it: with the compiler's 128-bit
// integers where it has them, else (MultiplyWideByHalves) from four 32 x 32-bit products.
struct WideProduct {
  std::uint64_t low;
  std::uint64_t high;
  friend bool operator==(const WideProduct&, const WideProduct&) = default;
};
WideProduct MultiplyWide(std::uint64_t a, std::uint64_t b);
WideProduct MultiplyWideByHalves(std::uint64_t a, std::uint64_t b);

// The hash of `bytes` alone.
std::uint64_t ContentHash(std::string_view bytes);

// The name the study record's key line and the notes file's digests give this hash.
inline constexpr std::string_view kContentHashName = "block-64";

}  // namespace quorvex
