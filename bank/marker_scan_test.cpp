#include "bank/marker_scan.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bank/marker_scan_reference.h"
#include "bank/question_bank.h"
#include "tests/support/question_files.h"

namespace quorvex {
namespace {

using namespace std::string_literals;
using testing::TemporaryFolder;

// What one scan reported.
struct ScanResult {
  std::vector<std::int64_t> starts;
  std::int64_t size = 0;
  bool interrupted = false;
};

// Scans `fd` for `marker` with the given settings, stopping after `stopAfter` marker lines.
ScanResult ScanWith(int fd, std::string_view marker, const ScanSettings& settings,
                    std::size_t stopAfter = SIZE_MAX) {
  ScanResult result;
  const ScanOutcome outcome = ScanMarkerLinesWith(
      fd, marker,
      [&](std::int64_t offset) {
        result.starts.push_back(offset);
        return result.starts.size() < stopAfter;
      },
      settings);
  result.size = outcome.size;
  result.interrupted = outcome.interrupted;
  return result;
}

// Scans `fd` for `marker`, stopping the scan after `stopAfter` marker lines.
ScanResult Scan(int fd, std::string_view marker, std::size_t bufferBytes,
                std::size_t stopAfter = SIZE_MAX) {
  ScanResult result;
  result.size = ScanMarkerLinesWithBuffer(
      fd, marker,
      [&](std::int64_t offset) {
        result.starts.push_back(offset);
        return result.starts.size() < stopAfter;
      },
      bufferBytes);
  return result;
}

// A pipe already holding `bytes`, its writing end closed; returns the reading end.
int PipeHolding(std::string_view bytes) {
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
  if (write(ends[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("pipe write failed");
  }
  close(ends[1]);
  return ends[0];
}

TEST(ScanMarkerLines, MatchesALongerMarkerAcrossBufferBoundaries) {
  const std::string text = "QUESTION 1\r\nQUEST\r\nQUESTIONS\r\nQUESTIO";
  const TemporaryFolder directory;
  const int fd = open(directory.Write("pool.txt", text).c_str(), O_RDONLY | O_CLOEXEC);
  for (std::size_t bufferBytes = 1; bufferBytes <= text.size(); ++bufferBytes) {
    EXPECT_EQ(Scan(fd, "QUESTION", bufferBytes).starts, (std::vector<std::int64_t>{0, 19}))
        << "buffer of " << bufferBytes;
  }
  close(fd);
}

TEST(ScanMarkerLines, CountsEveryByteOfTheFileWhenTheScanEndsEarly) {
  // Ended by a 26 or by the caller, on a file that reports its size and on a pipe that
  // has to be read to its end.
  const std::string text = "1A one\r\n1A two\r\n\x1A" "1A three\r\n"s + std::string(100, 'x');
  const auto size = static_cast<std::int64_t>(text.size());
  const TemporaryFolder directory;
  const std::string path = directory.Write("1A.TXT", text);
  for (const std::size_t bufferBytes : {3, 64, 1 << 20}) {
    SCOPED_TRACE("buffer of " + std::to_string(bufferBytes));
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(Scan(file, kQuestionMarker, bufferBytes).size, size);
    EXPECT_EQ(Scan(file, kQuestionMarker, bufferBytes, 1).size, size);
    close(file);
    for (const std::size_t stopAfter : {std::size_t{1}, SIZE_MAX}) {
      const int pipeEnd = PipeHolding(text);
      const ScanResult result = Scan(pipeEnd, kQuestionMarker, bufferBytes, stopAfter);
      EXPECT_EQ(result.size, size) << "pipe, stop after " << stopAfter;
      EXPECT_EQ(result.starts.size(), std::min<std::size_t>(stopAfter, 2));
      close(pipeEnd);
    }
  }
}

TEST(ScanMarkerLines, StartsFromTheBeginningOfTheFileWhereverItsPositionWas) {
  const TemporaryFolder directory;
  const int fd = open(directory.Write("1A.TXT", "1A one\r\n1A two").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(lseek(fd, 5, SEEK_SET), 5);
  EXPECT_EQ(Scan(fd, kQuestionMarker, kScanBufferBytes).starts, (std::vector<std::int64_t>{0, 8}));
  close(fd);
}

TEST(ScanMarkerLines, ThrowsTheSystemsErrorNumberWhenAReadFails) {
  const TemporaryFolder directory;
  const int fd = open(directory.path().c_str(), O_RDONLY | O_CLOEXEC);
  try {
    Scan(fd, kQuestionMarker, kScanBufferBytes);
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code, EISDIR);
  }
  close(fd);
}

TEST(ScanMarkerLines, RefusesAMarkerThatCannotBeginALine) {
  for (const std::string_view marker : {"", "\r", "1\x1A"}) {
    EXPECT_THROW(Scan(-1, marker, kScanBufferBytes), std::invalid_argument) << marker.size();
  }
}

// A random file made of the bytes the scan cares about, with runs of one ordinary byte
// now and then so that whole blocks hold nothing; 26 is rare, or absent, so that most
// files are scanned to their end.
std::string RandomScanInput(std::mt19937& random, std::size_t maxLength = 800) {
  static constexpr char kBytes[] = {'1', '1', 'A', 'A', '\r', '\r', '\n', '\n', 'x', 'x'};
  const unsigned endOfTextOneIn = std::array<unsigned, 3>{0, 40, 400}[random() % 3];
  const std::size_t length = random() % maxLength;
  std::string bytes;
  while (bytes.size() < length) {
    if (random() % 16 == 0) {
      bytes.append(random() % 200, 'x');
    } else if (endOfTextOneIn != 0 && random() % endOfTextOneIn == 0) {
      bytes += '\x1A';
    } else {
      bytes += kBytes[random() % std::size(kBytes)];
    }
  }
  return bytes;
}

// A marker of one to three bytes (never CR or 26, which no marker may hold).
std::string RandomMarker(std::mt19937& random) {
  static constexpr char kBytes[] = {'1', '1', '1', 'A', 'A', '\n', 'x'};
  std::string marker(1 + random() % 3, ' ');
  for (char& byte : marker) byte = kBytes[random() % std::size(kBytes)];
  return marker;
}

// Bytes as C string escapes, to show a failing input whole.
std::string Escaped(std::string_view bytes) {
  std::string shown;
  for (const char byte : bytes) {
    if (byte == '\r') shown += "\\r";
    else if (byte == '\n') shown += "\\n";
    else if (byte == '\x1A') shown += "\\x1A";
    else shown += byte;
  }
  return shown;
}

// Every buffer size from 1 byte to a few blocks, and the one the program uses.
std::vector<std::size_t> DifferentialBufferSizes() {
  std::vector<std::size_t> sizes;
  for (std::size_t size = 1; size <= 300; ++size) sizes.push_back(size);
  sizes.push_back(kScanBufferBytes);
  return sizes;
}

// What the reference scan finds in `bytes`, and what a scan asked to stop after a random
// marker line (or after one more than there are) must have reported by then.
struct ReferenceOutcome {
  std::vector<std::int64_t> starts;
  std::size_t stopAfter;
  std::vector<std::int64_t> startsBeforeStop;
};

ReferenceOutcome ReferenceScan(const std::string& bytes, const std::string& marker, std::mt19937& random) {
  ReferenceOutcome outcome;
  outcome.starts = testing::ReferenceMarkerLines(bytes, marker);
  outcome.stopAfter = 1 + random() % (outcome.starts.size() + 1);
  outcome.startsBeforeStop.assign(
      outcome.starts.begin(),
      outcome.starts.begin() + static_cast<std::ptrdiff_t>(std::min(outcome.stopAfter, outcome.starts.size())));
  return outcome;
}

TEST(ScanMarkerLines, FindsWhatTheReferenceScanFindsForAnyBytesBuffersAndBlockTest) {
  std::mt19937 random(15);
  const TemporaryFolder directory;
  const std::vector<std::size_t> bufferSizes = DifferentialBufferSizes();
  for (int round = 0; round < 100; ++round) {
    const std::string marker = RandomMarker(random);
    const std::string bytes = RandomScanInput(random);
    const auto [expected, stopAfter, expectedBeforeStop] = ReferenceScan(bytes, marker, random);
    const int fd = open(directory.Write("1A.TXT", bytes).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (const BlockTest test : SupportedBlockTests()) {
      for (const std::size_t bufferBytes : bufferSizes) {
        ScanSettings settings;
        settings.bufferBytes = bufferBytes;
        settings.blockTest = test;
        const ScanResult whole = ScanWith(fd, marker, settings);
        const ScanResult stopped = ScanWith(fd, marker, settings, stopAfter);
        if (whole.starts != expected || stopped.starts != expectedBeforeStop ||
            whole.size != static_cast<std::int64_t>(bytes.size())) {
          close(fd);
          FAIL() << "marker \"" << Escaped(marker) << "\", block test " << static_cast<int>(test)
                 << ", buffer of " << bufferBytes << ", stop after " << stopAfter << ", file \""
                 << Escaped(bytes) << "\"\n"
                 << ::testing::PrintToString(whole.starts) << " found, "
                 << ::testing::PrintToString(expected) << " expected";
        }
      }
    }
    close(fd);
  }
}

std::size_t PageBytes() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

TEST(ScanMarkerLines, FindsWhatTheReferenceScanFindsThroughMappedWindowsOfAnySize) {
  // Files of a few pages, the first buffer of any size, then windows of one to three
  // pages examined in steps of one block and more: the ends of buffers, windows and
  // steps fall everywhere.
  std::mt19937 random(1515);
  const TemporaryFolder directory;
  const std::size_t page = PageBytes();
  for (int round = 0; round < 40; ++round) {
    const std::string marker = RandomMarker(random);
    const std::string bytes = RandomScanInput(random, 5 * page);
    const auto [expected, stopAfter, expectedBeforeStop] = ReferenceScan(bytes, marker, random);
    const int fd = open(directory.Write("1A.TXT", bytes).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (const BlockTest test : SupportedBlockTests()) {
      for (const std::size_t bufferBytes : {std::size_t{1}, std::size_t{2}, 1 + random() % 300, kScanBufferBytes}) {
        for (const std::size_t windowBytes : {page, 2 * page, 3 * page}) {
          for (const std::size_t stepBytes : {std::size_t{64}, 65 + random() % 1500, kScanMapStepBytes}) {
            ScanSettings settings;
            settings.bufferBytes = bufferBytes;
            settings.mapWindowBytes = windowBytes;
            settings.mapStepBytes = stepBytes;
            settings.blockTest = test;
            const ScanResult whole = ScanWith(fd, marker, settings);
            const ScanResult stopped = ScanWith(fd, marker, settings, stopAfter);
            if (whole.starts != expected || stopped.starts != expectedBeforeStop ||
                whole.size != static_cast<std::int64_t>(bytes.size())) {
              close(fd);
              FAIL() << "marker \"" << Escaped(marker) << "\", block test " << static_cast<int>(test)
                     << ", buffer of " << bufferBytes << ", window of " << windowBytes << ", step of "
                     << stepBytes << ", stop after " << stopAfter << ", file \"" << Escaped(bytes) << "\"\n"
                     << ::testing::PrintToString(whole.starts) << " found, "
                     << ::testing::PrintToString(expected) << " expected";
            }
          }
        }
      }
    }
    close(fd);
  }
}

TEST(ScanMarkerLinesWith, ChecksBetweenBuffersAndStopsWhenTheCheckSaysSo) {
  const TemporaryFolder directory;
  // Marker lines at 0 and 40, a 26 at 48, 95 bytes in all; read 10 bytes at a time, the
  // 26 is in the fifth buffer, after which a pipe is read on, counting, to its end.
  const std::string bytes =
      "1A one\r\n" + std::string(30, 'x') + "\r\n1A two\r\n\x1A" + std::string(46, 'x');
  const std::string path = directory.Write("1A.TXT", bytes);
  const std::vector<std::int64_t> allStarts{0, 40};
  struct CheckCase {
    const char* name;
    bool pipe;
    int stopAtCall;  // 0: never
    ScanResult expected;
    int calls;
  };
  const CheckCase cases[] = {
      {"file, never stopped", false, 0, {allStarts, 95, false}, 4},
      {"file, stopped after the first buffer", false, 1, {{0}, 10, true}, 1},
      {"file, stopped after the fourth buffer", false, 4, {{0}, 40, true}, 4},
      {"pipe, never stopped", true, 0, {allStarts, 95, false}, 9},
      {"pipe, stopped while counting on past the 26", true, 7, {allStarts, 80, true}, 7},
  };
  for (const CheckCase& test : cases) {
    SCOPED_TRACE(test.name);
    const int fd = test.pipe ? PipeHolding(bytes) : open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int calls = 0;
    ScanSettings settings;
    settings.bufferBytes = 10;
    settings.betweenBuffers = [&] { return ++calls != test.stopAtCall; };
    const ScanResult result = ScanWith(fd, kQuestionMarker, settings);
    EXPECT_EQ(result.starts, test.expected.starts);
    EXPECT_EQ(result.size, test.expected.size);
    EXPECT_EQ(result.interrupted, test.expected.interrupted);
    EXPECT_EQ(calls, test.calls);
    close(fd);
  }
}

TEST(ScanMarkerLinesWith, StopsAtTheByteLimitByTheBytesReadNotTheSizeClaimed) {
  // /dev/zero claims no size and never ends; a pipe is counted on past a 26 by reading.
  const TemporaryFolder directory;
  const std::string bytes = "1A\r\n\x1A"s + std::string(5000, 'x');
  const std::string path = directory.Write("1A.TXT", bytes);
  ScanSettings settings;
  settings.bufferBytes = 64;
  settings.byteLimit = 1000;
  const int zero = open("/dev/zero", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(zero, 0);
  const ScanResult endless = ScanWith(zero, kQuestionMarker, settings);
  EXPECT_EQ(endless.size, 1024);
  close(zero);
  const int pipeEnd = PipeHolding(bytes);
  EXPECT_EQ(ScanWith(pipeEnd, kQuestionMarker, settings).size, 1024);
  close(pipeEnd);
  // A regular file stopped at the limit still reports its whole size.
  const int file = open(directory.Write("big.txt", std::string(5000, 'x')).c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_EQ(ScanWith(file, kQuestionMarker, settings).size, 5000);
  close(file);
}

// A question file of a few pages: marker lines with lines of x between them, of lengths
// that put the marker lines at every offset within a page.
std::string QuestionsOverPages(std::size_t pages) {
  std::mt19937 random(16);
  std::string bytes;
  for (int k = 1; bytes.size() < pages * PageBytes(); ++k) {
    bytes += "1A-" + std::to_string(k) + "\r\n" + std::string(40 + random() % 500, 'x') + "\r\n";
  }
  return bytes;
}

// Whether this process has a mapping of the file at `path`.
bool IsMapped(const std::string& path) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.size() >= path.size() && line.compare(line.size() - path.size(), path.size(), path) == 0) return true;
  }
  return false;
}

TEST(ScanMarkerLinesWith, EndsAFileCutShorterDuringTheScanAsReadingItWould) {
  // The file is cut shorter from onQuestion, or between two steps, ahead of the scan or
  // behind it. The scan ends as a read() scan of the same file ends when it is cut at the
  // same point: one reading a byte at a time (which has read no further than the marker
  // line reported), or one whose buffers end where the steps end.
  const std::string bytes = QuestionsOverPages(6);
  const TemporaryFolder directory;
  const std::size_t markerLines = testing::ReferenceMarkerLines(bytes, kQuestionMarker).size();
  const auto page = static_cast<std::int64_t>(PageBytes());
  struct CutCase {
    const char* name;
    std::size_t atQuestion;  // cut when this marker line (0: never) is reported...
    int atCheck;             // ...or at this check between steps (0: never)
    std::int64_t cutTo;      // bytes left: from the marker line's offset when cut there
  };
  const CutCase cases[] = {
      {"from onQuestion, within the same page", 8, 0, 40},
      {"from onQuestion, a page further", 8, 0, page + 7},
      {"from onQuestion, three pages further", 8, 0, 3 * page + 300},
      {"from onQuestion, through the marker line", 8, 0, 1},
      {"from onQuestion, behind the scan", 20, 0, -3000},
      {"between steps, a page ahead", 0, 3, 3 * 512 + page},
      {"between steps, within the next step", 0, 4, 4 * 512 + 100},
      {"between steps, behind the scan", 0, 6, 700},
      {"between steps, to nothing", 0, 2, 0},
  };
  for (const CutCase& test : cases) {
    SCOPED_TRACE(test.name);
    const auto scanCutting = [&](bool mapped) {
      const std::string file = directory.Write("1A.TXT", bytes).string();
      const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
      std::int64_t cutTo = test.cutTo;
      const auto cut = [&] { EXPECT_EQ(truncate(file.c_str(), std::max<std::int64_t>(cutTo, 0)), 0); };
      ScanSettings settings;
      settings.bufferBytes = mapped || test.atCheck != 0 ? 512 : 1;
      settings.mapWindowBytes = mapped ? kScanMapWindowBytes : 0;
      settings.mapStepBytes = 512;
      int checks = 0;
      settings.betweenBuffers = [&] {
        if (++checks == test.atCheck) cut();
        return true;
      };
      ScanResult result;
      const ScanOutcome outcome = ScanMarkerLinesWith(
          fd, kQuestionMarker,
          [&](std::int64_t offset) {
            result.starts.push_back(offset);
            if (result.starts.size() == test.atQuestion) {
              cutTo += offset;
              cut();
            }
            return true;
          },
          settings);
      close(fd);
      result.size = outcome.size;
      return result;
    };
    const ScanResult read = scanCutting(false);
    const ScanResult mapped = scanCutting(true);
    EXPECT_EQ(mapped.starts, read.starts);
    EXPECT_EQ(mapped.size, read.size);
    EXPECT_LT(read.starts.size(), markerLines);  // the cut was seen
  }
}

// Notes a SIGBUS that reaches it.
volatile std::sig_atomic_t gBusErrorsSeen = 0;
void NoteBusError(int, siginfo_t*, void*) { gBusErrorsSeen = gBusErrorsSeen + 1; }

// The SIGBUS action now.
struct sigaction BusErrorAction() {
  struct sigaction now {};
  sigaction(SIGBUS, nullptr, &now);
  return now;
}

// Installs NoteBusError for SIGBUS, and the action before back when it goes.
class NotingBusErrors {
 public:
  NotingBusErrors() {
    struct sigaction action {};
    action.sa_sigaction = NoteBusError;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    sigaction(SIGBUS, &action, &before_);
  }
  ~NotingBusErrors() { sigaction(SIGBUS, &before_, nullptr); }

 private:
  struct sigaction before_ {};
};

TEST(ScanMarkerLinesWith, LeavesNoMappingAndTheSigbusActionAsItWasWhenACallbackThrows) {
  // While the file is mapped, a SIGBUS sent to the process goes to the action before.
  const TemporaryFolder directory;
  const std::string path = directory.Write("1A.TXT", QuestionsOverPages(4)).string();
  const NotingBusErrors noting;
  for (const bool fromOnQuestion : {true, false}) {
    SCOPED_TRACE(fromOnQuestion ? "from onQuestion" : "from betweenBuffers");
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ScanSettings settings;
    settings.bufferBytes = 512;
    settings.mapStepBytes = 512;
    bool mappedWhenThrown = false;
    const auto fail = [&] {
      mappedWhenThrown = IsMapped(path) && BusErrorAction().sa_sigaction != NoteBusError;
      gBusErrorsSeen = 0;
      raise(SIGBUS);
      EXPECT_EQ(gBusErrorsSeen, 1);
      throw std::runtime_error("stop");
    };
    int checks = 0;
    settings.betweenBuffers = [&] {
      if (!fromOnQuestion && ++checks == 3) fail();
      return true;
    };
    EXPECT_THROW(ScanMarkerLinesWith(
                     fd, kQuestionMarker,
                     [&](std::int64_t offset) {
                       if (fromOnQuestion && offset > 2000) fail();
                       return true;
                     },
                     settings),
                 std::runtime_error);
    close(fd);
    EXPECT_TRUE(mappedWhenThrown);
    EXPECT_FALSE(IsMapped(path));
    EXPECT_EQ(BusErrorAction().sa_sigaction, NoteBusError);
  }
}

// Ends the process with status 42 when a SIGBUS reaches it.
void ExitOnBusError(int) { _exit(42); }

TEST(ScanMarkerLinesWithDeathTest, GivesAFaultOutsideItsMappingToTheActionBefore) {
  const TemporaryFolder directory;
  const std::string path = directory.Write("1A.TXT", QuestionsOverPages(3)).string();
  const std::string other = directory.Write("other", std::string(PageBytes(), 'x')).string();
  EXPECT_EXIT(
      {
        signal(SIGBUS, ExitOnBusError);
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const int otherFd = open(other.c_str(), O_RDONLY | O_CLOEXEC);
        const auto* elsewhere = static_cast<const volatile char*>(
            mmap(nullptr, PageBytes(), PROT_READ, MAP_PRIVATE, otherFd, 0));
        ScanSettings settings;
        settings.bufferBytes = 512;
        ScanMarkerLinesWith(
            fd, kQuestionMarker,
            [&](std::int64_t offset) {
              if (offset > 2000) {
                if (truncate(other.c_str(), 0) == 0) (void)elsewhere[0];  // a fault, not the scan's
              }
              return true;
            },
            settings);
        _exit(1);
      },
      ::testing::ExitedWithCode(42), "");
}

}  // namespace
}  // namespace quorvex
