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

#include "quiz/question_list.h"
#include "quiz/quiz_mode.h"
#include "windows/exam_windows.h"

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
// of the real exam's 24.
std::uint16_t PassMark(std::size_t questionCount);
// The result of the exam `answers` make up: the right answers counted, the pass mark.
ExamResult MakeExamResult(std::uint32_t seed, std::vector<ExamAnswer> answers,
                          std::int64_t timeTakenMs,
                          std::chrono::system_clock::time_point handedInAt);

// The exam in the key loop: answers are taken without a verdict and the next question
// comes; Left goes back to change one. A quit key hands the exam in (asking first while
// a question is unanswered), and so does the key after the last question's answer once
// every question is answered. Alt+R draws a new exam, after asking.
class ExamMode final : public QuizMode {
 public:
  // The first exam is drawn from `seed`; each new one from a seed that a generator started
  // at `seed` gives, so that one seed repeats a whole run and each exam's own seed repeats it.
  explicit ExamMode(std::uint32_t seed);

  void Begin(Program& program) override;
  void ShowQuestion(Program& program) override;
  void NextQuestion(Program& program) override;
  void PreviousQuestion(Program& program) override;
  void Answer(Program& program) override;
  void Reset(Program& program) override;
  StatsFigures Stats(const Program& program) const override;
  bool Quit(Program& program) override;
  bool EndTurn(Program& program) override;

  // The exam as it stands: its questions and the letters given so far.
  std::vector<ExamAnswer> Answers() const;
  // Once the session has ended: the exam as it was handed in.
  const std::optional<ExamResult>& Result() const { return result_; }

 private:
  void Draw(Program& program);
  void GoTo(Program& program);
  std::size_t Unanswered() const;
  void ShowProgress(Program& program);
  void HandIn(Program& program);

  std::uint32_t seed_;
  std::mt19937_64 nextSeeds_;
  std::optional<QuestionList> list_;  // drawn by Begin, and again by a new draw
  std::vector<std::uint8_t> given_;   // beside the list: the letter given, 0 for none
  std::optional<std::int64_t> startedAtMs_;
  std::optional<ExamResult> result_;
};

// The review of a handed-in exam: Right and Left page through the questions it missed,
// each with the answer given and the right one; a quit key ends it. Answer keys and Alt+R
// do nothing here.
class ReviewMode final : public QuizMode {
 public:
  // `result` must have missed a question.
  explicit ReviewMode(const ExamResult& result);

  void Begin(Program& program) override;
  void ShowQuestion(Program& program) override;
  void NextQuestion(Program& program) override;
  void PreviousQuestion(Program& program) override;
  void Answer(Program& program) override;
  void Reset(Program& program) override;
  StatsFigures Stats(const Program& program) const override;
  bool Quit(Program& program) override;
  bool EndTurn(Program& program) override;

 private:
  std::vector<ExamAnswer> answers_;
  std::vector<ExamAnswer> missed_;
  QuestionList list_;  // the missed questions' places in missed_
};

// After the hand-in: the result window, then, when a question was missed, the review
// until a quit key. With a study record, the window lists the last exams it keeps
// (oldest first, this one last).
void ReviewExam(Program& program, const ExamResult& result,
                const std::vector<KeptExamFigures>& lastExams = {});

}  // namespace quorvex
