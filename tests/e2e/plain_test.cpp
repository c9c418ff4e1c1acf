// The whole program as lines (--plain), end to end: sessions through a pipe compared whole
// with the transcripts kept in plain_transcripts/; the same sessions typed in a
// pseudo-terminal, which gets nothing but text and line ends, and the same transcript;
// the end of the input, Ctrl+C, an output whose reader has gone, and TERM=dumb choosing
// lines. QUORVEX_UPDATE_TRANSCRIPTS=1 writes the kept transcripts anew from the pipe runs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/pipe_session.h"
#include "tests/e2e/terminal_session.h"
#include "tests/e2e/tmux_session.h"
#include "tests/support/named_cases.h"
#include "tests/support/question_files.h"

namespace quorvex::e2e {
namespace {

const std::filesystem::path kTranscripts = QUORVEX_PLAIN_TRANSCRIPTS;

// The transcripts' question file: thirty sample questions, the second one's text wider
// than a line, holding an ESC (as the start of a colour change), a tab and a bell.
std::string TranscriptQuestionFile() {
  std::string file;
  for (int k = 1; k <= 30; ++k) {
    file += k != 2 ? testing::SampleQuestion(k)
                   : "1A-2 Sample question 2, whose text runs on past the eighty columns of a line, and so "
                     "wraps?\r\nA. one\tESC:\x1b[31m bell:\a\r\nB. two\r\nC. three\r\nD. four\r\n";
  }
  return file;
}

// The lines typed, one after another.
std::string Typed(const std::vector<std::string>& lines) {
  std::string input;
  for (const std::string& line : lines) input += line + "\n";
  return input;
}

// A transcript as it is kept: line ends as LF (a terminal's are CR LF), and the exam's time
// taken, which the clock decides, left out.
std::string Kept(std::string output) {
  std::string kept;
  for (std::size_t i = 0; i < output.size(); ++i) {
    if (output[i] == '\r' && i + 1 < output.size() && output[i + 1] == '\n') continue;
    kept += output[i];
  }
  const std::string time = "Time taken: ";
  for (std::size_t at = kept.find(time); at != std::string::npos; at = kept.find(time, at + 1)) {
    kept.replace(at + time.size(), kept.find('\n', at) - at - time.size(), "(the time).");
  }
  return kept;
}

// Nothing but text and line ends: printable ASCII, CR, LF, and whole UTF-8 characters of
// U+00A0 and beyond (the glyphs a question's other bytes are shown as). No ESC, no other
// control, no C1 control in UTF-8 either.
::testing::AssertionResult OnlyTextAndLineEnds(const std::string& output) {
  for (std::size_t i = 0; i < output.size();) {
    const auto byte = static_cast<unsigned char>(output[i]);
    if ((byte >= 32 && byte <= 126) || byte == '\r' || byte == '\n') {
      ++i;
      continue;
    }
    const std::size_t length = byte >= 0xF0 && byte <= 0xF4 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
    if (length == 0 || byte > 0xF4 || i + length > output.size()) {
      return ::testing::AssertionFailure() << "byte " << int(byte) << " at " << i;
    }
    char32_t point = byte & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(output[i + k]);
      if ((next & 0xC0) != 0x80) return ::testing::AssertionFailure() << "broken UTF-8 at " << i;
      point = (point << 6) | (next & 0x3F);
    }
    if (point < 0xA0) return ::testing::AssertionFailure() << "U+" << std::hex << int(point) << " at " << i;
    i += length;
  }
  return ::testing::AssertionSuccess();
}

// Compares a transcript with the one kept under `name`, or keeps it anew when asked to.
void ExpectKeptTranscript(const std::string& name, const std::string& transcript) {
  const std::filesystem::path path = kTranscripts / (name + ".txt");
  if (const char* update = std::getenv("QUORVEX_UPDATE_TRANSCRIPTS"); update != nullptr && *update != '\0') {
    std::ofstream(path, std::ios::binary) << transcript;
  }
  ASSERT_TRUE(std::filesystem::exists(path)) << path << " (QUORVEX_UPDATE_TRANSCRIPTS=1 writes it)";
  EXPECT_EQ(transcript, testing::ReadFileBytes(path)) << "against " << path;
}

// Types `lines` into the program in a pseudo-terminal, each once the program waits at a
// prompt after what the last one did; then, for a session that ends with its input,
// Ctrl+D at the next prompt. Its exit code and everything the terminal got.
PipeOutcome TypeInTerminal(const LaunchOptions& options, const std::vector<std::string>& lines, bool endOfInput) {
  TerminalSession session(options);
  std::size_t answered = 0;  // the output up to the last prompt a line was typed at
  const auto atNextPrompt = [&session, &answered] {
    return session.WaitFor(
        [&](const VirtualTerminal&) { return session.Output().size() > answered && session.Output().ends_with(": "); },
        "the next prompt");
  };
  for (const std::string& line : lines) {
    if (!atNextPrompt()) return {};
    answered = session.Output().size();
    session.Send(line + "\r");
  }
  if (endOfInput) {
    if (!atNextPrompt()) return {};
    session.Send("\x04");
  }
  const int code = session.WaitForExit();
  EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow())) << DescribeModes(session.ModesNow());
  EXPECT_EQ(session.StandardOutput(), "") << "a terminal's lines go to the terminal";
  return {code, session.Output(), session.StandardError()};
}

struct TranscriptCase {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<std::string> lines;
  bool endOfInput;  // the session ends with its input, not by its own quit
  std::vector<std::pair<std::string, std::string>> environment{};
};
void PrintTo(const TranscriptCase& c, std::ostream* out) { *out << c.name; }

// Every question of the exam answered A, B, C, D in turn.
std::vector<std::string> ExamAnswers() {
  std::vector<std::string> lines;
  for (int i = 0; i < 24; ++i) lines.push_back(std::string(1, static_cast<char>('a' + i % 4)));
  return lines;
}

std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

const TranscriptCase kTranscriptCases[] = {
    {"practice",
     {"--plain"},
     {"b", "C", "", "p", "r", "a", "h", "s", "score", "about", "what", "reset", "q"},
     false},
    {"shuffle", {"--plain", "--shuffle", "--seed", "3"}, {"a", "b", "", "p"}, true},
    // The last answer, then the line that hands the exam in; the review.
    {"exam", {"--plain", "--exam", "--seed", "7"}, Joined(ExamAnswers(), {"", "n", "p", "x", "score", "q"}), false},
    {"exam handed in early",
     {"--plain", "--exam", "--seed", "7"},
     {"c", "q", "x", "reset", "no", "reset", "reset", "a", "q", "q", "n"},
     true},
    {"dumb terminal", {}, {"a", "d"}, true, {{"TERM", "dumb"}}},
    // Study from a fresh record: its queue as the score, a wrong answer's question again
    // after a few others, a move on without an answer, the progress by key topic.
    {"study", {"--plain", "--study", "--seed", "3"}, {"a", "b", "", "c", "d", "a", "t", "q"}, false},
};

class PlainTranscripts : public ::testing::TestWithParam<TranscriptCase> {};

TEST_P(PlainTranscripts, ThroughAPipeAndInATerminal) {
  const TranscriptCase& c = GetParam();
  const std::string name = testing::TestNameOf(c.name);
  LaunchOptions options{.arguments = c.arguments, .environment = c.environment,
                        .questionFile = TranscriptQuestionFile()};
  PipeSession piped(options);
  const PipeOutcome fromPipe = piped.Run(Typed(c.lines));
  EXPECT_EQ(fromPipe.code, 0);
  EXPECT_EQ(fromPipe.errors, "");
  EXPECT_TRUE(OnlyTextAndLineEnds(fromPipe.output));
  ExpectKeptTranscript(name, Kept(fromPipe.output));

  const PipeOutcome typed = TypeInTerminal(options, c.lines, c.endOfInput);
  EXPECT_EQ(typed.code, 0);
  EXPECT_EQ(typed.errors, "");
  EXPECT_TRUE(OnlyTextAndLineEnds(typed.output));
  EXPECT_EQ(typed.output.find('\n'), typed.output.find("\r\n") + 1) << "the terminal's own line ends";
  EXPECT_EQ(Kept(typed.output), Kept(fromPipe.output)) << "the terminal got the pipe's transcript";
}

INSTANTIATE_TEST_SUITE_P(Session, PlainTranscripts, ::testing::ValuesIn(kTranscriptCases), testing::CaseName());

// The study record across three runs, through a pipe and then, from a record of its own,
// in a terminal: practice kept, resumed, then its missed questions.
TEST(PlainRecordedTranscripts, ResumeThenMissedThroughAPipeAndInATerminal) {
  const TranscriptCase runs[] = {
      {"resume first", {"--plain", "--resume"}, {"a", "a", "b", "q"}, false},
      {"resume again", {"--plain", "--resume"}, {"r"}, true},
      {"missed", {"--plain", "--missed"}, {"b", "b", "q"}, false},
  };
  const testing::TemporaryFolder pipeState;
  const testing::TemporaryFolder terminalState;
  for (const TranscriptCase& run : runs) {
    LaunchOptions options{.arguments = run.arguments, .questionFile = TranscriptQuestionFile()};
    options.environment = {{"XDG_STATE_HOME", pipeState.path().string()}};
    PipeSession piped(options);
    const PipeOutcome fromPipe = piped.Run(Typed(run.lines));
    EXPECT_EQ(fromPipe.code, 0) << run.name;
    ExpectKeptTranscript(testing::TestNameOf(run.name), Kept(fromPipe.output));
    options.environment = {{"XDG_STATE_HOME", terminalState.path().string()}};
    const PipeOutcome typed = TypeInTerminal(options, run.lines, run.endOfInput);
    EXPECT_EQ(typed.code, 0) << run.name;
    EXPECT_TRUE(OnlyTextAndLineEnds(typed.output)) << run.name;
    EXPECT_EQ(Kept(typed.output), Kept(fromPipe.output)) << run.name;
  }
}

// The bundled pool with its notes file: with --explain, the first verdict is followed by
// the first question's topic and rule.
TEST(PlainNotes, TheBundledPoolsNoteFollowsAVerdictWithExplain) {
  const std::filesystem::path data = QUORVEX_SOURCE_DATA;
  PipeSession piped({.arguments = {"--plain", "--explain"},
                     .questionFile = std::nullopt,
                     .prepare = [&data](const std::filesystem::path& folder, const std::filesystem::path&) {
                       std::filesystem::copy_file(data / "1A.TXT", folder / "1A.TXT");
                       std::filesystem::copy_file(data / "1A.TXT.notes", folder / "1A.TXT.notes");
                     }});
  const PipeOutcome run = piped.Run("b\n");
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.output.find("Answer: b\nB is wrong, the correct answer is A. Score: 0 right, 1 wrong, 0 percent.\n"
                            "Topic 1, "),
            std::string::npos)
      << run.output;
  EXPECT_TRUE(OnlyTextAndLineEnds(run.output));
}

TEST(PlainEnds, CtrlCEndsTheLineAndTheRunWith255AndLeavesTheTerminalAsItWas) {
  TerminalSession session({.arguments = {"--plain", "--resume"}});
  ASSERT_TRUE(session.WaitFor([&](const VirtualTerminal&) { return session.Output().ends_with("Answer: "); },
                              "the first prompt"));
  session.Send("a\r");
  ASSERT_TRUE(session.WaitFor(
      [&](const VirtualTerminal&) { return session.Output().ends_with("1A-2 Sample question 2?\r\nA. one\r\nB. two\r\n"
                                                                      "C. three\r\nD. four\r\nAnswer: "); },
      "question 2's prompt"));
  session.Send("\x03");
  EXPECT_EQ(session.WaitForExit(), 255);
  EXPECT_TRUE(session.Output().ends_with("Answer: ^C\r\n")) << session.Output();
  EXPECT_TRUE(OnlyTextAndLineEnds(session.Output()));
  EXPECT_TRUE(SameModes(session.ModesBefore(), session.ModesNow())) << DescribeModes(session.ModesNow());

  // The session was kept as it stood.
  PipeSession again({.arguments = {"--plain", "--resume"}, .environment = {{"HOME", session.home().string()}}});
  const PipeOutcome resumed = again.Run("");
  EXPECT_NE(resumed.output.find("From the study record. Score: 1 right, 0 wrong, 100 percent.\n"), std::string::npos)
      << resumed.output;
  EXPECT_NE(resumed.output.find("\nQuestion 2 of 3.\n"), std::string::npos) << resumed.output;
}

// Ctrl+Z at an interactive shell: the program stops as any line program does, the
// terminal in its own modes all along; fg continues it, and it writes its prompt again
// under the shell's lines and takes lines again.
TEST(PlainJobControl, CtrlZStopsItAndFgShowsThePromptAgain) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  testing::TemporaryFolder folder;
  folder.Write("1A.TXT", testing::SampleQuestionFile(3));
  TmuxSession tmux(folder.path(), "exec sh -i");
  using Rows = std::vector<std::string>;
  // The pane's last row that holds something.
  const auto lastRow = [](const Rows& rows) {
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
      if (!row->empty()) return *row;
    }
    return std::string();
  };
  const auto shows = [](const Rows& rows, std::string_view text) {
    for (const std::string& row : rows) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  };
  tmux.SendKeys({"-l", "stty -g > before; " + QuotedBinary() + " --plain"});
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor([&](const Rows& rows) { return lastRow(rows) == "Answer:"; }, "the first prompt"));
  tmux.SendKeys({"C-z"});
  ASSERT_TRUE(tmux.WaitFor([&](const Rows& rows) { return shows(rows, "Stopped"); }, "the stopped job"));
  tmux.SendKeys({"-l", "stty -g > during"});
  tmux.SendKeys({"Enter"});
  EXPECT_EQ(tmux.WaitForFile(folder.path() / "during"), tmux.WaitForFile(folder.path() / "before"));
  tmux.SendKeys({"-l", "fg; echo $? > code; stty -g > after"});
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor(
      [&](const Rows& rows) { return lastRow(rows) == "Answer:" && shows(rows, "fg; echo"); }, "the prompt again"));
  tmux.SendKeys({"-l", "a"});
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor(
      [&](const Rows& rows) { return shows(rows, "A is right.") && lastRow(rows) == "Answer:"; }, "the verdict"));
  tmux.SendKeys({"-l", "q"});
  tmux.SendKeys({"Enter"});
  EXPECT_EQ(tmux.WaitForFile(folder.path() / "code"), "0");
  EXPECT_EQ(tmux.WaitForFile(folder.path() / "after"), tmux.WaitForFile(folder.path() / "before"));
}

TEST(PlainEnds, AnEmptyOrClosedInputQuitsAtTheFirstPromptAndAReaderGoneEndsTheRunWith141) {
  PipeSession piped({.arguments = {"--plain"}});
  const PipeOutcome empty = piped.Run("");
  EXPECT_EQ(empty.code, 0);
  EXPECT_TRUE(empty.output.ends_with("D. four\nAnswer: \nEnd of the session.\n")) << empty.output;
  const PipeOutcome gone = piped.Run("a\n", true);
  EXPECT_EQ(gone.code, 141);
  EXPECT_EQ(gone.errors, "");
  // Started with standard input closed, it reads as an empty input.
  piped.options().program = "/bin/sh";
  piped.options().arguments = {"-c", "exec \"$0\" --plain <&-", QUORVEX_BINARY};
  const PipeOutcome closed = piped.Run("a\n");
  EXPECT_EQ(closed.code, 0);
  EXPECT_EQ(closed.output, empty.output);
}

TEST(PlainEnds, WithoutAnyTerminalTheFullScreenIsRefusedAndLinesAreNot) {
  PipeSession piped;
  const PipeOutcome fullScreen = piped.Run("", false);
  EXPECT_EQ(fullScreen.code, 1) << "TERM=xterm-256color asks for the full screen, which needs a terminal";
  EXPECT_NE(fullScreen.errors.find("no terminal"), std::string::npos) << fullScreen.errors;
  piped.options().environment = {{"TERM", "dumb"}};
  EXPECT_EQ(piped.Run("q\n").code, 0);
  piped.options().arguments = {"--full-screen"};
  EXPECT_EQ(piped.Run("q\n").code, 1) << "the full screen, asked for, needs its terminal even where TERM=dumb";
}

}  // namespace
}  // namespace quorvex::e2e
