// The streaming marker scan against the plain reference scan: for any bytes, any marker
// and any buffer size, the same marker offsets and the same size; a scan stopped by its
// caller (after some questions, or between buffers) finds a prefix of them. Made during
// the scan, the content key is ContentHash of the bytes read: the whole file unless the
// scan was stopped between buffers.
//
// Input: marker length, buffer size, when to stop, whether to make the content key (its
// lowest bit), the marker, the file.
// libFuzzer options: -max_len=1024

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bank/content_hash.h"
#include "bank/marker_scan.h"
#include "bank/marker_scan_reference.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr std::size_t kHeaderBytes = 4;

using quorvex::fuzzing::Require;

// One file of the fuzzer's own in memory, rewritten for every input.
int ScratchFile() {
  static const int fd = memfd_create("marker-scan-fuzz", MFD_CLOEXEC);
  Require(fd >= 0);
  return fd;
}

void Rewrite(int fd, std::string_view bytes) {
  Require(ftruncate(fd, 0) == 0);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    Require(n > 0);
    done += static_cast<std::size_t>(n);
  }
}

bool IsPrefix(const std::vector<std::int64_t>& part, const std::vector<std::int64_t>& whole) {
  return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// A marker the scan accepts: what the input gives, with CR and 26 turned into letters.
std::string MarkerFrom(std::string_view bytes) {
  std::string marker(bytes);
  for (char& c : marker) {
    if (c == '\r') c = '1';
    if (c == 26) c = 'A';
  }
  return marker;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderBytes) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t markerLength = 1 + data[0] % 4;
  // 0 stands for the program's own buffer size, anything else for a tiny buffer that
  // cuts markers and line ends apart.
  const std::size_t bufferBytes = data[1] == 0 ? quorvex::kScanBufferBytes : data[1];
  const int stopAfterBuffers = data[2] & 0x0F;  // 0: never
  const int stopAfterQuestions = data[2] >> 4;  // 0: never
  const bool withKey = (data[3] & 1) != 0;
  if (size < kHeaderBytes + markerLength) return 0;
  const std::string marker = MarkerFrom(input.substr(kHeaderBytes, markerLength));
  const std::string_view file = input.substr(kHeaderBytes + markerLength);
  const std::vector<std::int64_t> expected = quorvex::testing::ReferenceMarkerLines(file, marker);

  std::vector<std::int64_t> inMemory;
  const std::int64_t memorySize = quorvex::ScanMarkerLinesInBytes(file, marker, [&](std::int64_t offset) {
    inMemory.push_back(offset);
    return true;
  });
  Require(inMemory == expected);
  Require(memorySize == static_cast<std::int64_t>(file.size()));

  const int fd = ScratchFile();
  Rewrite(fd, file);
  std::vector<std::int64_t> streamed;
  int buffers = 0;
  quorvex::ContentHasher key;
  quorvex::ScanSettings settings;
  settings.bufferBytes = bufferBytes;
  if (withKey) settings.contentKey = &key;
  if (stopAfterBuffers != 0) settings.betweenBuffers = [&] { return ++buffers < stopAfterBuffers; };
  const quorvex::ScanOutcome outcome = quorvex::ScanMarkerLinesWith(fd, marker, [&](std::int64_t offset) {
    streamed.push_back(offset);
    return stopAfterQuestions == 0 || static_cast<int>(streamed.size()) < stopAfterQuestions;
  }, settings);
  Require(IsPrefix(streamed, expected));
  const bool stoppedByQuestions =
      stopAfterQuestions != 0 && static_cast<int>(streamed.size()) == stopAfterQuestions;
  const auto fileSize = static_cast<std::int64_t>(file.size());
  if (outcome.interrupted) {
    Require(stopAfterBuffers != 0 && buffers == stopAfterBuffers);
    // Stopped between buffers: the size is what had been read, whole buffers of it (one
    // more than the checks when reading on for the key after the examination ended).
    const auto read = [&](int count) { return std::min(fileSize, static_cast<std::int64_t>(bufferBytes) * count); };
    Require(outcome.size == read(buffers) || (withKey && outcome.size == read(buffers + 1)));
    // Every marker wholly read by then has been found, and no other.
    std::size_t wholeMarkers = 0;
    while (wholeMarkers < expected.size() &&
           expected[wholeMarkers] + static_cast<std::int64_t>(marker.size()) <= outcome.size) {
      ++wholeMarkers;
    }
    Require(stoppedByQuestions || streamed.size() == wholeMarkers);
  } else {
    Require(outcome.size == fileSize);
    Require(stoppedByQuestions || streamed == expected);
  }
  if (withKey) Require(key.Digest() == quorvex::ContentHash(file.substr(0, static_cast<std::size_t>(outcome.size))));
  return 0;
}
