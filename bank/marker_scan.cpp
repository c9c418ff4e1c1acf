// The streaming scan for marker lines: one fixed buffer refilled by read() (or, for a
// regular file, windows of it mapped and scanned where they are), a block test that finds
// the few places in it worth a closer look, and a little state carried from one piece to
// the next (the two bytes before the piece, a marker cut by its end).
//
// Whether a place begins a marker line is decided from the bytes around it alone: a line
// begins at offset 0, after a CR that no LF follows, and after the LF of a CR LF; the
// marker holds neither CR nor 26, so a line end or a 26 inside it is a mismatch; and the
// scan ends at the first 26, so no place after it is looked at.
#include "bank/marker_scan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "bank/mapped_window.h"
#include "bank/marker_scan_blocks.h"
#include "bank/question_bank.h"
#include "base/file_io.h"
#include "base/program_exit.h"

namespace quorvex {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr const char* kScanLocation = "ScanMarkerLines";
constexpr std::size_t kLargestBuffer = std::size_t{1} << 30;

// Examines a stream one piece at a time: bytes read into the buffer it owns, or bytes
// mapped from the file. The buffer is aligned to a block and has room before it for the
// two bytes that precede it in the stream and, after it, for the block test's reads past
// the bytes read.
class MarkerLineScanner {
 public:
  MarkerLineScanner(std::string_view marker, const std::function<bool(std::int64_t)>& onQuestion,
                    std::size_t capacity, FindCandidates findCandidates)
      : marker_(marker),
        onQuestion_(onQuestion),
        findCandidates_(findCandidates),
        needles_(NeedlesOf(marker)),
        capacity_(capacity),
        storage_(std::make_unique<char[]>(capacity + 3 * kBlockBytes)) {
    const auto storageStart = reinterpret_cast<std::uintptr_t>(storage_.get());
    bytes_ = storage_.get() + ((kBlockBytes - (storageStart + 2) % kBlockBytes) % kBlockBytes) + 2;
  }

  char* Space() { return bytes_; }
  std::size_t Capacity() const { return capacity_; }
  // The bytes examined so far: the stream offset of the next byte to examine.
  std::int64_t Examined() const { return progress_.offset; }

  // Examines the `count` bytes (at least one) just read into Space(), which follow those
  // examined before. False once the scan is over: a 26 was reached or onQuestion asked to
  // stop.
  bool Examine(std::size_t count) {
    bytes_[-2] = progress_.lastTwo[0];
    bytes_[-1] = progress_.lastTwo[1];
    return ExamineAt(bytes_, count);
  }

  // Examines `count` bytes (at least one) where they are, which follow those examined
  // before: the two bytes before `data` must be the stream's two before it, and
  // kBlockBytes + 1 bytes after its end readable (mapped bytes of the same file).
  bool ExamineInPlace(const char* data, std::size_t count) { return ExamineAt(data, count); }

  // What the scan has examined so far, to go back to if the bytes of the next piece could
  // not be read to its end. Marker lines already reported are not reported again.
  struct Progress {
    std::int64_t offset = 0;               // the stream offset of the next piece's first byte
    std::int64_t cutMarkerOffset = 0;      // where the marker cut by the last piece began
    std::size_t markerBytesPending = 0;    // its bytes still to compare; 0 when none
    // The stream's last two bytes; at first, offset 0 begins a line whatever its first
    // byte: it is as if a CR LF came before it.
    char lastTwo[2] = {kCarriageReturn, kLineFeed};
  };
  const Progress& Saved() const { return progress_; }
  void GoBackTo(const Progress& progress) { progress_ = progress; }

  // The end of the last marker line reported: bytes examined as they were, even when
  // the scan went back to examine them again and found the file cut shorter.
  std::int64_t ReportedThrough() const {
    return lastReported_ < 0 ? 0 : lastReported_ + static_cast<std::int64_t>(marker_.size());
  }

 private:
  bool ExamineAt(const char* data, std::size_t count) {
    if (progress_.markerBytesPending != 0 && !FinishCutMarker(data, count)) return false;
    for (BlockCandidates block = findCandidates_(data, 0, count, needles_); block.start < count;
         block = findCandidates_(data, block.start + kBlockBytes, count, needles_)) {
      for (std::uint64_t places = block.places; places != 0; places &= places - 1) {
        const std::size_t at = block.start + static_cast<std::size_t>(std::countr_zero(places));
        if (data[at] == kEndOfText) return false;
        if (BeginsLine(data + at) && !TryMarkerAt(data, at, count)) return false;
      }
    }
    progress_.lastTwo[0] = count >= 2 ? data[count - 2] : progress_.lastTwo[1];
    progress_.lastTwo[1] = data[count - 1];
    progress_.offset += static_cast<std::int64_t>(count);
    return true;
  }

  // True when a line begins at `byte`; the two bytes before it are the stream's.
  static bool BeginsLine(const char* byte) {
    if (byte[-1] == kCarriageReturn) return byte[0] != kLineFeed;
    return byte[-1] == kLineFeed && byte[-2] == kCarriageReturn;
  }

  // Compares the line beginning at data[at] with the marker, as far as the piece reaches;
  // a marker cut by the piece's end is finished with the next piece. False when
  // onQuestion asked to stop.
  bool TryMarkerAt(const char* data, std::size_t at, std::size_t count) {
    const std::size_t available = std::min(marker_.size(), count - at);
    if (std::memcmp(data + at, marker_.data(), available) != 0) return true;
    const std::int64_t offset = progress_.offset + static_cast<std::int64_t>(at);
    if (available == marker_.size()) return Report(offset);
    progress_.cutMarkerOffset = offset;
    progress_.markerBytesPending = marker_.size() - available;
    return true;
  }

  // Compares the rest of a marker cut by the last piece's end with this piece's first
  // bytes. No other line can begin before the marker's end: that would take a CR in it.
  bool FinishCutMarker(const char* data, std::size_t count) {
    const std::size_t matched = marker_.size() - progress_.markerBytesPending;
    const std::size_t available = std::min(progress_.markerBytesPending, count);
    if (std::memcmp(data, marker_.data() + matched, available) != 0) {
      progress_.markerBytesPending = 0;
      return true;
    }
    progress_.markerBytesPending -= available;
    return progress_.markerBytesPending != 0 || Report(progress_.cutMarkerOffset);
  }

  // Tells onQuestion of the marker line at `offset`, unless it was told before the scan
  // went back to examine a piece again.
  bool Report(std::int64_t offset) {
    if (offset <= lastReported_) return true;
    lastReported_ = offset;
    return onQuestion_(offset);
  }

  std::string_view marker_;
  const std::function<bool(std::int64_t)>& onQuestion_;
  FindCandidates findCandidates_;
  MarkerNeedles needles_;
  std::size_t capacity_;
  std::unique_ptr<char[]> storage_;
  char* bytes_ = nullptr;
  Progress progress_;
  std::int64_t lastReported_ = -1;  // the offset of the last marker line reported
};

// Refuses a marker that could never stand at a line's start.
void CheckMarker(std::string_view marker) {
  if (marker.empty() || marker.find_first_of("\r\x1a") != std::string_view::npos) {
    throw std::invalid_argument("a question marker must be non-empty and hold no CR or 26");
  }
}

// Puts the file position at the start; a pipe, which cannot seek, is read from where it is.
void RewindUnlessPipe(int fd) {
  if (lseek(fd, 0, SEEK_SET) < 0 && errno != ESPIPE) throw RuntimeError{errno, kScanLocation};
}

// One read() of up to `capacity` bytes, repeated only when a signal interrupts it.
std::size_t ReadSome(int fd, char* buffer, std::size_t capacity) {
  const ssize_t got = ReadRetrying(fd, buffer, capacity);
  if (got < 0) throw RuntimeError{errno, kScanLocation};
  return static_cast<std::size_t>(got);
}

// The size a regular file reports, or -1 for anything else.
std::int64_t ReportedSize(int fd) {
  struct stat status {};
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) return status.st_size;
  return -1;
}

// Asks the caller's check, if any, whether the scan goes on after a buffer.
bool GoOnAfterBuffer(const ScanSettings& settings) {
  return !settings.betweenBuffers || settings.betweenBuffers();
}

// The size of a file whose scan ended after `bytesRead` bytes: what a regular file
// reports; anything else is read on, counting, to its end or past the byte limit.
ScanOutcome SizeAfterEarlyStop(int fd, std::int64_t bytesRead, MarkerLineScanner& scanner,
                               const ScanSettings& settings) {
  if (const std::int64_t reported = ReportedSize(fd); reported >= 0) {
    return {std::max(reported, bytesRead), false};
  }
  std::int64_t size = bytesRead;
  while (size <= settings.byteLimit) {
    const std::size_t got = ReadSome(fd, scanner.Space(), scanner.Capacity());
    if (got == 0) break;
    size += static_cast<std::int64_t>(got);
    if (!GoOnAfterBuffer(settings)) return {size, true};
  }
  return {size, false};
}

// How the examination of one mapped window ended.
enum class WindowEnd {
  GoOn,     // every byte examined
  Over,     // a 26 was reached or onQuestion asked to stop
  Faulted,  // a page was gone (the file was cut shorter): the scanner is back where it was
};

// Examines `count` bytes of `window` from `from` on. A fault in the window (its pages
// beyond the file's end now) jumps back here from the SIGBUS handler; the block test and
// the comparisons it interrupts hold nothing that needs undoing, and the scanner goes back
// to its progress before the step. Marker lines it reported before the fault it does not
// report again.
WindowEnd ExamineWindow(MarkerLineScanner& scanner, const MappedWindow& window, std::size_t from,
                        std::size_t count) {
  const MarkerLineScanner::Progress before = scanner.Saved();
  sigjmp_buf jump;
  const FaultGuard guard(window, &jump);
  if (sigsetjmp(jump, 1) != 0) {
    scanner.GoBackTo(before);
    return WindowEnd::Faulted;
  }
  return scanner.ExamineInPlace(window.Bytes() + from, count) ? WindowEnd::GoOn : WindowEnd::Over;
}

// Rounds `bytes` up to whole pages, and to two pages at least.
std::int64_t WholePages(std::size_t bytes, std::int64_t page) {
  const auto asked = static_cast<std::int64_t>(std::min(bytes, kLargestBuffer));
  return std::max((asked + page - 1) / page * page, 2 * page);
}

// Scans the regular file `fd`, which reported `size` bytes, on from what the scanner has
// examined (two bytes at least), through windows mapped one at a time. A window begins at
// the page holding the two bytes before its first byte to examine; its examination ends
// kBlockBytes + 1 bytes before the window's end, at a multiple of kBlockBytes, so that the
// block test reads only mapped bytes, and the next window begins there. The outcome when
// the scan is over; none when it is to go on with read() from what the scanner has
// examined: for the file's last bytes, after a window that could not be mapped, and after
// a fault, where read() finds the file's new end as it would have without the mapping.
std::optional<ScanOutcome> ScanMapped(int fd, std::int64_t size, MarkerLineScanner& scanner,
                                      const ScanSettings& settings) {
  const BusErrorHandler handler;
  if (!handler.IsInstalled()) return std::nullopt;
  const auto page = static_cast<std::int64_t>(sysconf(_SC_PAGESIZE));
  const std::int64_t windowBytes = WholePages(settings.mapWindowBytes, page);
  constexpr auto kBlock = static_cast<std::int64_t>(kBlockBytes);
  const std::int64_t stepBytes =
      std::max(kBlock, static_cast<std::int64_t>(std::min(settings.mapStepBytes, kLargestBuffer)));
  for (;;) {
    const std::int64_t windowStart = (scanner.Examined() - 2) / page * page;
    const std::int64_t windowEnd = std::min(windowStart + windowBytes, size);
    const std::int64_t examineTo = (windowEnd - (kBlock + 1)) / kBlock * kBlock;
    if (examineTo <= scanner.Examined()) return std::nullopt;
    MappedWindow window(fd, windowStart, static_cast<std::size_t>(windowEnd - windowStart));
    if (!window.IsMapped()) return std::nullopt;
    while (scanner.Examined() < examineTo) {
      const std::int64_t start = scanner.Examined();
      const std::int64_t end = std::min(examineTo, (start + stepBytes) / kBlock * kBlock);
      const MarkerLineScanner::Progress before = scanner.Saved();
      switch (ExamineWindow(scanner, window, static_cast<std::size_t>(start - windowStart),
                            static_cast<std::size_t>(end - start))) {
        case WindowEnd::GoOn:
          break;
        case WindowEnd::Over:
          return SizeAfterEarlyStop(fd, end, scanner, settings);
        case WindowEnd::Faulted:
          return std::nullopt;
      }
      // Cut shorter within the step's last page, the file reads as zeros to that page's
      // end instead of faulting: bytes it no longer has, examined again with read().
      if (ReportedSize(fd) < end) {
        scanner.GoBackTo(before);
        return std::nullopt;
      }
      // The pages before the two bytes the next step looks back at are read no more (the
      // window's last step leaves them to the unmapping).
      if (end < examineTo) window.Release(static_cast<std::size_t>((end - 2) / page * page - windowStart));
      if (!GoOnAfterBuffer(settings)) return ScanOutcome{end, true};
      if (end > settings.byteLimit) return ScanOutcome{std::max(ReportedSize(fd), end), false};
    }
  }
}

}  // namespace

ScanOutcome ScanMarkerLinesWith(int fd, std::string_view marker,
                                const std::function<bool(std::int64_t offset)>& onQuestion,
                                const ScanSettings& settings) {
  CheckMarker(marker);
  const FindCandidates findCandidates = CandidateFinder(settings.blockTest);
  RewindUnlessPipe(fd);
  const std::size_t capacity = std::clamp<std::size_t>(settings.bufferBytes, 1, kLargestBuffer);
  MarkerLineScanner scanner(marker, onQuestion, capacity, findCandidates);
  // Anything but a regular file (a pipe, a terminal, a device) is only ever read; so is
  // a file whose first read() comes back short, such as the kernel's files that claim
  // a size their text does not have.
  std::int64_t mappableSize = settings.mapWindowBytes == 0 ? -1 : ReportedSize(fd);
  std::int64_t bytesRead = 0;
  while (const std::size_t got = ReadSome(fd, scanner.Space(), scanner.Capacity())) {
    bytesRead += static_cast<std::int64_t>(got);
    if (!scanner.Examine(got)) return SizeAfterEarlyStop(fd, bytesRead, scanner, settings);
    if (!GoOnAfterBuffer(settings)) return {std::max(bytesRead, scanner.ReportedThrough()), true};
    if (bytesRead > settings.byteLimit) return {std::max(ReportedSize(fd), bytesRead), false};
    if (bytesRead >= 2 && mappableSize > bytesRead) {
      const std::int64_t size = std::exchange(mappableSize, -1);  // decided once
      if (got < scanner.Capacity()) continue;
      if (const std::optional<ScanOutcome> outcome = ScanMapped(fd, size, scanner, settings)) return *outcome;
      bytesRead = scanner.Examined();
      if (lseek(fd, bytesRead, SEEK_SET) < 0) throw RuntimeError{errno, kScanLocation};
    }
  }
  // A file cut shorter during the scan ends where read() finds its end now, or after the
  // last marker line reported, whichever is later: those bytes were examined.
  return {std::max(bytesRead, scanner.ReportedThrough()), false};
}

std::int64_t ScanMarkerLinesWithBuffer(int fd, std::string_view marker,
                                       const std::function<bool(std::int64_t offset)>& onQuestion,
                                       std::size_t bufferBytes) {
  ScanSettings settings;
  settings.bufferBytes = bufferBytes;
  return ScanMarkerLinesWith(fd, marker, onQuestion, settings).size;
}

std::int64_t ScanMarkerLinesInBytes(std::string_view bytes, std::string_view marker,
                                    const std::function<bool(std::int64_t offset)>& onQuestion) {
  CheckMarker(marker);
  // No larger a buffer than the bytes need: `check` scans small files this way.
  const std::size_t capacity = std::clamp<std::size_t>(bytes.size(), 1, kScanBufferBytes);
  MarkerLineScanner scanner(marker, onQuestion, capacity, CandidateFinder(BlockTest::Fastest));
  const auto size = static_cast<std::int64_t>(bytes.size());
  // Through the scanner's own buffer, which has the room its block test reads beyond the bytes.
  while (!bytes.empty()) {
    const std::size_t count = std::min(bytes.size(), scanner.Capacity());
    std::memcpy(scanner.Space(), bytes.data(), count);
    bytes.remove_prefix(count);
    if (!scanner.Examine(count)) break;
  }
  return size;
}

std::int64_t ScanMarkerLines(int fd, std::string_view marker,
                             const std::function<bool(std::int64_t offset)>& onQuestion) {
  return ScanMarkerLinesWith(fd, marker, onQuestion, ScanSettings{}).size;
}

}  // namespace quorvex
