// The block tests: the same question of each 64-byte block ("does it hold a byte 26, or
// the marker's first byte followed by its second?") asked with plain 64-bit words, with
// SSE2 and with AVX2. A block is answered with one branch; only a block with an answer
// (rare) or the buffer's last block is worked out again as one bit per byte.
#include "bank/marker_scan_blocks.h"

#include <bit>
#include <cstring>
#include <stdexcept>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace quorvex {
namespace {

// How far ahead of the block it tests each block test asks for the bytes. Bytes scanned
// where the file is mapped come from memory, not from the cache a read() has just filled,
// and the processor's own prefetching stops at each page's end; asking 12 blocks ahead
// measured the mapped scan a fifth faster (4 or 24 blocks ahead, less so). Asking for bytes
// past the end is harmless: it reads nothing and never faults.
constexpr std::size_t kPrefetchBytes = 768;

// The places of the buffer's final block: only bytes before `end` count, and the first
// needle as the last byte is a place, since the byte after it has not been read yet.
std::uint64_t TrimFinalBlock(const char* bytes, std::size_t start, std::size_t end,
                             const MarkerNeedles& needles, std::uint64_t places) {
  const std::size_t length = end - start;
  if (length < kBlockBytes) places &= (std::uint64_t{1} << length) - 1;
  if (needles.secondOffset != 0 && bytes[end - 1] == needles.first) {
    places |= std::uint64_t{1} << (length - 1);
  }
  return places;
}

// True when the block at `start` reaches so near `end` that its second-needle loads read
// past it.
bool IsFinalBlock(std::size_t start, std::size_t end) { return end - start <= kBlockBytes; }

// The 64-bit word at `at`, its first byte lowest whatever the processor's byte order.
std::uint64_t LoadWord(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

constexpr std::uint64_t kEveryByte = 0x0101010101010101;
constexpr std::uint64_t kLowSevenBits = 0x7F7F7F7F7F7F7F7F;

// The top bit of each byte of `word` that is zero, and nothing else (no carries between
// bytes, so no false places).
std::uint64_t ZeroBytes(std::uint64_t word) {
  return ~(((word & kLowSevenBits) + kLowSevenBits) | word | kLowSevenBits);
}

// The top bit of each byte of `word` that is zero, and perhaps of bytes above one that is
// (a borrow runs on): cheaper than ZeroBytes, and as good for asking whether there is any.
std::uint64_t ZeroBytesOrAbove(std::uint64_t word) {
  return (word - kEveryByte) & ~word & ~kLowSevenBits;
}

// `word` with each byte that equals `value` made zero.
std::uint64_t ZeroWhereEqual(std::uint64_t word, char value) {
  return word ^ (kEveryByte * static_cast<unsigned char>(value));
}

// Byte j's top bit, as left by ZeroBytes, moved to bit j of the result.
std::uint64_t GatherTopBits(std::uint64_t topBits) {
  return ((topBits >> 7) * 0x0102040810204080) >> 56;
}

// The places among the 8 bytes at `at`, as the top bit of each byte.
std::uint64_t WordPlaces(const char* at, const MarkerNeedles& needles) {
  const std::uint64_t here = LoadWord(at);
  const std::uint64_t next = LoadWord(at + needles.secondOffset);
  return (ZeroBytes(ZeroWhereEqual(here, needles.first)) & ZeroBytes(ZeroWhereEqual(next, needles.second))) |
         ZeroBytes(ZeroWhereEqual(here, kEndOfText));
}

// Nonzero when the 8 bytes at `at` may hold places; zero only when they hold none.
std::uint64_t WordMayHavePlaces(const char* at, const MarkerNeedles& needles) {
  const std::uint64_t here = LoadWord(at);
  const std::uint64_t next = LoadWord(at + needles.secondOffset);
  return (ZeroBytesOrAbove(ZeroWhereEqual(here, needles.first)) &
          ZeroBytesOrAbove(ZeroWhereEqual(next, needles.second))) |
         ZeroBytesOrAbove(ZeroWhereEqual(here, kEndOfText));
}

BlockCandidates FindCandidatesWithWords(const char* bytes, std::size_t from, std::size_t end,
                                        const MarkerNeedles& needles) {
  constexpr std::size_t kWords = kBlockBytes / 8;
  for (std::size_t start = from; start < end; start += kBlockBytes) {
    const char* block = bytes + start;
    __builtin_prefetch(block + kPrefetchBytes);
    std::uint64_t any = 0;
    // Half unrolled: whole, the loop runs out of registers and is slower.
#pragma GCC unroll 4
    for (std::size_t i = 0; i < kWords; ++i) any |= WordMayHavePlaces(block + 8 * i, needles);
    if (any == 0 && !IsFinalBlock(start, end)) continue;
    std::uint64_t places = 0;
    for (std::size_t i = 0; i < kWords; ++i) {
      places |= GatherTopBits(WordPlaces(block + 8 * i, needles)) << (8 * i);
    }
    if (IsFinalBlock(start, end)) places = TrimFinalBlock(bytes, start, end, needles, places);
    if (places != 0) return {start, places};
  }
  return {end, 0};
}

#if defined(__x86_64__)

// The places among the 16 bytes at `at`, as a byte of all ones each.
__m128i Sse2Places(const char* at, __m128i first, __m128i second, std::size_t secondOffset) {
  const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + secondOffset));
  return _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(here, first), _mm_cmpeq_epi8(next, second)),
                      _mm_cmpeq_epi8(here, _mm_set1_epi8(kEndOfText)));
}

BlockCandidates FindCandidatesWithSse2(const char* bytes, std::size_t from, std::size_t end,
                                       const MarkerNeedles& needles) {
  constexpr std::size_t kVectors = kBlockBytes / 16;
  const __m128i first = _mm_set1_epi8(needles.first);
  const __m128i second = _mm_set1_epi8(needles.second);
  for (std::size_t start = from; start < end; start += kBlockBytes) {
    const char* block = bytes + start;
    __builtin_prefetch(block + kPrefetchBytes);
    __m128i any = _mm_setzero_si128();
#pragma GCC unroll 4
    for (std::size_t i = 0; i < kVectors; ++i) {
      any = _mm_or_si128(any, Sse2Places(block + 16 * i, first, second, needles.secondOffset));
    }
    if (_mm_movemask_epi8(any) == 0 && !IsFinalBlock(start, end)) continue;
    std::uint64_t places = 0;
    for (std::size_t i = 0; i < kVectors; ++i) {
      const __m128i vector = Sse2Places(block + 16 * i, first, second, needles.secondOffset);
      places |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(vector))} << (16 * i);
    }
    if (IsFinalBlock(start, end)) places = TrimFinalBlock(bytes, start, end, needles, places);
    if (places != 0) return {start, places};
  }
  return {end, 0};
}

// The places among the 32 bytes at `at`, as a byte of all ones each.
__attribute__((target("avx2"))) __m256i Avx2Places(const char* at, __m256i first, __m256i second,
                                                   std::size_t secondOffset) {
  const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + secondOffset));
  return _mm256_or_si256(
      _mm256_and_si256(_mm256_cmpeq_epi8(here, first), _mm256_cmpeq_epi8(next, second)),
      _mm256_cmpeq_epi8(here, _mm256_set1_epi8(kEndOfText)));
}

__attribute__((target("avx2"))) BlockCandidates FindCandidatesWithAvx2(
    const char* bytes, std::size_t from, std::size_t end, const MarkerNeedles& needles) {
  const __m256i first = _mm256_set1_epi8(needles.first);
  const __m256i second = _mm256_set1_epi8(needles.second);
  const std::size_t offset = needles.secondOffset;
  for (std::size_t start = from; start < end; start += kBlockBytes) {
    const char* block = bytes + start;
    __builtin_prefetch(block + kPrefetchBytes);
    const __m256i low = Avx2Places(block, first, second, offset);
    const __m256i high = Avx2Places(block + 32, first, second, offset);
    const __m256i any = _mm256_or_si256(low, high);
    if (_mm256_testz_si256(any, any) != 0 && !IsFinalBlock(start, end)) continue;
    std::uint64_t places = std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(low))} |
                           std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32;
    if (IsFinalBlock(start, end)) places = TrimFinalBlock(bytes, start, end, needles, places);
    if (places != 0) return {start, places};
  }
  return {end, 0};
}

// True when this processor, and the system's saving of its registers, run AVX2.
bool HasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}

#endif

}  // namespace

MarkerNeedles NeedlesOf(std::string_view marker) {
  if (marker.size() == 1) return {marker[0], marker[0], 0};
  return {marker[0], marker[1], 1};
}

std::vector<BlockTest> SupportedBlockTests() {
  std::vector<BlockTest> tests{BlockTest::Words};
#if defined(__x86_64__)
  tests.push_back(BlockTest::Sse2);
  if (HasAvx2()) tests.push_back(BlockTest::Avx2);
#endif
  return tests;
}

BlockTest FastestBlockTest() {
  static const BlockTest fastest = SupportedBlockTests().back();
  return fastest;
}

FindCandidates CandidateFinder(BlockTest test) {
  if (test == BlockTest::Fastest) test = FastestBlockTest();
  switch (test) {
    case BlockTest::Words:
      return FindCandidatesWithWords;
#if defined(__x86_64__)
    case BlockTest::Sse2:
      return FindCandidatesWithSse2;
    case BlockTest::Avx2:
      if (HasAvx2()) return FindCandidatesWithAvx2;
      break;
#endif
    default:
      break;
  }
  throw std::invalid_argument("this processor cannot run the block test asked for");
}

}  // namespace quorvex
