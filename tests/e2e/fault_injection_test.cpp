// Faults from outside while the program runs in a real terminal: a signal in the middle of
// the question file's scan, the question file replaced, deleted or grown, the terminal
// closed, storms of resizes and of stops and continues, and keys flooding in while a
// window zooms or a tone sounds. Each case ends with the terminal given back as it was
// (where there is still a terminal) and nothing on standard output.

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/screen_checks.h"
#include "tests/support/named_cases.h"

namespace quorvex::e2e {
namespace {

using std::chrono::milliseconds;

// "Please wait ..." on row 1, everything else blank, the cursor shown on row 3: the whole
// screen start-up shows while it scans the question file.
bool ScanNoticeShown(const VirtualTerminal& screen) {
  if (screen.RowText(1) != "Please wait ...") return false;
  for (int row = 2; row <= screen.rows(); ++row) {
    if (!screen.RowText(row).empty()) return false;
  }
  return screen.CursorColumn() == 1 && screen.CursorRow() == 3 && screen.CursorVisible();
}

// A question file of 3 GiB, all a hole but its last bytes: its scan reads the most a scan
// reads (2 GiB) and takes seconds, without the disk holding it.
void LayLargeSparseQuestionFile(const std::filesystem::path& folder, const std::filesystem::path&) {
  const std::filesystem::path file = folder / "1A.TXT";
  std::ofstream(file, std::ios::binary) << "";
  std::filesystem::resize_file(file, std::uintmax_t{3} << 30);
  std::ofstream(file, std::ios::binary | std::ios::app) << testing::SampleQuestionFile(3);
}

const EndingCase kScanSignals[] = {
    {"CtrlC", 0, "\x03", 255},
    {"Terminate", SIGTERM, nullptr, 128 + SIGTERM},
    {"HangUp", SIGHUP, nullptr, 128 + SIGHUP},
    {"Quit", SIGQUIT, nullptr, 128 + SIGQUIT},
};

class SignalDuringScan : public ::testing::TestWithParam<EndingCase> {};

// Sent while the scan still reads, the break and the ending signals end the program at
// once, as they do elsewhere: Ctrl+C writes "^C" under the notice.
TEST_P(SignalDuringScan, EndsTheProgramAtOnceWithItsCode) {
  const EndingCase& ending = GetParam();
  TerminalSession session({.questionFile = std::nullopt, .prepare = LayLargeSparseQuestionFile});
  ASSERT_TRUE(session.WaitForShownDuringWork(ScanNoticeShown, "the notice during the scan"));
  SendEnding(session, ending);
  EXPECT_EQ(session.WaitForExit(), ending.exitCode);
  // The whole scan would read 2 GiB; stopped by the signal, it has read a small part.
  EXPECT_GE(session.BytesReadAtEnd(), 0);
  EXPECT_LT(session.BytesReadAtEnd(), std::int64_t{1} << 30) << "the scan went on after the signal";
  const VirtualTerminal& screen = session.screen();
  EXPECT_EQ(screen.RowText(1), "Please wait ...");
  EXPECT_EQ(screen.RowText(3), ending.signal == 0 ? "^C" : "");
  ExpectTerminalGivenBack(session);
}

INSTANTIATE_TEST_SUITE_P(FaultInjection, SignalDuringScan, ::testing::ValuesIn(kScanSignals),
                         testing::CaseName());

// How the question file changes under the running program.
struct FileChangeCase {
  const char* name;
  void (*change)(const std::filesystem::path& file);
};

void PrintTo(const FileChangeCase& testCase, std::ostream* out) { *out << testCase.name; }

// Another file of other questions renamed over it, as an editor saves.
void ReplaceByRename(const std::filesystem::path& file) {
  const std::filesystem::path other = file.string() + ".new";
  std::ofstream(other, std::ios::binary) << "1A-1 Another question?\r\n\r\nA. x\r\nB. y\r\nC. z\r\nD. w\r\n";
  std::filesystem::rename(other, file);
}

void Delete(const std::filesystem::path& file) { std::filesystem::remove(file); }

// A fourth question appended.
void Grow(const std::filesystem::path& file) {
  std::ofstream(file, std::ios::binary | std::ios::app) << testing::SampleQuestion(4);
}

const FileChangeCase kFileChanges[] = {
    {"ReplacedByRename", ReplaceByRename},
    {"Deleted", Delete},
    {"Grown", Grow},
};

class QuestionFileChangedWhileRunning : public ::testing::TestWithParam<FileChangeCase> {};

// The program keeps reading the file it opened at start-up, by the index it built then:
// a file renamed over the name or the name removed changes nothing it shows, and bytes
// added after the last question are no part of it.
TEST_P(QuestionFileChangedWhileRunning, KeepsShowingTheFileItOpened) {
  TerminalSession session;
  ASSERT_TRUE(StartQuiz(session));
  GetParam().change(session.QuestionFilePath());
  for (const int question : {2, 3, 1}) {
    session.Send("\x1b[C");
    ASSERT_TRUE(session.WaitFor(
        [question](const VirtualTerminal& s) {
          // Question 3's text ends where it ended at start-up: its four choices.
          return AtPrompt(s, question) && s.RowText(kPromptRow - 2) == "  D. four";
        },
        "question " + std::to_string(question) + " as it was"));
  }
  QuitThroughAbout(session);
  ExpectTerminalGivenBack(session);
}

INSTANTIATE_TEST_SUITE_P(FaultInjection, QuestionFileChangedWhileRunning,
                         ::testing::ValuesIn(kFileChanges), testing::CaseName());

struct ClosedTerminalCase {
  const char* name;
  bool hangUpBlocked;  // the terminal's end reaches the program only as the end of its input
};

void PrintTo(const ClosedTerminalCase& testCase, std::ostream* out) { *out << testCase.name; }

class TerminalClosed : public ::testing::TestWithParam<ClosedTerminalCase> {};

// The terminal goes away (its window closed, the connection lost): the program ends at
// once as after a hang-up, whether the SIGHUP reaches it or only the end of its input,
// and does not spin meanwhile.
TEST_P(TerminalClosed, EndsPromptlyWithoutSpinning) {
  TerminalSession session({.hangUpBlocked = GetParam().hangUpBlocked});
  ASSERT_TRUE(StartQuiz(session));
  session.CloseTerminal();
  const TerminalSession::Ending ending = session.WaitForEndWithoutTerminal();
  EXPECT_EQ(ending.code, 128 + SIGHUP);
  EXPECT_LT(ending.wallTime, milliseconds(2000));
  // Start-up and the quiz take a few tens of milliseconds; a spin until the wait's end
  // would take seconds.
  EXPECT_LT(ending.cpuTime, milliseconds(1000));
  EXPECT_EQ(session.StandardOutput(), "");
  EXPECT_EQ(session.StandardError(), "");
}

INSTANTIATE_TEST_SUITE_P(FaultInjection, TerminalClosed,
                         ::testing::Values(ClosedTerminalCase{"HangUpSignal", false},
                                           ClosedTerminalCase{"EndOfInputOnly", true}),
                         testing::CaseName());

// After a storm, the screen is repainted whole as it was and keys answer as before.
void ExpectRepaintedAndAnswering(TerminalSession& session, const ScreenSnapshot& before) {
  const bool repainted = session.WaitFor(
      [&](const VirtualTerminal& s) { return DescribeDifferences(before, TakeSnapshot(s)).empty(); },
      "the screen as it was before the storm");
  if (!repainted) ADD_FAILURE() << DescribeDifferences(before, TakeSnapshot(session.screen()));
  AnswerQuestionOneThenQuit(session);
  ExpectTerminalGivenBack(session);
}

TEST(SignalStorm, ResizesComeAndGoAndTheScreenEndsRepaintedWhole) {
  TerminalSession session;
  ASSERT_TRUE(StartQuiz(session));
  const ScreenSnapshot before = TakeSnapshot(session.screen());
  for (int i = 0; i < 200; ++i) {
    const bool small = i % 3 == 1;
    session.Resize(small ? 60 : 80 + i % 7, small ? 20 : 25 + i % 4);
    if (i % 5 == 0) session.Signal(SIGWINCH);
  }
  session.Resize(80, 25);
  ExpectRepaintedAndAnswering(session, before);
}

// Under forkpty the program leads a session of its own, so no shell would ever continue
// it: a stop asked for gives the terminal back and takes it again at once. Every stop and
// continue, however close together, leaves the program at its key wait in raw mode.
TEST(SignalStorm, StopsAndContinuesComeAndGoAndTheProgramGoesOn) {
  TerminalSession session;
  ASSERT_TRUE(StartQuiz(session));
  const ScreenSnapshot before = TakeSnapshot(session.screen());
  for (int i = 0; i < 200; ++i) session.Signal(i % 2 == 0 ? SIGTSTP : SIGCONT);
  ExpectRepaintedAndAnswering(session, before);
}

// With `moves` Right keys from `question` of three, the question reached.
int QuestionAfter(int question, int moves) { return (question - 1 + moves) % 3 + 1; }

// Keys typed while a window zooms open are kept, in order: the first closes the window,
// the others move on, one question each.
TEST(KeyFlood, KeysDuringAZoomAreTakenInOrder) {
  TerminalSession session;
  ASSERT_TRUE(StartQuiz(session));
  constexpr int kRights = 401;
  session.Send(Alt('h') + Repeat("\x1b[C", kRights));
  const int expected = QuestionAfter(1, kRights - 1);
  ASSERT_TRUE(session.WaitFor([&](const VirtualTerminal& s) { return AtPrompt(s, expected) && !HelpShown(s); },
                              "question " + std::to_string(expected) + " after the flood"));
  QuitThroughAbout(session, Alt('q'));
  ExpectTerminalGivenBack(session);
}

// Keys typed while the wrong answer's tone sounds: the first goes on to the next question
// (the answer's verdict waits for one key), the others move on.
TEST(KeyFlood, KeysDuringTheWrongAnswersToneAreTakenInOrder) {
  TerminalSession session;
  ASSERT_TRUE(StartQuiz(session));
  constexpr int kRights = 301;
  session.Send("b" + Repeat("\x1b[C", kRights));
  const int expected = QuestionAfter(2, kRights - 1);
  ASSERT_TRUE(session.WaitFor(
      [&](const VirtualTerminal& s) {
        return AtPrompt(s, expected) && ScoreText(s) == "  0/  1/  0.0%" && s.Bells() == 1;
      },
      "question " + std::to_string(expected) + " after the flood, the wrong answer counted"));
  QuitThroughAbout(session, Alt('q'));
  ExpectTerminalGivenBack(session);
}

}  // namespace
}  // namespace quorvex::e2e
