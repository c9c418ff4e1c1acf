#pragma once
// What the program's one flow (run_program.h) asks of the front end a run shows itself
// in: the full screen (quiz/, the PC's screen) or lines (plain/). The flow is the same for
// both: start-up, the session the options choose with its study record, a handed-in
// exam's result and review, the end; each step shown in the front end's own way.

#include <cstdint>
#include <string>

#include "app/options.h"
#include "app/question_lookup.h"
#include "bank/question_bank.h"
#include "base/program_exit.h"
#include "record/study_record.h"
#include "session/exam.h"
#include "session/session.h"
#include "session/session_core.h"
#include "session/session_notes.h"
#include "session/session_record.h"

namespace quorvex {

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // From nothing to a session that can begin: the parameters read, the question file
  // found, scanned and opened into bank() and its notes read, the session's state
  // cleared. A refusal is shown and ends the run (ProgramExit 1).
  virtual void StartUp(const ParsedCommandLine& commandLine, const QuestionLookupInputs& places) = 0;
  virtual QuestionBank& bank() = 0;
  // The state the session core decides on.
  virtual Session& session() = 0;
  // The question file's notes, read at start-up, with --explain.
  virtual const SessionNotes& notes() = 0;
  // The question file's absolute path (its links left as they are), as start-up found it.
  virtual const std::string& questionFilePath() = 0;
  // The front end's clock, in milliseconds, as the session core is given it.
  virtual std::int64_t NowMs() = 0;
  // Minds the signals during work that waits for nothing: Ctrl+C, a stop, the ending
  // signals (which throw ProgramExit).
  virtual void CheckSignals() = 0;
  // Begins the core's session, with what start-up shows first, asks whether to take up
  // the sitting the core offers (an exam an earlier session left), and runs the session
  // until it ends.
  virtual void Run(SessionCore& core) = 0;
  // A handed-in exam: its result, with what became of it in the study record (`kept`, or
  // nothing without one: the exams the record keeps, the readiness with this exam's
  // answers, and why the record did not keep it), then its review.
  virtual void ReviewExam(const ExamResult& result, const KeptExamRecord* kept) = 0;
  // The session is over: what the run shows last.
  virtual void Close() = 0;
  // The question file closed, the display left as a run leaves it.
  virtual void ShutDown() = 0;
  // "Runtime error N at WHERE.", where the run shows it; a Ctrl+C meanwhile changes
  // nothing.
  virtual void ReportRuntimeError(const RuntimeError& error) = 0;
};

}  // namespace quorvex
