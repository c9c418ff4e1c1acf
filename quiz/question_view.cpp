#include "quiz/question_view.h"

#include <string>
#include <string_view>
#include <vector>

#include "bank/question_area.h"
#include "base/text_format.h"
#include "base/word_wrap.h"
#include "quiz/key_table.h"
#include "quiz/score_line.h"
#include "windows/note_window.h"

namespace quorvex {
namespace {

// How long an answer's letter stays in view after the prompt before the next question
// replaces it, when it gets no verdict: long enough to see that the key was taken.
constexpr std::uint32_t kEchoHoldMs = 250;

constexpr std::string_view kRightReminder = "Last answer given was right \"";
constexpr std::string_view kWrongReminder = "Last answer given was wrong \"";
constexpr std::string_view kQuoteClose = "\".";
constexpr std::string_view kRightVerdict = "Your answer is right.";
constexpr std::string_view kWrongVerdict = "Your answer is wrong. The correct answer is \"";
constexpr std::string_view kPrompt = ">";
constexpr std::string_view kExamReminder = "Last answer given was \"";
constexpr std::string_view kHandInNotice =
    "Every question is answered. Enter or Esc hands the exam in; Left goes back.";
constexpr std::string_view kReviewVerdict = "Your answer was wrong. The correct answer is \"";
constexpr std::string_view kNoAnswerReminder = "No answer was given.";
constexpr std::string_view kCorrectAnswer = "The correct answer is \"";
// The last row of a note below a verdict that has fewer rows than the note needs.
constexpr std::string_view kNoteGoesOn = "... (N shows the whole note)";

// Writes `text`, the letter and the closing quote and full stop.
void WriteWithLetter(TextScreen& screen, std::string_view text, std::uint8_t letter) {
  screen.ConsoleWrite(text);
  screen.ConsoleWrite(letter);
  screen.ConsoleWrite(kQuoteClose);
}

// What stands under the question's text: the reminder of the answer given (practice: and
// whether it was right; the review: with the right letter).
void WriteNote(TextScreen& screen, const QuestionNote& note) {
  switch (note.kind) {
    case QuestionNote::Kind::None:
      return;
    case QuestionNote::Kind::LastAnswer:
      screen.ConsoleNewLine();
      WriteWithLetter(screen, note.Right() ? kRightReminder : kWrongReminder, note.given);
      screen.ConsoleNewLine();
      return;
    case QuestionNote::Kind::LetterGiven:
      screen.ConsoleNewLine();
      WriteWithLetter(screen, kExamReminder, note.given);
      screen.ConsoleNewLine();
      return;
    case QuestionNote::Kind::Missed:
      screen.ConsoleNewLine();
      if (note.given != 0) {
        WriteWithLetter(screen, kWrongReminder, note.given);
        screen.ConsoleNewLine();
        WriteWithLetter(screen, kReviewVerdict, note.correct);
      } else {
        screen.ConsoleWrite(kNoAnswerReminder);
        screen.ConsoleNewLine();
        WriteWithLetter(screen, kCorrectAnswer, note.correct);
      }
      return;
  }
}

// The rows of a note's text as the question area wraps them: an empty row, the topic and
// rule, the explanation; none for a note whose words do not fit a row (the notes file's
// reader lets none through).
std::vector<std::string> RowsOf(const NoteText& text) {
  try {
    return NoteRows(text);
  } catch (const WordWrapError&) {
    return {};
  }
}

// A question's note below its verdict, in as many rows as the question area has left
// under the cursor (its last row then saying that N shows the whole); the cursor is put
// back after the verdict. Only a note the session shows whole, and that says something.
void WriteNoteBelowVerdict(TextScreen& screen, const ShownNote& note) {
  if (note.kind != ShownNote::Kind::Whole) return;
  std::vector<std::string> rows = RowsOf(note.text);
  const std::size_t free = screen.ActiveWindow().bottom - screen.CursorRow();
  if (rows.size() > free) {
    if (free < 2) return;  // not even the empty row and one row of the note
    rows.resize(free - 1);
    rows.emplace_back(kNoteGoesOn);
  }
  const std::uint8_t column = screen.CursorColumn();
  const std::uint8_t row = screen.CursorRow();
  for (const std::string& line : rows) {
    screen.ConsoleNewLine();
    screen.ConsoleWrite(PrintableText(line));  // the console would act on CR, LF, BS and BEL
  }
  screen.GotoScreen(column, row);
}

// The lines the note window shows for a note: the rows it takes below a verdict, or its
// topic and why the rest waits, or why there is none.
std::vector<std::string> NoteWindowLines(const ShownNote& note, std::string_view notesNotice) {
  const WrapShape shape{kNoteWindowWidth};
  std::vector<std::string> lines;
  const auto add = [&lines, &shape](std::string_view text) {
    for (std::string& line : WrapWords(PrintableText(text), shape)) lines.push_back(std::move(line));
  };
  switch (note.kind) {
    case ShownNote::Kind::Whole:
      lines = RowsOf(note.text);
      if (!lines.empty()) lines.erase(lines.begin());  // the window has its own margin
      if (lines.empty()) add(NoteWithheldText(note, notesNotice));
      break;
    case ShownNote::Kind::TopicOnly:
      if (note.text.topic != 0) {
        add(NoteHeading(note.text));
        lines.emplace_back();
      }
      add(NoteWithheldText(note, notesNotice));
      break;
    case ShownNote::Kind::None:
      add(NoteWithheldText(note, notesNotice));
      break;
  }
  for (std::string& line : lines) line = PrintableText(line);
  return lines;
}

// The verdict on a judged answer, under its echo, with --explain the question's note below
// it, and the key after it: the note key opens the note, any other goes on.
void ShowVerdict(TextScreen& screen, const SessionCore& core, const AnswerOutcome& outcome) {
  screen.ConsoleNewLine();
  if (outcome.Right()) {
    screen.ConsoleWrite(kRightVerdict);
  } else {
    WriteWithLetter(screen, kWrongVerdict, outcome.correct);
  }
  if (core.Explains()) WriteNoteBelowVerdict(screen, core.NoteOf(outcome.question));
  while (ActionOf(ReadKeyCode(screen)) == KeyAction::Note) ShowNote(screen, core, outcome.question);
  screen.NormalCursor();
}

// After the exam's last answer, with every question answered: the notice of the keys that
// hand the exam in. The key loop reads the next key; the cursor waits after the notice.
void ShowHandInNotice(TextScreen& screen) {
  screen.ConsoleNewLine();
  screen.ConsoleWrite(kHandInNotice);
}

}  // namespace

bool DrawQuestionText(Program& program) {
  TextScreen& screen = program.screen;
  if (program.session.CurrentQuestion == program.DisplayedQuestion) return false;
  program.DisplayedQuestion = program.session.CurrentQuestion;
  screen.ClearWindow();
  screen.HideCursor();
  // Byte by byte through the console: CR, LF, BS and BEL act, every other byte shows as
  // its glyph, so the text can never command the terminal.
  for (std::uint16_t i = 1; i <= program.bank.QuestionLength; ++i) {
    screen.ConsoleWrite(program.bank.QuestionText[i]);
  }
  screen.NormalCursor();
  return true;
}

void RequestRedraw(Program& program) {
  program.DisplayedQuestion = static_cast<std::uint16_t>(program.session.CurrentQuestion + 1);
}

void ShowQuestion(Program& program, const SessionCore& core) {
  if (core.Current() == program.DisplayedQuestion) return;
  UpdateScore(program, core.Score());  // a review's score line names the question's place
  DrawQuestionText(program);
  TextScreen& screen = program.screen;
  const QuestionNote note = core.Note();
  WriteNote(screen, note);
  // The review's verdict, with --explain, is followed by the note as a judged answer's is.
  if (note.kind == QuestionNote::Kind::Missed && core.Explains()) {
    WriteNoteBelowVerdict(screen, core.NoteOf(core.Current()));
  }
  // Nothing is answered here, so no prompt: the cursor waits after the note, as after a
  // verdict.
  if (!note.takesAnswer) return;
  screen.ConsoleNewLine();
  screen.ConsoleWrite(kPrompt);
}

void AnswerQuestion(Program& program, SessionCore& core) {
  // Under the hand-in notice an answer changes the one the question stands with: it comes
  // afresh, with the letter given before, and takes the new one at its prompt.
  if (core.AwaitsHandIn()) {
    RequestRedraw(program);
    ShowQuestion(program, core);
  }
  const AnswerOutcome outcome = core.Answer(program.KeyCode);
  if (outcome.kind == AnswerOutcome::Kind::Ignored) return;
  TextScreen& screen = program.screen;
  screen.ConsoleWrite(outcome.letter);
  const bool judged = outcome.kind == AnswerOutcome::Kind::Judged;
  if (judged && !outcome.Right()) WrongBeep(program);
  program.SavedColumn = screen.CursorColumn();
  program.SavedRow = screen.CursorRow();
  ShowScore(program, core.Score());
  screen.GotoScreen(static_cast<std::uint8_t>(program.SavedColumn),
                    static_cast<std::uint8_t>(program.SavedRow));
  if (judged) {
    ShowVerdict(screen, core, outcome);
  } else if (outcome.allAnswered) {
    ShowHandInNotice(screen);
  } else {
    screen.DelayMs(kEchoHoldMs);
  }
  core.AfterAnswer();
  if (core.ShowsAfreshAfterAnswer()) RequestRedraw(program);
  ShowSessionNotice(program, core);
}

void ShowNote(TextScreen& screen, const SessionCore& core, std::uint16_t question) {
  const std::vector<std::string> lines = NoteWindowLines(core.NoteOf(question), core.NotesNotice());
  ShowNoteWindow(screen, lines);
}

void WrongBeep(Program& program) {
  program.screen.Tone(60);
  program.screen.DelayMs(300);
  program.screen.ToneOff();
}

}  // namespace quorvex
