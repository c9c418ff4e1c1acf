// The whole program as lines (--plain) over a scripted line device: start-up, every mode,
// the study record, and the ways a run ends.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/run_program.h"
#include "bank/content_hash.h"
#include "bank/notes_file.h"
#include "record/record_file.h"
#include "session/seeded_draw.h"
#include "tests/support/question_files.h"
#include "tests/support/scripted_lines.h"

namespace quorvex {
namespace {

using testing::SampleQuestion;
using testing::SampleQuestionFile;

// The whole program as lines, in a folder holding its question file; lines typed arrive
// through a pipe (no echo) unless the traits say otherwise.
struct PlainRun {
  explicit PlainRun(const std::string& questionFile = SampleQuestionFile(5), LineTraits traits = {})
      : lines(traits) {
    if (!questionFile.empty()) folder.Write("1A.TXT", questionFile);
  }

  int Run(const std::vector<std::string>& arguments = {}) {
    return RunPlainProgram(lines, TakeOptions(arguments), places, recordFolder);
  }
  const std::string& output() const { return lines.output(); }
  // Whether `text` stands in the output, `after` an earlier find (npos: not found).
  std::size_t Find(std::string_view text, std::size_t after = 0) const { return output().find(text, after); }

  ScriptedLines lines;
  testing::TemporaryFolder folder;
  QuestionLookupInputs places{.currentFolder = folder.path().string(),
                              .home = (folder.path() / "home").string(),
                              .xdgDataDirs = (folder.path() / "shared").string()};
  std::optional<std::string> recordFolder;
};

// Nothing but printable ASCII and line ends: no control, no box line, no shadow.
void ExpectOnlyText(const std::string& output) {
  for (std::size_t i = 0; i < output.size(); ++i) {
    const auto byte = static_cast<unsigned char>(output[i]);
    ASSERT_TRUE(byte == '\n' || (byte >= 32 && byte <= 126))
        << "byte " << int(byte) << " at " << i << " in:\n" << output;
  }
}

// Sample question k as the output writes it: where it stands (`label` `number` of `of`),
// then its lines.
std::string QuestionAt(std::string_view label, std::size_t number, std::size_t of, int k) {
  const std::string n = std::to_string(k);
  return "\n" + std::string(label) + " " + std::to_string(number) + " of " + std::to_string(of) + ".\n1A-" + n +
         " Sample question " + n + "?\nA. one\nB. two\nC. three\nD. four\n";
}
// The same in practice in the file's order.
std::string Question(int k, int of) { return QuestionAt("Question", static_cast<std::size_t>(k), of, k); }

const std::string kAbout =
    "Quorvex vs 1.0 e.\n"
    "Practice for the FCC commercial radio operator element 1A, Radio Law.\n"
    "Not an official FCC exam.\n"
    "Questions come from 1A.TXT in the current folder.\n";
const std::string kHowToAnswer = "Type a letter A to D and Enter to answer; h and Enter lists the commands.\n";

// Three sample questions, whose key letters are A C A.
TEST(PlainProgram, APracticeSessionIsWrittenAsLines) {
  PlainRun run(SampleQuestionFile(3));
  run.lines.QueueLines({"b", "C", "", "p", "score", "q"});
  EXPECT_EQ(run.Run({"--plain"}), 0);
  EXPECT_EQ(run.output(), kAbout + kHowToAnswer + Question(1, 3) + "Answer: b\n" +
                              "B is wrong, the correct answer is A. Score: 0 right, 1 wrong, 0 percent.\n" +
                              Question(2, 3) + "Answer: C\n" + "C is right. Score: 1 right, 1 wrong, 50 percent.\n" +
                              Question(3, 3) + "Answer: \n" + Question(1, 3) +
                              "Last answer given was B, which is wrong.\n" + "Answer: p\n" + Question(3, 3) +
                              "Answer: score\n" + "Score: 1 right, 1 wrong, 50 percent.\n" + "Answer: q\n" +
                              "End of the session.\n");
}

TEST(PlainProgram, CommandsThatShowSomethingLeaveTheQuestionUnwritten) {
  PlainRun run(SampleQuestionFile(3));
  run.lines.QueueLines({"h", "s", "about", "what\x1b[2J", "r", "reset", "a"});
  EXPECT_EQ(run.Run(), 0);
  const std::string& out = run.output();
  // The question once at the start, once more for "r", once more after the reset; then
  // question 2 after the answer.
  std::size_t written = 0;
  for (std::size_t at = out.find("\nQuestion 1 of 3."); at != std::string::npos;
       at = out.find("\nQuestion 1 of 3.", at + 1)) {
    ++written;
  }
  EXPECT_EQ(written, 3u);
  std::size_t at = run.Find("Answer: h\nCommands, each followed by Enter:\n");
  at = run.Find("Answer: s\nStatistics of element 1A, Radio Law: 3 questions.\n", at);
  at = run.Find("Answer: about\n" + kAbout, at);
  // A line typed is echoed as text, whatever it holds.
  at = run.Find("Answer: what\\x1B[2J\nUnknown command. Type h and Enter for the commands.\nAnswer: r\n", at);
  at = run.Find("Answer: reset\nThe score and the remembered answers are cleared. Score: no answer yet.\n", at);
  at = run.Find("Answer: a\nA is right. Score: 1 right, 0 wrong, 100 percent.\n" + Question(2, 3), at);
  EXPECT_NE(at, std::string::npos) << out;
  ExpectOnlyText(out);
}

TEST(PlainProgram, TheEndOfTheInputQuitsAsTheQuitCommandDoes) {
  PlainRun practice(SampleQuestionFile(3));
  EXPECT_EQ(practice.Run(), 0);
  EXPECT_EQ(practice.output(), kAbout + kHowToAnswer + Question(1, 3) + "Answer: \nEnd of the session.\n");

  // In an exam it hands the exam in, the question the quit asks confirmed by the end too,
  // and there is no one left to page through the review.
  PlainRun exam(SampleQuestionFile(30));
  exam.lines.QueueLines({"a"});
  EXPECT_EQ(exam.Run({"--exam", "--seed", "5"}), 0);
  std::size_t at = exam.Find("Answer: a\nAnswer A taken. Exam: 1 of 24 questions answered.\n");
  at = exam.Find("Answer: \n23 of 24 questions have no answer yet.\n", at);
  at = exam.Find("Type q again to hand in the exam, anything else to go back to it.\nHand in: \n", at);
  at = exam.Find("The exam is handed in.\n", at);
  EXPECT_NE(at, std::string::npos) << exam.output();
  EXPECT_EQ(exam.Find("review"), std::string::npos);
  EXPECT_TRUE(exam.output().ends_with(".\nEnd of the session.\n")) << exam.output();

  // Asked for a new draw, the end of the input is no second reset: the exam goes on, and
  // the end of the input then hands it in.
  PlainRun draw(SampleQuestionFile(30));
  draw.lines.QueueLines({"reset"});
  EXPECT_EQ(draw.Run({"--exam", "--seed", "5"}), 0);
  at = draw.Find("Answer: reset\nDraw a new exam? The answers given so far are lost.\n");
  at = draw.Find("New exam: \nAnswer: \n24 of 24 questions have no answer yet.\n", at);
  at = draw.Find("Hand in: \nThe exam is handed in.\n", at);
  EXPECT_NE(at, std::string::npos) << draw.output();
  EXPECT_NE(draw.Find("Seed: 5.\n"), std::string::npos);
}

TEST(PlainProgram, CtrlCEndsThePromptsLineAndTheRunWith255AsItSavesTheRecord) {
  const testing::TemporaryFolder records;
  PlainRun run;
  run.recordFolder = records.path().string();
  run.lines.QueueLines({"a"});
  run.lines.QueueBreak();
  EXPECT_EQ(run.Run({"--resume"}), 255);
  EXPECT_TRUE(run.output().ends_with("A is right. Score: 1 right, 0 wrong, 100 percent.\n" + Question(2, 5) +
                                     "Answer: \n"))
      << run.output();
  PlainRun again;
  again.recordFolder = records.path().string();
  EXPECT_EQ(again.Run({"--resume"}), 0);
  EXPECT_NE(again.Find("From the study record. Score: 1 right, 0 wrong, 100 percent.\n" + kHowToAnswer +
                       Question(2, 5)),
            std::string::npos)
      << again.output();

  // During the scan, before anything is written.
  PlainRun scanning;
  scanning.lines.QueueBreakDuringWork();
  EXPECT_EQ(scanning.Run(), 255);
  EXPECT_EQ(scanning.output(), "\n");
}

TEST(PlainProgram, AnExamAsksBeforeAHandInAndANewDrawThenReviewsWhatItMissed) {
  PlainRun run(SampleQuestionFile(30));
  run.lines.QueueLines({"q", "x", "reset", "n", "reset", "reset", "b", "q", "q",
                        // the review
                        "a", "reset", "n", "p", "score", "q"});
  EXPECT_EQ(run.Run({"--exam", "--seed", "5"}), 0);
  SeededDraw first(5);
  const std::vector<std::uint16_t> questions = DrawExamQuestions(30, first);
  std::size_t at = run.Find("An exam of 24 questions: 18 right answers pass.\n"
                            "The answers get no verdict until the exam is handed in with q.\n" +
                            kHowToAnswer + QuestionAt("Exam question", 1, 24, questions[0]));
  at = run.Find("Answer: q\n24 of 24 questions have no answer yet.\n", at);
  at = run.Find("Hand in: x\nAnswer: reset\nDraw a new exam? The answers given so far are lost.\n"
                "Type reset again to draw one, anything else to go on with this exam.\nNew exam: n\nAnswer: reset\n",
                at);
  at = run.Find("New exam: reset\nA new exam is drawn. Exam: 0 of 24 questions answered.\n\nExam question 1 of 24.\n",
                at);
  at = run.Find("Answer: b\nAnswer B taken. Exam: 1 of 24 questions answered.\n\nExam question 2 of 24.\n", at);
  at = run.Find("Answer: q\n23 of 24 questions have no answer yet.\n", at);
  at = run.Find("Hand in: q\nThe exam is handed in.\nRight answers: ", at);
  at = run.Find("Missed questions: ", at);
  at = run.Find("The review of the ", at);
  at = run.Find("Enter for the next, p for the previous, q to end the review.\n\nMissed question 1 of ", at);
  at = run.Find("The correct answer is ", at);
  at = run.Find("Command: a\nNo answer is taken here.\nCommand: reset\nNothing to reset here.\nCommand: n\n"
                "\nMissed question 2 of ",
                at);
  at = run.Find("Command: p\n\nMissed question 1 of ", at);
  at = run.Find("Command: score\nReview: missed question 1 of ", at);
  at = run.Find("Command: q\nEnd of the session.\n", at);
  EXPECT_NE(at, std::string::npos) << run.output();
  ExpectOnlyText(run.output());
}

TEST(PlainProgram, AfterTheExamsLastAnswerTheQuestionStandsUntilEnterHandsItIn) {
  // Fewer than 24 questions: the exam asks them all, in the file's order.
  PlainRun run(SampleQuestionFile(3));
  run.lines.QueueLines({"a", "c", "b", "p", "n", "b", ""});
  EXPECT_EQ(run.Run({"--exam", "--seed", "1"}), 0);
  const std::string handInNotice = "Every question is answered. Enter or q hands the exam in; p goes back.\n";
  // The last answer leaves the question standing; moving and answering again are as
  // before, and Enter alone then hands the exam in.
  const std::size_t at = run.Find(
      "Answer: b\nAnswer B taken. Exam: 3 of 3 questions answered.\n" + handInNotice + "Answer: p\n" +
      QuestionAt("Exam question", 2, 3, 2) + "Last answer given was C.\nAnswer: n\n" +
      QuestionAt("Exam question", 3, 3, 3) + "Last answer given was B.\nAnswer: b\n" +
      "Answer B taken. Exam: 3 of 3 questions answered.\n" + handInNotice +
      "Answer: \n"
      "The exam is handed in.\n"
      "Right answers: 2 of 3, 66.7 percent.\n"
      "Needed to pass: 3.\n"
      "Result: not passed.\n"
      "Time taken: 7 seconds.\n"
      "Seed: 1.\n"
      "Missed questions: 1, each by its number in the file.\n"
      "Question 3: answer given B, correct answer A.\n"
      "The review of the 1 missed question.\n"
      "Enter for the next, p for the previous, q to end the review.\n" +
      QuestionAt("Missed question", 1, 1, 3) +
      "Your answer was B, which is wrong. The correct answer is A.\n"
      "Command: \n"
      "End of the session.\n");
  EXPECT_NE(at, std::string::npos) << run.output();
}

TEST(PlainProgram, TheStudyRecordKeepsPracticeAndExamsAcrossRuns) {
  const testing::TemporaryFolder records;
  const auto recorded = [&records] {
    auto run = std::make_unique<PlainRun>();
    run->recordFolder = records.path().string();
    return run;
  };
  const auto first = recorded();
  first->lines.QueueLines({"a", "a"});
  EXPECT_EQ(first->Run({"--resume"}), 0);

  const auto second = recorded();
  EXPECT_EQ(second->Run({"--resume"}), 0);
  EXPECT_NE(second->Find(kAbout + "From the study record. Score: 1 right, 1 wrong, 50 percent.\n" + kHowToAnswer +
                         Question(3, 5) + "Answer: \n"),
            std::string::npos)
      << second->output();

  // Question 2 (wrong) and 3 to 5 (unanswered) are missed, from question 3, where the
  // last session stood; a right answer to each leaves none.
  const auto missed = recorded();
  missed->lines.QueueLines({"a", "b", "b", "c"});
  EXPECT_EQ(missed->Run({"--missed"}), 0);
  std::size_t at = missed->Find(Question(3, 5) + "Answer: a\n");
  at = missed->Find(Question(4, 5) + "Answer: b\n", at);
  at = missed->Find(Question(5, 5) + "Answer: b\n", at);
  at = missed->Find(Question(2, 5) + "Last answer given was A, which is wrong.\nAnswer: c\n"
                                      "C is right. Score: 5 right, 1 wrong, 83.3 percent.\n"
                                      "Every question's last answer is right: no missed question is left to practise.\n"
                                      "End of the session.\n",
                    at);
  EXPECT_NE(at, std::string::npos) << missed->output();

  const auto exam = recorded();
  EXPECT_EQ(exam->Run({"--exam", "--resume", "--seed", "2"}), 0);
  EXPECT_NE(exam->Find("Missed questions: 5, each by its number in the file.\n"), std::string::npos);
  EXPECT_NE(exam->Find("The first exam in the study record:\n"), std::string::npos) << exam->output();
  // Then the chance of passing, by the six answers of practice the record holds.
  at = exam->Find(": 0 of 5, not passed, 0 seconds.\nEstimated chance of passing the exam (4 of 5 right) now: ");
  EXPECT_NE(at, std::string::npos) << exam->output();
  EXPECT_TRUE(exam->output().ends_with("%.\nRests on 6 answers to all 5 questions.\nEnd of the session.\n"))
      << exam->output();
}

// --study as lines: the questions the study choice asks, its queue as the score's line,
// and the progress command; without a record the command says how to start one.
TEST(PlainProgram, StudyAndTheProgressAreLinesToo) {
  const testing::TemporaryFolder records;
  PlainRun run(SampleQuestionFile(30));
  run.recordFolder = records.path().string();
  run.lines.QueueLines({"a", "t", "q"});
  EXPECT_EQ(run.Run({"--plain", "--study", "--seed", "4"}), 0);
  std::size_t at = run.Find(kAbout + "Study: each question is chosen from the study record, a missed one again soon.\n"
                                     "Study: 0 questions due again, 30 not seen yet.\n" +
                            kHowToAnswer + "\nQuestion ");
  at = run.Find("Answer: a\n", at);
  at = run.Find("Study: 0 questions due again, 29 not seen yet.\n\nQuestion ", at);
  at = run.Find("Answer: t\n"
                "Estimated chance of passing the exam (18 of 24 right) now: <1%.\n"
                "Rests on 1 answer to 1 of 30 questions; 29 unseen count as guesses.\n"
                "Topic 1: ",
                at);
  at = run.Find("Topic 24: 0 of 2 seen, no answer yet, known 25 percent.\n"
                "Seen 1 of 30 questions. Known: the chance of a right answer now.\nAnswer: q\n",
                at);
  EXPECT_NE(at, std::string::npos) << run.output();
  ExpectOnlyText(run.output());

  PlainRun unrecorded(SampleQuestionFile(3));
  unrecorded.lines.QueueLines({"progress", "q"});
  EXPECT_EQ(unrecorded.Run({"--plain"}), 0);
  EXPECT_NE(unrecorded.Find("Answer: progress\nThis session keeps no study record, and the progress needs one: "
                            "start one with\nquorvex --resume, --study or --missed.\nAnswer: q\n"),
            std::string::npos)
      << unrecorded.output();
}

TEST(PlainProgram, ARecordNoticeIsALineOfItsOwn) {
  PlainRun run;
  EXPECT_EQ(run.Run({"--resume"}), 0);  // no record folder at all
  EXPECT_NE(run.Find(kHowToAnswer + "Study record off: no XDG_STATE_HOME, HOME or home folder is an absolute path.\n" +
                     Question(1, 5)),
            std::string::npos)
      << run.output();
}

TEST(PlainProgram, AResetOfARecordedSessionAsksAndKeepsTheRecordAside) {
  const testing::TemporaryFolder records;
  PlainRun run;
  run.recordFolder = records.path().string();
  run.lines.QueueLines({"a", "reset", "n", "reset", "reset", "q"});
  EXPECT_EQ(run.Run({"--resume"}), 0);
  const std::string reset = ResetFileName(ContentHash(SampleQuestionFile(5)), 1);
  const std::size_t at = run.Find(
      "Answer: reset\n"
      "Clear the score and every answer kept? The record is kept aside first.\n"
      "Type reset again to clear them, anything else to go back.\n"
      "Clear: n\n"
      "Answer: reset\n"
      "Clear the score and every answer kept? The record is kept aside first.\n"
      "Type reset again to clear them, anything else to go back.\n"
      "Clear: reset\n"
      "The score and the remembered answers are cleared. Score: no answer yet.\n"
      "Score and answers cleared; old record kept as " + reset + "\n");
  EXPECT_NE(at, std::string::npos) << run.output();
  EXPECT_TRUE(std::filesystem::exists(records.path() / reset));
}

TEST(PlainProgram, AnExamLeftUnfinishedIsOfferedBackAndOneNotKeptSaysSo) {
  const testing::TemporaryFolder records;
  PlainRun first(SampleQuestionFile(3));
  first.recordFolder = records.path().string();
  first.lines.QueueLines({"a", "c"});
  first.lines.QueueBreak();
  EXPECT_EQ(first.Run({"--exam", "--resume", "--seed", "1"}), 255);
  PlainRun again(SampleQuestionFile(3));
  again.places = first.places;
  again.recordFolder = records.path().string();
  again.lines.QueueLines({"", "b", ""});
  EXPECT_EQ(again.Run({"--exam", "--resume"}), 0);
  std::size_t at = again.Find(
      "An exam was left with 2 of 3 questions answered.\n"
      "Type reset to draw a new exam, anything else to go on with it.\n"
      "Unfinished exam: \n"
      "Exam: 2 of 3 questions answered.\n" +
      QuestionAt("Exam question", 3, 3, 3) + "Answer: b\n");
  at = again.Find("The exam is handed in.\nRight answers: 2 of 3, 66.7 percent.\n", at);
  at = again.Find("The first exam in the study record:\n", at);
  EXPECT_NE(at, std::string::npos) << again.output();

  // Another Quorvex holding the record: the exam is not in it, and the result says so.
  const std::uint64_t key = ContentHash(SampleQuestionFile(3));
  const int held = open((records.path() / LockFileName(key)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  PlainRun inUse(SampleQuestionFile(3));
  inUse.recordFolder = records.path().string();
  inUse.lines.QueueLines({"q", "q"});
  EXPECT_EQ(inUse.Run({"--exam", "--resume", "--seed", "1"}), 0);
  close(held);
  at = inUse.Find("The first exam in the study record:\n");
  at = inUse.Find("Not in the study record: in use by another Quorvex.\n", at);
  EXPECT_NE(at, std::string::npos) << inUse.output();
}

TEST(PlainProgram, RefusalsAreLinesAndEndTheRunWith1) {
  PlainRun missing("");
  missing.places = {.currentFolder = missing.folder.path().string(), .home = "/h", .xdgDataDirs = "/s"};
  EXPECT_EQ(missing.Run(), 1);
  EXPECT_EQ(missing.output(),
            "\"1A.TXT\" file could not be found.\nLooked in this folder, /h/.local/share/quorvex, /s/quorvex.\n");
  PlainRun colour;
  EXPECT_EQ(colour.Run({"99999"}), 1);
  EXPECT_EQ(colour.output(), "Parameter 1 (foreground colour) must lie in -32768..32767.\n");
  // Colours in range mean nothing to lines, and are taken.
  PlainRun taken;
  EXPECT_EQ(taken.Run({"300", "9", "F", "T"}), 0);
}

TEST(PlainProgram, LinesFollowTheTerminalsWidthEchoAndCharacters) {
  const std::string question =
      "1A-1 A question whose text is wider than forty columns\x1b[2J?\r\nA. one\r\nB. two\r\n";
  PlainRun run(question, LineTraits{.columns = 40, .utf8 = false, .echoesInput = true});
  run.lines.QueueLines({"b"});
  EXPECT_EQ(run.Run(), 0);
  EXPECT_NE(run.Find("\nQuestion 1 of 1.\n1A-1 A question whose text is wider than\nforty columns?[2J?\n"
                     "A. one\nB. two\nAnswer: B is wrong, the correct answer is A.\n"
                     "Score: 0 right, 1 wrong, 0 percent.\n"),
            std::string::npos)
      << run.output();
  ExpectOnlyText(run.output());
}

// Notes for the five sample questions, topic 1 each, but for question 3, which has none.
std::string SampleNotesFile() {
  NotesFile notes{"1A.TXT", 5, {{1, "Equipment requirements"}}, {}};
  for (std::uint16_t k = 1; k <= 5; ++k) {
    if (k == 3) continue;
    notes.notes.push_back({k, QuestionDigest(SampleQuestion(k)), "", 1, "47 CFR 80." + std::to_string(k),
                           "Because of rule " + std::to_string(k) + "."});
  }
  return FormatNotes(notes);
}

TEST(PlainProgram, WithExplainEachVerdictIsFollowedByItsNoteAndENamesANoteAtAnyTime) {
  PlainRun run;
  run.folder.Write("1A.TXT.notes", SampleNotesFile());
  run.lines.QueueLines({"b", "e", "e", "p", "e", "n", "n", "a", "q"});
  EXPECT_EQ(run.Run({"--explain"}), 0);
  const std::string note1 = "Topic 1, Equipment requirements. Rule: 47 CFR 80.1.\nBecause of rule 1.\n";
  const std::string note2 = "Topic 1, Equipment requirements. Rule: 47 CFR 80.2.\nBecause of rule 2.\n";
  // Right after the answer, e names the question answered (twice); after a move, the one
  // shown; question 3 has none, and its verdict none below it.
  std::size_t at = run.Find("Answer: b\nB is wrong, the correct answer is A. Score: 0 right, 1 wrong, 0 percent.\n" +
                            note1 + Question(2, 5));
  at = run.Find("Answer: e\n" + note1 + "Answer: e\n" + note1 + "Answer: p\n", at);
  at = run.Find("Answer: e\n" + note1 + "Answer: n\n", at);
  at = run.Find("Answer: n\n" + Question(3, 5) + "Answer: a\nA is right. Score: 1 right, 1 wrong, 50 percent.\n" +
                    Question(4, 5),
                at);
  EXPECT_NE(at, std::string::npos) << run.output();
  EXPECT_EQ(run.Find(note2), std::string::npos);

  // Without --explain, the note only when asked for; where there is none, why.
  PlainRun asked;
  asked.folder.Write("1A.TXT.notes", SampleNotesFile());
  asked.lines.QueueLines({"c", "e", "a", "e"});
  EXPECT_EQ(asked.Run(), 0);
  at = asked.Find("Answer: c\nC is wrong, the correct answer is A. Score: 0 right, 1 wrong, 0 percent.\n" +
                  Question(2, 5) + "Answer: e\n" + note1);
  at = asked.Find("Answer: a\nA is wrong, the correct answer is C. Score: 0 right, 2 wrong, 0 percent.\n" +
                      Question(3, 5) + "Answer: e\n" + note2,
                  at);
  EXPECT_NE(at, std::string::npos) << asked.output();
  PlainRun none;
  none.lines.QueueLines({"e"});
  EXPECT_EQ(none.Run(), 0);
  EXPECT_NE(none.Find("Answer: e\nThis question has no note: no notes file came with the question file.\n"),
            std::string::npos);
}

TEST(PlainProgram, TheExamKeepsTheRuleBackAndItsReviewExplains) {
  PlainRun run;
  run.folder.Write("1A.TXT.notes", SampleNotesFile());
  run.lines.QueueLines({"b", "e", "q", "q", "q"});
  EXPECT_EQ(run.Run({"--exam", "--explain", "--seed", "1"}), 0);
  std::size_t at = run.Find("Answer: b\nAnswer B taken. Exam: 1 of 5 questions answered.\n" +
                            QuestionAt("Exam question", 2, 5, 2) + "Answer: e\n" +
                            "Topic 1, Equipment requirements.\n"
                            "The rule and the explanation are shown in the review, once the exam is handed\nin.\n");
  at = run.Find(QuestionAt("Missed question", 1, 5, 1) +
                    "Your answer was B, which is wrong. The correct answer is A.\n"
                    "Topic 1, Equipment requirements. Rule: 47 CFR 80.1.\nBecause of rule 1.\nCommand: q\n",
                at);
  EXPECT_NE(at, std::string::npos) << run.output();
}

// The exam's result names each missed question's key topic with --explain, where the
// notes name it, as the full screen's result window does; without it, it does not.
TEST(PlainProgram, WithExplainTheExamsResultNamesTheKeyTopicOfEachMissedQuestion) {
  for (const bool explain : {true, false}) {
    SCOPED_TRACE(explain ? "--explain" : "without --explain");
    PlainRun run;
    run.folder.Write("1A.TXT.notes", SampleNotesFile());
    run.lines.QueueLines({"b", "q", "q", "q"});
    std::vector<std::string> arguments = {"--exam", "--seed", "1"};
    if (explain) arguments.push_back("--explain");
    EXPECT_EQ(run.Run(arguments), 0);
    const std::string topic = explain ? " Topic 1, Equipment requirements." : "";
    const std::size_t result = run.Find("The exam is handed in.\n");
    EXPECT_NE(run.Find("\nQuestion 1: answer given B, correct answer A." + topic + "\n", result), std::string::npos)
        << run.output();
    EXPECT_NE(run.Find("\nQuestion 2: no answer given, correct answer C." + topic + "\n", result), std::string::npos)
        << run.output();
    // Question 3 has no note: nothing to name.
    EXPECT_NE(run.Find("\nQuestion 3: no answer given, correct answer A.\n", result), std::string::npos)
        << run.output();
  }
}

TEST(PlainProgram, AFileShortenedWhileRunningEndsWithError100) {
  PlainRun run;
  const std::filesystem::path file = run.folder.path() / "1A.TXT";
  run.lines.QueueAction([&] { std::filesystem::resize_file(file, 10); });
  run.lines.QueueLines({"n"});
  EXPECT_EQ(run.Run(), 100);
  EXPECT_TRUE(run.output().ends_with("Answer: n\nRuntime error 100 at LoadQuestion.\n")) << run.output();
}

}  // namespace
}  // namespace quorvex
