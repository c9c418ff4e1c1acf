#pragma once
// The marker-line scanner behind ScanMarkerLines, with the settings a caller may change:
// the buffer size (tests pass tiny buffers so that markers and line ends straddle reads),
// the most bytes read, a check between buffers, and which block test runs.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

namespace quorvex {

// Small enough that the bytes each read() copies are still in the processor's cache
// (L2) when the block test reads them; large enough that read() calls cost little.
inline constexpr std::size_t kScanBufferBytes = std::size_t{128} << 10;

// After its first buffer, a regular file is scanned in place through a mapping of this
// many bytes of it at a time (a window), with no copy into a buffer. Each window is
// unmapped before the next is mapped, so no more than this much of the file is resident
// in the process at once. Larger windows cost fewer mappings but make more resident: the
// kernel maps the page cache's large pages whole where the window holds them.
inline constexpr std::size_t kScanMapWindowBytes = std::size_t{1} << 20;

// The bytes of a window examined between two checks between buffers; the pages of each
// step but a window's last are given back once it is examined.
inline constexpr std::size_t kScanMapStepBytes = kScanMapWindowBytes;

// A scan reads no further once it has read more than this: the largest file size the
// signed 32-bit question index holds. A device such as /dev/zero claims no size and never
// ends, so the limit counts the bytes read.
inline constexpr std::int64_t kScanByteLimit = std::numeric_limits<std::int32_t>::max();

// How each 64-byte block is tested for the bytes that may matter: the marker's first
// bytes and byte 26. All give the same result; they differ in speed and in the processors
// that run them.
enum class BlockTest {
  Fastest,  // the fastest this processor runs
  Words,    // plain 64-bit words, on any processor
  Sse2,     // 16-byte vectors, on every x86-64 processor
  Avx2,     // 32-byte vectors, on x86-64 processors that have AVX2
};

// The block tests this processor runs (Fastest left out), the portable one first.
std::vector<BlockTest> SupportedBlockTests();

// The block test that Fastest stands for here.
BlockTest FastestBlockTest();

struct ScanSettings {
  std::size_t bufferBytes = kScanBufferBytes;  // bytes asked of each read(); 0 counts as 1
  // Bytes of a regular file mapped at a time after its first buffer, rounded up to whole
  // pages and to two pages at least; 0 reads every file with read().
  std::size_t mapWindowBytes = kScanMapWindowBytes;
  std::size_t mapStepBytes = kScanMapStepBytes;  // examined between checks; one block at least
  std::int64_t byteLimit = kScanByteLimit;     // stop once more than this has been read
  // Called after each buffer or step has been examined, before the next; returning false
  // stops the scan (ScanOutcome::interrupted). Cheap enough for a check of signal flags.
  // An exception it throws leaves the scan as it is.
  std::function<bool()> betweenBuffers;
  BlockTest blockTest = BlockTest::Fastest;
};

struct ScanOutcome {
  // The file's size. Past byteLimit, the bytes read or the size a regular file reports,
  // whichever is more (so always beyond the limit); when interrupted, the bytes read.
  std::int64_t size = 0;
  bool interrupted = false;  // betweenBuffers stopped the scan

  friend bool operator==(const ScanOutcome&, const ScanOutcome&) = default;
};

// ScanMarkerLines with the given settings. A block test this processor cannot run
// throws std::invalid_argument.
ScanOutcome ScanMarkerLinesWith(int fd, std::string_view marker,
                                const std::function<bool(std::int64_t offset)>& onQuestion,
                                const ScanSettings& settings);

// ScanMarkerLines over bytes already in memory, as if they were the whole file.
std::int64_t ScanMarkerLinesInBytes(std::string_view bytes, std::string_view marker,
                                    const std::function<bool(std::int64_t offset)>& onQuestion);

// ScanMarkerLines, reading the file `bufferBytes` bytes at a time.
std::int64_t ScanMarkerLinesWithBuffer(int fd, std::string_view marker,
                                       const std::function<bool(std::int64_t offset)>& onQuestion,
                                       std::size_t bufferBytes);

}  // namespace quorvex
