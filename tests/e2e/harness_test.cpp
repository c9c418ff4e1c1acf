// The harness's own promise: a wait returns only once the frame it looked for has
// arrived whole, not at its first sign. A stand-in program writes a frame in two parts,
// the first of which already satisfies the wait's condition.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/e2e/screen_checks.h"
#include "tests/support/named_cases.h"

namespace quorvex::e2e {
namespace {

struct PiecesCase {
  const char* name;
  SettleBy settleBy;
  int pauseMs;      // between the two parts
  int fillerMoves;  // cursor moves after the first part, so that it reaches us in chunks
};

void PrintTo(const PiecesCase& testCase, std::ostream* out) { *out << testCase.name; }

// Output quiet for a while proves nothing when a pause can be longer, so the quiet rule
// is only held to the program's own pauses, which are shorter than kQuietPeriod.
const PiecesCase kPieces[] = {
    {"PauseWatchingTheKeyWait", SettleBy::KeyWait, 400, 0},
    {"PauseWithQuietOutput", SettleBy::QuietOutput, 50, 0},
    {"LongFrameWatchingTheKeyWait", SettleBy::KeyWait, 0, 20000},
    {"LongFrameWithQuietOutput", SettleBy::QuietOutput, 0, 20000},
};

class SettledWait : public ::testing::TestWithParam<PiecesCase> {};

TEST_P(SettledWait, ReturnsOnlyWithTheWholeFrame) {
  const PiecesCase& pieces = GetParam();
  TerminalSession session({.program = FRAME_IN_PIECES_BINARY,
                           .arguments = {"first part" + Repeat("\x1b[H", pieces.fillerMoves),
                                         std::to_string(pieces.pauseMs), "\x1b[2;1Hsecond part"},
                           .questionFile = std::nullopt,
                           .settleBy = pieces.settleBy});
  ASSERT_TRUE(session.WaitFor(
      [](const VirtualTerminal& s) { return s.RowText(1) == "first part"; }, "the first part"));
  EXPECT_EQ(session.screen().RowText(2), "second part") << "the wait ended at the first part";
  session.Send("\r");
  EXPECT_EQ(session.WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Harness, SettledWait, ::testing::ValuesIn(kPieces), testing::CaseName{});

}  // namespace
}  // namespace quorvex::e2e
