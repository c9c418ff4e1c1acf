#include "plain/run_plain.h"

#include <optional>
#include <vector>

#include "base/program_exit.h"
#include "base/text_format.h"
#include "plain/plain_commands.h"
#include "plain/plain_text.h"

namespace quorvex {
namespace {

constexpr int kBreakExitCode = 255;

constexpr std::string_view kAnswerPrompt = "Answer: ";
constexpr std::string_view kCommandPrompt = "Command: ";  // where no answer is taken

// Ctrl+C: the line the prompt stands on is ended (a terminal has shown "^C" on it), and
// the program ends as the full screen's Ctrl+C ends it.
[[noreturn]] void BreakOff(PlainProgram& program) {
  program.lines.Write("\n");
  throw ProgramExit{kBreakExitCode};
}

// Writes `prompt` and reads the line typed after it. A terminal shows the line as it is
// typed; through a pipe it is written after the prompt, so that the output reads as the
// session went, a byte outside printable ASCII as \xNN. The end of the input ends the prompt's line and is kept: every later
// read meets it at once.
LineRead ReadAfterPrompt(PlainProgram& program, std::string_view prompt) {
  program.lines.Write(prompt);
  if (program.inputEnded) {
    program.lines.Write("\n");
    return {LineRead::Kind::EndOfInput, {}};
  }
  LineRead read = program.lines.ReadLine();
  switch (read.kind) {
    case LineRead::Kind::Break:
      BreakOff(program);
    case LineRead::Kind::EndOfInput:
      program.inputEnded = true;
      program.lines.Write("\n");
      break;
    case LineRead::Kind::Line:
      if (!program.lines.Traits().echoesInput) program.lines.Write(Printable(read.text) + "\n");
      break;
  }
  return read;
}

// The command typed after `prompt`; the end of the input is a quit, as the quit key's.
TypedCommand ReadCommand(PlainProgram& program, std::string_view prompt) {
  const LineRead read = ReadAfterPrompt(program, prompt);
  if (read.kind == LineRead::Kind::EndOfInput) return {PlainCommand::Quit, 0};
  return CommandOf(read.text);
}

// With --explain, a question's note under its verdict (a judged answer's, the review's), as
// the full screen shows it there: only a note the session shows whole, that says something.
void WriteNoteUnderVerdict(PlainProgram& program, const SessionCore& core, std::uint16_t question) {
  if (!core.Explains()) return;
  const ShownNote note = core.NoteOf(question);
  if (note.kind != ShownNote::Kind::Whole || !NoteWithheldText(note, core.NotesNotice()).empty()) return;
  WriteLines(program, NoteLines(note, core.NotesNotice()));
}

// The current question: where it stands, its lines, and the core's note under them.
void WriteQuestion(PlainProgram& program, const SessionCore& core) {
  const LineTraits traits = program.lines.Traits();
  std::string text = "\n" + PlaceSentence(core.Place(), core.Score().kind) + "\n";
  const std::span<const std::uint8_t> bytes(program.bank.QuestionText.data(), program.bank.QuestionLength);
  for (const std::string& line : QuestionLines(bytes, static_cast<std::size_t>(traits.columns), traits.utf8)) {
    text += line + "\n";
  }
  program.lines.Write(text);
  const QuestionNote note = core.Note();
  if (const std::string sentence = NoteSentence(note); !sentence.empty()) WriteLine(program, sentence);
  if (note.kind == QuestionNote::Kind::Missed) WriteNoteUnderVerdict(program, core, core.Current());
  program.questionDue = false;
}

// Asks what the core asks before a command acts, as the full screen's window asks it, in
// lines; true when the line typed then is the same command again (for a quit, the end of
// the input too). A question a mode comes to ask is a case here.
bool Confirmed(PlainProgram& program, const SessionCore& core, Asks asks) {
  switch (asks) {
    case Asks::Nothing:
      return true;
    case Asks::HandIn: {
      const ScoreFigures score = core.Score();
      const std::size_t unanswered = score.total - score.done;
      WriteLine(program, std::to_string(unanswered) + " of " + std::to_string(score.total) +
                             (unanswered == 1 ? " questions has no answer yet." : " questions have no answer yet."));
      WriteLine(program, "Type q again to hand in the exam, anything else to go back to it.");
      return ReadCommand(program, "Hand in: ").command == PlainCommand::Quit;
    }
    case Asks::NewExam:
      WriteLine(program, "Draw a new exam? The answers given so far are lost.");
      WriteLine(program, "Type reset again to draw one, anything else to go on with this exam.");
      return ReadCommand(program, "New exam: ").command == PlainCommand::Reset;
    case Asks::ClearRecord:
      WriteLine(program, "Clear the score and every answer kept? The record is kept aside first.");
      WriteLine(program, "Type reset again to clear them, anything else to go back.");
      return ReadCommand(program, "Clear: ").command == PlainCommand::Reset;
  }
  return false;
}

// An answer letter given to the core, and what it did, as one line; then the core goes
// on. After the exam's last answer, with every question answered, the question stands:
// Enter alone or a quit hands the exam in, the moving commands move, a letter changes the
// answer.
void Answer(PlainProgram& program, SessionCore& core, std::uint8_t letter) {
  const AnswerOutcome outcome = core.Answer(letter);
  WriteLine(program, OutcomeSentence(outcome, core.Score()));
  if (outcome.kind == AnswerOutcome::Kind::Ignored) return;
  if (outcome.kind == AnswerOutcome::Kind::Judged) WriteNoteUnderVerdict(program, core, outcome.question);
  program.justAnswered = outcome.question;
  if (outcome.allAnswered) WriteLine(program, "Every question is answered. Enter or q hands the exam in; p goes back.");
  core.AfterAnswer();
  WriteNotice(program, core);
  // The next question follows, but for the exam's last, which stands to be handed in.
  program.questionDue = !core.AwaitsHandIn();
}

// The reset command: once confirmed and done, said, and the question written afresh.
void Reset(PlainProgram& program, SessionCore& core) {
  const Asks asks = core.BeforeReset();
  if (!Confirmed(program, core, asks)) return;
  if (!core.Reset()) {
    // A recorded practice whose record could not be kept aside says why in its notice.
    if (core.Notice() != program.notice) {
      WriteNotice(program, core);
    } else {
      WriteLine(program, "Nothing to reset here.");
    }
    return;
  }
  const ScoreFigures score = core.Score();
  WriteLine(program, (score.kind == ScoreFigures::Kind::Exam ? "A new exam is drawn. "
                                                             : "The score and the remembered answers are cleared. ") +
                         ScoreSentence(score));
  WriteNotice(program, core);
  program.questionDue = true;
}

// The end of the session: what says why it ended by itself, then the core's last act.
void EndSession(PlainProgram& program, SessionCore& core, Ending ending) {
  if (ending == Ending::NoneMissed) {
    WriteLine(program, "Every question's last answer is right: no missed question is left to practise.");
  }
  core.End(program.lines.NowMs());
  WriteNotice(program, core);
}

// The quit command: true when, asked what the core asks first and confirmed, the session
// has ended.
bool Quit(PlainProgram& program, SessionCore& core) {
  if (!Confirmed(program, core, core.BeforeQuit())) return false;
  EndSession(program, core, Ending::Ends);
  return true;
}

// Acts on one command; false when the session ends. The question just answered stays the
// note command's until another command comes.
bool ActOnCommand(PlainProgram& program, SessionCore& core, const TypedCommand& typed) {
  const std::uint16_t answered = program.justAnswered;
  if (typed.command != PlainCommand::Note) program.justAnswered = 0;
  switch (typed.command) {
    case PlainCommand::Answer:
      Answer(program, core, typed.letter);
      break;
    case PlainCommand::Enter:
      if (core.AwaitsHandIn()) return !Quit(program, core);
      [[fallthrough]];
    case PlainCommand::Next:
      core.Next();
      program.questionDue = true;
      break;
    case PlainCommand::Previous:
      core.Previous();
      program.questionDue = true;
      break;
    case PlainCommand::Repeat:
      program.questionDue = true;
      break;
    case PlainCommand::Score:
      WriteLine(program, ScoreSentence(core.Score()));
      break;
    case PlainCommand::Stats: {
      const std::vector<std::string> lines = StatsLines(core.Stats());
      WriteLines(program, lines);
      break;
    }
    case PlainCommand::About: {
      const std::vector<std::string> lines = AboutLines(program.aboutSource);
      WriteLines(program, lines);
      break;
    }
    case PlainCommand::Reset:
      Reset(program, core);
      break;
    case PlainCommand::Note:
      WriteLines(program, NoteLines(core.NoteOf(answered != 0 ? answered : core.Current()), core.NotesNotice()));
      break;
    case PlainCommand::Progress: {
      const std::optional<StudyStanding> standing = core.Standing();
      WriteLines(program, standing ? StandingLines(*standing) : NoStudyRecordLines());
      break;
    }
    case PlainCommand::Help: {
      const std::vector<std::string> lines = HelpLines(core.Score().kind, core.Note().takesAnswer);
      WriteLines(program, lines);
      break;
    }
    case PlainCommand::Quit:
      return !Quit(program, core);
    case PlainCommand::Unknown:
      WriteLine(program, "Unknown command. Type h and Enter for the commands.");
      break;
  }
  return true;
}

}  // namespace

void WriteLines(PlainProgram& program, std::span<const std::string> lines) {
  const auto width = static_cast<std::size_t>(program.lines.Traits().columns);
  std::string text;
  for (const std::string& line : lines) {
    for (const std::string& piece : WrappedLines(PrintableText(line), width)) text += piece + "\n";
  }
  program.lines.Write(text);
}

void WriteLine(PlainProgram& program, std::string_view line) {
  const std::string lines[] = {std::string(line)};
  WriteLines(program, lines);
}

void CheckPlainSignals(PlainProgram& program) {
  program.lines.ActOnSignals();
  if (program.lines.TakeBreak()) BreakOff(program);
}

void BeginPlain(PlainProgram& program, SessionCore& core) {
  const bool resumed = core.Begin();
  const ScoreFigures score = core.Score();
  switch (score.kind) {
    case ScoreFigures::Kind::RightWrong:
      if (resumed) WriteLine(program, "From the study record. " + ScoreSentence(score));
      WriteLine(program, "Type a letter A to D and Enter to answer; h and Enter lists the commands.");
      break;
    case ScoreFigures::Kind::Exam:
      WriteLine(program, "An exam of " + Counted(score.total, "question", "questions") + ": " +
                             std::to_string(PassMark(score.total)) + " right answers pass.");
      WriteLine(program, "The answers get no verdict until the exam is handed in with q.");
      WriteLine(program, "Type a letter A to D and Enter to answer; h and Enter lists the commands.");
      break;
    case ScoreFigures::Kind::Review:
      WriteLine(program, "The review of the " + Counted(score.total, "missed question", "missed questions") + ".");
      WriteLine(program, "Enter for the next, p for the previous, q to end the review.");
      break;
    case ScoreFigures::Kind::Study:
      WriteLine(program, "Study: each question is chosen from the study record, a missed one again soon.");
      WriteLine(program, ScoreSentence(score));
      WriteLine(program, "Type a letter A to D and Enter to answer; h and Enter lists the commands.");
      break;
  }
  WriteNotice(program, core);
  program.questionDue = true;
}

void TakeUpOrDeclinePlain(PlainProgram& program, SessionCore& core) {
  const std::optional<Sitting>& offered = core.Offered();
  if (!offered) return;
  WriteLine(program, "An exam was left with " + std::to_string(offered->Answered()) + " of " +
                         Counted(offered->questions.size(), "question", "questions") + " answered.");
  WriteLine(program, "Type reset to draw a new exam, anything else to go on with it.");
  if (ReadCommand(program, "Unfinished exam: ").command == PlainCommand::Reset) {
    core.Decline();
  } else {
    core.TakeUp();
    WriteLine(program, ScoreSentence(core.Score()));
  }
  program.questionDue = true;
}

void RunPlain(PlainProgram& program, SessionCore& core) {
  for (;;) {
    if (const Ending ending = core.Ends(); ending != Ending::None) {
      EndSession(program, core, ending);
      return;
    }
    program.bank.LoadQuestion(core.Current());
    core.Showing(program.lines.NowMs());
    if (program.questionDue) WriteQuestion(program, core);
    const TypedCommand typed = ReadCommand(program, core.Note().takesAnswer ? kAnswerPrompt : kCommandPrompt);
    if (!ActOnCommand(program, core, typed)) return;
    core.EndTurn();
  }
}

void ReviewPlain(PlainProgram& program, const ExamResult& result, std::span<const KeptExam> lastExams,
                 const ReadinessText* readiness, const std::string& notKept) {
  // With --explain, each missed question's key topic, as the full screen's result window
  // names it.
  WriteLines(program, ExamResultLines(result, lastExams, readiness, program.notes.explain ? &program.notes : nullptr));
  if (!notKept.empty()) WriteLine(program, "Not in the study record: " + notKept + ".");
  // With the input at its end there is no one to page through the review.
  if (result.Missed().empty() || program.inputEnded) return;
  ReviewMode review(result);
  SessionCore core(review, program.session, program.bank.QuestionCount, nullptr, &program.notes);
  BeginPlain(program, core);
  RunPlain(program, core);
}

void WriteNotice(PlainProgram& program, const SessionCore& core) {
  const std::string& notice = core.Notice();
  if (notice == program.notice) return;
  program.notice = notice;
  if (!notice.empty()) WriteLine(program, notice);
}

}  // namespace quorvex
