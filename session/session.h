#pragma once
// The state of one quiz session, apart from how it is shown: how many questions the file
// holds, the current question, the last answer given to each question, the answers
// counted right and wrong since the last reset, and with a study record the history of
// every answer. The PC program's own variables keep its names.

#include <array>
#include <cstdint>
#include <optional>

#include "bank/answer_key.h"
#include "bank/question_bank.h"
#include "base/one_based.h"
#include "record/study_record.h"
#include "study/answer_history.h"

namespace quorvex {

struct Session {
  std::uint16_t questionCount = 0;  // the file's questions are 1..questionCount (SessionCore sets it)
  std::uint16_t CurrentQuestion = 1;
  OneBased<std::uint8_t, kMaxQuestions + 1> AnswersGiven;  // an answer letter, or 0
  std::uint16_t RightCount = 0;
  std::uint16_t WrongCount = 0;
  // With a study record: its answer history, every answer of this session added as it is
  // given (a reset leaves it as it is); none without a record.
  std::optional<AnswerHistory> history;
};

// RightCount + WrongCount, formed wide so that the sum itself never fails.
inline std::uint32_t AnswersCounted(const Session& session) {
  return std::uint32_t{session.RightCount} + session.WrongCount;
}

// Counts an answer, right or wrong, in RightCount or WrongCount. When the two already
// hold kMostAnswersCounted, both are halved first (each rounded up, so that a count that
// is not 0 stays so) and the share right stays as it was, to within one answer in 32768:
// true then. The counts never wrap.
bool CountAnswer(Session& session, bool right);

// Clears the remembered answers and both counters.
void ClearScore(Session& session);
// `question` brought back into 1..count: 0 (one step back from the first) is the last,
// anything past the last is the first.
std::uint16_t WrappedQuestion(std::uint16_t question, std::uint16_t count);
// Brings CurrentQuestion back into 1..questionCount.
void WrapQuestion(Session& session);

// What the statistics window shows of a session.
struct SessionStats {
  std::uint16_t questionCount = 0;
  std::array<std::uint16_t, 4> keyLetters{};     // correct answers A, B, C and D
  std::array<std::uint16_t, 4> answerLetters{};  // the last answers given, A to D
  std::uint32_t answered = 0;                    // answers counted, wider than 16 bits
  friend bool operator==(const SessionStats&, const SessionStats&) = default;
};

// The question count, the spread of the key's letters and of the last answers given over
// the questions of the file, and the answers counted since the last reset.
SessionStats StatsOf(const Session& session);

}  // namespace quorvex
