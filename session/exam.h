#pragma once
// The practice exam: 24 questions, one drawn from each slice of the question file, answered
// without a verdict and changeable until the exam is handed in; then its result, and a
// review of the questions it missed.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "session/practice_modes.h"

namespace quorvex {

// One question of an exam as it was handed in.
struct ExamAnswer {
  std::uint16_t question = 0;  // its number in the question file
  std::uint8_t given = 0;      // the letter given, 0 for none
  std::uint8_t correct = 0;    // the key's letter
  bool Right() const { return given == correct; }
  friend bool operator==(const ExamAnswer&, const ExamAnswer&) = default;
};

// A handed-in exam: everything its result window shows and a study record keeps.
struct ExamResult {
  std::uint32_t seed = 0;            // --seed with this number sits the same exam again
  std::vector<ExamAnswer> answers;   // every question, in the exam's order
  std::uint16_t rightCount = 0;      // answers that were right
  std::uint16_t passMark = 0;        // right answers a pass needs (PassMark)
  bool passed = false;               // rightCount >= passMark
  std::int64_t timeTakenMs = 0;      // from the first question shown to the hand-in
  std::chrono::system_clock::time_point handedInAt{};  // the date and time of the hand-in

  // The questions answered wrongly or not at all, in the exam's order.
  std::vector<ExamAnswer> Missed() const;
};

// The right answers a pass needs out of `questionCount`: three quarters, rounded up, so 18
// of the real exam's 24 (ExamPassMark, by which the readiness counts a pass too).
std::uint16_t PassMark(std::size_t questionCount);
// The result of the exam `answers` make up: the right answers counted, the pass mark.
ExamResult MakeExamResult(std::uint32_t seed, std::vector<ExamAnswer> answers,
                          std::int64_t timeTakenMs,
                          std::chrono::system_clock::time_point handedInAt);

// The exam: answers are taken without a verdict and the next question comes; Left goes
// back to change one. A quit key hands the exam in (asking first while a question is
// unanswered). After the last question's answer with every question answered, the
// question stands until a key says what next: Enter hands the exam in as a quit key
// does, a moving key moves on. Alt+R draws a new exam, after asking. The clock runs from
// the first question shown to the hand-in.
class ExamMode final : public ListedMode {
 public:
  // The first exam is drawn from `seed` (at Begin, from the session's questions); each new
  // one from a seed that a generator started at `seed` gives, so that one seed repeats a
  // whole run and each exam's own seed repeats it.
  explicit ExamMode(std::uint32_t seed);

  void Begin(Session& session) override;
  bool KeepsSession() const override { return false; }
  // The letter given, without a verdict.
  QuestionNote Note(const Session& session) const override;
  // The questions answered so far, of all.
  ScoreFigures Score(const Session& session) const override;
  // The spread of the exam's answers.
  SessionStats Stats(const Session& session) const override;
  // A note's rule and explanation would tell the answer: its topic alone until the review.
  bool KeepsNoteBack(const Session&) const override { return true; }
  void Showing(Session& session, std::int64_t nowMs) override;
  void Next(Session& session) override;
  void Previous(Session& session) override;
  AnswerOutcome Answer(Session& session, std::uint8_t letter) override;
  void AfterAnswer(Session& session) override;
  // Its answers go into the history when it is handed in (KeepExamInRecord).
  std::optional<AnswerMode> HistoryMode() const override { return std::nullopt; }
  Asks BeforeReset(const Session&) const override { return Asks::NewExam; }
  bool Reset(Session& session) override;
  Asks BeforeQuit(const Session& session) const override;
  bool AwaitsHandIn(const Session&) const override { return awaitingHandIn_; }
  // Hands the exam in.
  void End(Session& session, std::int64_t nowMs) override;
  // The exam as it stands at `nowMs`, while it has an answer and is not handed in.
  std::optional<Sitting> Unfinished(std::int64_t nowMs) const override;
  // The exam `sitting` left, in place of the one drawn: its questions, answers and place,
  // its clock going on from the time it had run. False, taking nothing, when its
  // questions are not those of an exam of this file (none, twice, or past the last).
  bool TakeUp(Session& session, const Sitting& sitting) override;

  // The exam as it stands: its questions and the letters given so far.
  std::vector<ExamAnswer> Answers() const;
  // Once the session has ended: the exam as it was handed in.
  const std::optional<ExamResult>& Result() const { return result_; }

 private:
  // A fresh exam from seed_: nothing answered, its first question current, the clock
  // started again when it shows.
  void Draw(Session& session);
  std::size_t Unanswered() const;
  // The last question shown, and every question answered: the exam stands to be handed in.
  bool AllAnsweredAtTheLast() const;

  std::uint32_t seed_;
  std::mt19937_64 nextSeeds_;
  std::vector<std::uint8_t> given_;  // beside the list: the letter given, 0 for none
  std::optional<std::int64_t> startedAtMs_;
  std::int64_t runBeforeMs_ = 0;  // a sitting taken up: the time it had run before
  bool awaitingHandIn_ = false;  // the last answer given, all answered; the question stands
  std::optional<ExamResult> result_;
};

// The review of a handed-in exam: Right and Left page through the questions it missed,
// each with the answer given and the right one; a quit key ends it. Answer keys and Alt+R
// do nothing here.
class ReviewMode final : public ListedMode {
 public:
  // `result` must have missed a question.
  explicit ReviewMode(const ExamResult& result);

  bool KeepsSession() const override { return false; }
  // The answer given, or none, and the right letter; no prompt.
  QuestionNote Note(const Session& session) const override;
  // The question's place among the missed ones.
  ScoreFigures Score(const Session& session) const override;
  // The spread of the exam's answers.
  SessionStats Stats(const Session& session) const override;
  AnswerOutcome Answer(Session&, std::uint8_t) override { return {}; }
  std::optional<AnswerMode> HistoryMode() const override { return std::nullopt; }
  bool Reset(Session&) override { return false; }

 private:
  std::vector<ExamAnswer> answers_;
  std::vector<ExamAnswer> missed_;  // beside the list
};

}  // namespace quorvex
