#pragma once
// The session core: what a session decides (which question, what an answer means, the
// verdict, the score, the exam's result, the study record), apart from how it is shown.
// A front end (the full-screen one in quiz/, or one that writes lines) drives it, turn
// after turn:
//
//   Ends() is not None   say why (NoneMissed), End(now), and the session is over
//   Showing(now)         then show Current() with Note() under it; Place() says where
//                        it stands in the session's order
//   a moving key         Next() or Previous()
//   an answer letter     Answer(letter), show the outcome, then AfterAnswer(); the
//                        question then comes afresh if ShowsAfreshAfterAnswer()
//   Enter, AwaitsHandIn() as a quit key
//   the reset key        ask what BeforeReset() asks; confirmed, Reset(): when true,
//                        show Score() again and the question afresh; show Notice()
//   a quit key           ask what BeforeQuit() asks; confirmed, End(now): it is over
//   help, about, stats   the front end's own; Stats() gives the statistics
//   the note key         NoteOf(Current()) in a window (a verdict shown: of the question
//                        answered), in every mode
//   progress             Standing(): the progress by key topic and the readiness, with a
//                        study record (HasHistory()); without one the front end says how
//                        to start one
//   last                 EndTurn()
//
// Begin() comes once before all that (true: the score is the study record's, to be shown
// at once); then, when Offered() holds a sitting an earlier session left (an exam not
// handed in), the front end asks whether to take it up: TakeUp() or Decline(), and shows
// Score() again. The score line shows Score(): a front end shows it again after an answer
// and a reset, and after Begin and before a question wherever it reads otherwise. With a
// study record, Notice() (the line under the top bar) can change at Begin, AfterAnswer,
// Reset and End. The modes' choices are in quiz_mode.h; ChooseSession (choose_session.h)
// picks the mode from the command line and the record.
//
// With --explain (Explains()), each verdict (a judged answer's, the review's) is followed
// by NoteOf() its question, as far as the screen has rows for it.
// With a study record the session has the record's answer history (Session::history),
// whatever the mode, and every answer a mode judges goes into it as it is given, dated by
// the wall clock (UseClock), in the way the mode names (QuizMode::HistoryMode).

#include <cstdint>
#include <optional>
#include <string>

#include "record/record_file.h"
#include "session/quiz_mode.h"
#include "session/session.h"
#include "session/session_notes.h"
#include "session/study_standing.h"
#include "session/wall_clock.h"

namespace quorvex {

class SessionCore {
 public:
  // A session of `mode` over `session`, whose file holds `questionCount` questions. With a
  // `record`, a mode that keeps the session (KeepsSession) starts from it and saves it as it
  // goes. With `notes`, its questions have their notes. All of them must outlive the core.
  SessionCore(QuizMode& mode, Session& session, std::uint16_t questionCount,
              RecordFile* record = nullptr, const SessionNotes* notes = nullptr);

  // True when the session took its answers and score from the study record: the front
  // end shows that score then, even where its line reads the same already.
  bool Begin();

  // --- what stands now ---------------------------------------------------------------
  std::uint16_t Current() const { return session_.CurrentQuestion; }
  const Session& session() const { return session_; }
  QuestionNote Note() const { return mode_.Note(session_); }
  ScoreFigures Score() const { return mode_.Score(session_); }
  SessionStats Stats() const { return mode_.Stats(session_); }
  OrderPlace Place() const { return mode_.Place(session_); }
  // The sitting an earlier session left in the study record that this session's mode can
  // take up (an exam not handed in), until TakeUp or Decline.
  const std::optional<Sitting>& Offered() const { return offered_; }
  // Takes up the offered sitting in place of the session's own start.
  void TakeUp();
  // Leaves the offered sitting: the next save drops it from the record.
  void Decline();
  // Whether the session has a study record, and so a notice.
  bool Recorded() const { return record_ != nullptr; }
  // The line under the top bar: why the last save failed, until one succeeds; else the
  // word on the last thing the session did that the user must know of (the score's
  // counts halved), else the record's word on its opening; else, with --explain, the
  // notes' word on a notes file that cannot serve or a note dropped; empty when all went
  // as usual.
  const std::string& Notice() const;
  // Whether the session has an answer history (a study record's, or the one an exam's
  // session left for its review).
  bool HasHistory() const { return session_.history.has_value(); }
  // The progress by key topic and the readiness now, the topics named where the notes
  // name them; nothing without a history.
  std::optional<StudyStanding> Standing() const;
  Ending Ends() const { return mode_.Ends(session_); }
  // The exam's last answer given with every question answered: Enter hands it in (End),
  // as a quit key does, the moving keys move on, an answer changes the one shown.
  bool AwaitsHandIn() const { return mode_.AwaitsHandIn(session_); }

  // --- the notes: each question's key topic, rule and explanation ---------------------
  // True with --explain: every verdict is followed by its question's note.
  bool Explains() const { return notes_ != nullptr && notes_->explain; }
  // The note of `question` as the session shows it now: whole, or in the exam its topic
  // alone; or why there is none.
  ShownNote NoteOf(std::uint16_t question) const;
  // The key topic of `question`, named where the notes name it: for the exam's result, the
  // review and the progress by topic.
  KeyTopic TopicOf(std::uint16_t question) const;
  // The notes' own word: a notes file that cannot serve, notes dropped; empty otherwise.
  const std::string& NotesNotice() const;

  // --- what the user does --------------------------------------------------------------
  void Showing(std::int64_t nowMs);
  void Next() { mode_.Next(session_); }
  void Previous() { mode_.Previous(session_); }
  // The answer, judged by the mode and, with a history, added to it.
  AnswerOutcome Answer(std::uint8_t letter);
  // Saves the record.
  void AfterAnswer();
  // The question after an answer comes afresh, even the one just answered.
  bool ShowsAfreshAfterAnswer() const { return mode_.ShowsAfreshAfterAnswer(); }
  // What the mode asks; in a practice kept in the study record, ClearRecord when there is
  // anything to clear.
  Asks BeforeReset() const;
  // Saves the record when the reset did something. A recorded practice keeps the record
  // it clears aside first (the notice names it), and clears nothing when it cannot.
  bool Reset();
  Asks BeforeQuit() const { return mode_.BeforeQuit(session_); }
  // Saves the record.
  void End(std::int64_t nowMs);
  void EndTurn() { mode_.EndTurn(session_); }

  // Saves the record as the session stands at `nowMs`, whatever becomes of it: for a
  // session that ends by a way the front end does not see (a terminating signal, Ctrl+C,
  // a run-time error). An exam not handed in is kept in it, to be taken up again.
  void SaveQuietly(std::int64_t nowMs);

  // The clock the answers are dated by: the system's unless a test sets another.
  void UseClock(WallClock clock) { clock_ = std::move(clock); }

 private:
  bool KeepsRecord() const { return record_ != nullptr && mode_.KeepsSession(); }
  // Whether a reset would clear anything: a count or an answer.
  bool AnythingToClear() const;
  // Saves the session; a save that fails is the notice until one succeeds.
  void Save();
  // Saves the session (a practice kept in the study record) or, for a mode that leaves it
  // alone, its sitting at `nowMs` (SaveSitting); why the save failed, or empty.
  std::string SaveAt(std::int64_t nowMs);
  // For a mode that leaves the session alone (the exam): saves the sitting it would leave
  // at `nowMs` in the record, or none, when that is not what the record holds already.
  std::string SaveSitting(std::int64_t nowMs);

  QuizMode& mode_;
  Session& session_;
  RecordFile* record_;
  const SessionNotes* notes_;
  std::string notice_;     // the standing notice
  std::string saveError_;  // the last save's failure, until one succeeds
  WallClock clock_ = SystemSeconds;
  std::optional<Sitting> offered_;
  bool keepOffered_ = false;       // the record's sitting stays until taken up or declined
  std::int64_t lastShowingMs_ = 0;
};

}  // namespace quorvex
