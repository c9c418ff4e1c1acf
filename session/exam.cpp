#include "session/exam.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "bank/answer_key.h"
#include "session/seeded_draw.h"
#include "study/exam_odds.h"

namespace quorvex {
namespace {

// The statistics with the exam's answers as the user's: the spread of the letters given,
// and how many questions have one.
SessionStats ExamStats(const Session& session, const std::vector<ExamAnswer>& answers) {
  SessionStats figures = StatsOf(session);
  figures.answerLetters = {};
  figures.answered = 0;
  for (const ExamAnswer& answer : answers) {
    if (!IsAnswerLetter(answer.given)) continue;
    ++figures.answerLetters[std::size_t(answer.given - 'A')];
    ++figures.answered;
  }
  return figures;
}

std::vector<std::uint16_t> QuestionsOf(const std::vector<ExamAnswer>& answers) {
  std::vector<std::uint16_t> questions;
  for (const ExamAnswer& answer : answers) questions.push_back(answer.question);
  return questions;
}

}  // namespace

// --- the result ----------------------------------------------------------------------

std::vector<ExamAnswer> ExamResult::Missed() const {
  std::vector<ExamAnswer> missed;
  std::copy_if(answers.begin(), answers.end(), std::back_inserter(missed),
               [](const ExamAnswer& answer) { return !answer.Right(); });
  return missed;
}

std::uint16_t PassMark(std::size_t questionCount) {
  return static_cast<std::uint16_t>(ExamPassMark(questionCount));
}

ExamResult MakeExamResult(std::uint32_t seed, std::vector<ExamAnswer> answers,
                          std::int64_t timeTakenMs,
                          std::chrono::system_clock::time_point handedInAt) {
  ExamResult result;
  result.seed = seed;
  result.rightCount = static_cast<std::uint16_t>(
      std::count_if(answers.begin(), answers.end(), [](const ExamAnswer& a) { return a.Right(); }));
  result.passMark = PassMark(answers.size());
  result.passed = result.rightCount >= result.passMark;
  result.answers = std::move(answers);
  result.timeTakenMs = timeTakenMs;
  result.handedInAt = handedInAt;
  return result;
}

// --- sitting the exam ----------------------------------------------------------------

ExamMode::ExamMode(std::uint32_t seed) : seed_(seed), nextSeeds_(seed) {}

void ExamMode::Begin(Session& session) { Draw(session); }

QuestionNote ExamMode::Note(const Session&) const {
  const std::uint8_t given = given_[list().Position()];
  return QuestionNote{given != 0 ? QuestionNote::Kind::LetterGiven : QuestionNote::Kind::None, given, 0};
}

ScoreFigures ExamMode::Score(const Session&) const {
  return ScoreFigures{.kind = ScoreFigures::Kind::Exam, .done = list().size() - Unanswered(),
                      .total = list().size()};
}

SessionStats ExamMode::Stats(const Session& session) const { return ExamStats(session, Answers()); }

// The clock starts when the first question shows, after the About window of start-up
// (for a sitting taken up, as long before as it had run).
void ExamMode::Showing(Session&, std::int64_t nowMs) {
  if (!startedAtMs_) startedAtMs_ = nowMs - runBeforeMs_;
}

void ExamMode::Next(Session& session) {
  awaitingHandIn_ = false;
  ListedMode::Next(session);
}

void ExamMode::Previous(Session& session) {
  awaitingHandIn_ = false;
  ListedMode::Previous(session);
}

AnswerOutcome ExamMode::Answer(Session& session, std::uint8_t letter) {
  given_[list().Position()] = letter;
  return AnswerOutcome{.kind = AnswerOutcome::Kind::Taken, .question = session.CurrentQuestion,
                       .letter = letter, .allAnswered = AllAnsweredAtTheLast()};
}

// On to the next question; after the last one, with every question answered, the
// question stands instead, for the key that hands the exam in or moves on.
void ExamMode::AfterAnswer(Session& session) {
  if (AllAnsweredAtTheLast()) {
    awaitingHandIn_ = true;
    return;
  }
  Next(session);
}

bool ExamMode::Reset(Session& session) {
  seed_ = static_cast<std::uint32_t>(nextSeeds_() >> 32);
  Draw(session);
  return true;
}

Asks ExamMode::BeforeQuit(const Session&) const { return Unanswered() > 0 ? Asks::HandIn : Asks::Nothing; }

void ExamMode::End(Session&, std::int64_t nowMs) {
  if (result_) return;
  result_ = MakeExamResult(seed_, Answers(), nowMs - startedAtMs_.value_or(nowMs),
                           std::chrono::system_clock::now());
}

std::optional<Sitting> ExamMode::Unfinished(std::int64_t nowMs) const {
  if (result_ || Unanswered() == given_.size()) return std::nullopt;
  const std::int64_t elapsed = startedAtMs_ ? nowMs - *startedAtMs_ : runBeforeMs_;
  return Sitting{seed_, list().questions(), given_, list().Position(), std::max<std::int64_t>(elapsed, 0)};
}

bool ExamMode::TakeUp(Session& session, const Sitting& sitting) {
  const std::size_t size = sitting.questions.size();
  std::vector<bool> seen(std::size_t{session.questionCount} + 1, false);
  for (const std::uint16_t question : sitting.questions) {
    if (question < 1 || question > session.questionCount || seen[question]) return false;
    seen[question] = true;
  }
  if (size == 0 || sitting.given.size() != size || sitting.position >= size) return false;
  seed_ = sitting.seed;
  QuestionList list(sitting.questions);
  list.MoveTo(sitting.position);
  UseList(std::move(list));
  given_ = sitting.given;
  startedAtMs_.reset();
  runBeforeMs_ = sitting.elapsedMs;
  awaitingHandIn_ = false;
  ListedMode::Begin(session);
  return true;
}

std::vector<ExamAnswer> ExamMode::Answers() const {
  std::vector<ExamAnswer> answers;
  for (std::size_t i = 0; i < list().size(); ++i) {
    const std::uint16_t question = list().questions()[i];
    answers.push_back(ExamAnswer{question, given_[i], AnswerKey[question]});
  }
  return answers;
}

void ExamMode::Draw(Session& session) {
  SeededDraw draw(seed_);
  UseList(QuestionList(DrawExamQuestions(session.questionCount, draw)));
  given_.assign(list().size(), 0);
  startedAtMs_.reset();
  runBeforeMs_ = 0;
  awaitingHandIn_ = false;
  ListedMode::Begin(session);
}

bool ExamMode::AllAnsweredAtTheLast() const {
  return list().Position() + 1 == list().size() && Unanswered() == 0;
}

std::size_t ExamMode::Unanswered() const {
  return static_cast<std::size_t>(std::count(given_.begin(), given_.end(), std::uint8_t{0}));
}

// --- the review ----------------------------------------------------------------------

ReviewMode::ReviewMode(const ExamResult& result)
    : ListedMode(QuestionList(QuestionsOf(result.Missed()))), answers_(result.answers), missed_(result.Missed()) {}

QuestionNote ReviewMode::Note(const Session&) const {
  const ExamAnswer& missed = missed_[list().Position()];
  return QuestionNote{QuestionNote::Kind::Missed, missed.given, missed.correct, false};
}

// "Review  3/7": the question's place among the missed ones.
ScoreFigures ReviewMode::Score(const Session&) const {
  return ScoreFigures{.kind = ScoreFigures::Kind::Review, .done = list().Position() + 1, .total = list().size()};
}

SessionStats ReviewMode::Stats(const Session& session) const { return ExamStats(session, answers_); }

}  // namespace quorvex
