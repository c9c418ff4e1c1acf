#pragma once
// The content key that ties a study record to its question file: a 64-bit FNV-1a hash of
// every byte of the file. An edited file has another key, so it starts a record of its
// own and the old one stays as it was. Not a defence against anyone: it tells files
// apart, it does not authenticate them (record/FORMAT.md says why that is enough).

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvex {

inline constexpr std::uint64_t kFnv1a64Offset = 0xcbf29ce484222325ULL;
inline constexpr std::uint64_t kFnv1a64Prime = 0x100000001b3ULL;

// Carries an FNV-1a hash on over `bytes` from `hash` (kFnv1a64Offset to begin).
constexpr std::uint64_t Fnv1a64(std::string_view bytes, std::uint64_t hash = kFnv1a64Offset) {
  for (const char byte : bytes) {
    hash ^= static_cast<std::uint8_t>(byte);
    hash *= kFnv1a64Prime;
  }
  return hash;
}

// The content key of the file open at `fd`, read from its first byte to its end with
// pread (the descriptor's position is left alone); nothing, with errno set, when a read
// fails.
std::optional<std::uint64_t> ContentKeyOfFile(int fd);

}  // namespace quorvex
