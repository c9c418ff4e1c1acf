#pragma once
// A session kept in the study record: the practice it runs (in file order, or of the
// missed questions) starts from the record, and every answer, every reset and the end of
// the session write the record anew. A save that fails says so under the top bar; the
// next one tries again.

#include <string>

#include "quiz/quiz_mode.h"
#include "record/record_file.h"

namespace quorvex {

// The session takes the record's answers, counts and current question; the score line
// shows the counts and the next turn draws the question, with its reminder.
void ResumeSession(Program& program, const StudyRecord& record);
// The record as the session stands: `kept` with the session's answers, counts and
// current question (brought into 1..QuestionCount).
StudyRecord RecordOfSession(const Program& program, StudyRecord kept);

class RecordedMode final : public QuizMode {
 public:
  // `practice` makes every choice of the loop; this mode adds the record to it. Both must
  // outlive it.
  RecordedMode(QuizMode& practice, RecordFile& file);

  // The record's state first, then the practice's own start, then the opening's notice.
  void Begin(Program& program) override;
  void ShowQuestion(Program& program) override;
  void NextQuestion(Program& program) override;
  void PreviousQuestion(Program& program) override;
  void Answer(Program& program) override;
  void Reset(Program& program) override;
  StatsFigures Stats(const Program& program) const override;
  bool Quit(Program& program) override;
  bool EndTurn(Program& program) override;
  bool EndsBeforeFirstTurn(Program& program) override;

  // Saves the session as it stands without a word on the screen: for a session that ends
  // by a way the loop does not see (a terminating signal, Ctrl+C), whose screen is left as
  // it is.
  void SaveQuietly(const Program& program);

 private:
  // Saves the session; a failure is shown under the top bar until a save succeeds.
  void Save(Program& program);

  QuizMode& practice_;
  RecordFile& file_;
  std::string notice_;  // the notice under the top bar now
};

}  // namespace quorvex
