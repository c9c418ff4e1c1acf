#pragma once
// The plain front end: the session core (session/session_core.h) driven by lines, turn
// by turn, for a screen reader, a braille display or a script. A question is written
// once, when it becomes current: the line saying where it stands, its text and choices as
// the question file has them, and what stands under it; then a prompt, and the line typed
// is a command (plain_commands.h). An answer is echoed with what it did as one line.
// Nothing is drawn and nothing is coloured: only text and line ends go out.

#include <span>
#include <string>
#include <string_view>

#include "bank/question_bank.h"
#include "record/study_record.h"
#include "screen/line_device.h"
#include "session/exam.h"
#include "session/session.h"
#include "session/session_core.h"
#include "session/session_notes.h"

namespace quorvex {

// The plain front end's state over one run.
struct PlainProgram {
  explicit PlainProgram(LineDevice& device) : lines(device) {}
  LineDevice& lines;
  QuestionBank bank;
  Session session;    // what the session core decides on
  SessionNotes notes;  // the notes of the question file's questions, and --explain
  // Where the questions come from, as About says it.
  std::string aboutSource = "Questions come from 1A.TXT in the current folder.";

  // The front end's own: whether the next turn writes the current question, the question
  // answered by the command before (whose note the note command gives), whether the
  // input has ended (every later read meets its end too), and the notice last written.
  bool questionDue = true;
  std::uint16_t justAnswered = 0;
  bool inputEnded = false;
  std::string notice;
};

// Writes lines of the program's own words, each wrapped at the device's width; a byte of
// them that is not printable ASCII is written as "?".
void WriteLines(PlainProgram& program, std::span<const std::string> lines);
void WriteLine(PlainProgram& program, std::string_view line);
// Acts on what happened while the program worked without reading: a signal that ends it
// throws ProgramExit, and so does a Ctrl+C (255), after a line end, as at a prompt.
void CheckPlainSignals(PlainProgram& program);

// Begins the core's session and says what it is: the exam's make-up, the review's
// length, a score resumed from the study record, how to get help; and the record's notice.
void BeginPlain(PlainProgram& program, SessionCore& core);
// When the core offers a sitting an earlier session left (an exam not handed in), asks
// whether to go on with it: "reset" draws a new one instead, any other line takes it up.
void TakeUpOrDeclinePlain(PlainProgram& program, SessionCore& core);
// Writes the current question when it is due, prompts, reads a line and acts on its
// command, turn after turn; returns when the session ends (a quit, the end of the input,
// nothing missed left). BeginPlain has run. A Ctrl+C ends the program (ProgramExit 255).
void RunPlain(PlainProgram& program, SessionCore& core);
// A handed-in exam: its result, with the exams of the study record (`lastExams`, oldest
// first, this one last when it was kept) and its readiness (`readiness`, or nothing
// without a record) and, when the record could not keep it, why (`notKept`); then, when a
// question was missed and the input goes on, the review of the missed questions until it
// is quit.
void ReviewPlain(PlainProgram& program, const ExamResult& result, std::span<const KeptExam> lastExams,
                 const ReadinessText* readiness = nullptr, const std::string& notKept = {});
// Writes the core's notice (outside text: a path may be in it) when it differs from the
// one last written.
void WriteNotice(PlainProgram& program, const SessionCore& core);

}  // namespace quorvex
