#include "quiz/score_line.h"

#include <string_view>

#include "base/text_format.h"
#include "quiz/main_screen.h"
#include "session/score_percentage.h"

namespace quorvex {
namespace {

// right / total x 100 in whole percent, rounded half up, exactly: (200 right + total) /
// (2 total) in whole numbers.
std::string WholePercentage(std::uint16_t right, std::uint32_t total) {
  return std::to_string((std::uint64_t{200} * right + total) / (std::uint64_t{2} * total));
}

}  // namespace

std::string ScoreText(std::uint16_t right, std::uint16_t wrong) {
  const std::uint32_t total = std::uint32_t{right} + wrong;
  if (total == 0) return "  -";
  const std::string rightText = std::to_string(right);
  const std::string wrongText = std::to_string(wrong);
  const std::string percent = ScorePercentage(right, total);
  // The PC's line: fields of 3, 3 and 5, each widened by a longer figure.
  std::string text = PadLeft(rightText, 3) + "/" + PadLeft(wrongText, 3) + "/" + PadLeft(percent, 5) + "%";
  if (text.size() <= kScoreWidth) return text;
  // Counts of four and five digits: the fields close up, and where that is still too
  // wide (both counts of five digits, or of five and four), the percentage is whole.
  text = rightText + "/" + wrongText + "/" + percent + "%";
  if (text.size() <= kScoreWidth) return text;
  return rightText + "/" + wrongText + "/" + WholePercentage(right, total) + "%";
}

std::string ProgressText(std::string_view label, std::size_t done, std::size_t total) {
  return std::string(label) + PadLeft(std::to_string(done), 3) + "/" + std::to_string(total);
}

std::string StudyQueueText(std::size_t due, std::size_t unseen) {
  return "Due" + PadLeft(std::to_string(due), 4) + " New" + PadLeft(std::to_string(unseen), 4);
}

std::string ScoreLineText(const ScoreFigures& figures) {
  switch (figures.kind) {
    case ScoreFigures::Kind::RightWrong:
      break;
    case ScoreFigures::Kind::Exam:
      return ProgressText("Exam", figures.done, figures.total);
    case ScoreFigures::Kind::Review:
      return ProgressText("Review", figures.done, figures.total);
    case ScoreFigures::Kind::Study:
      return StudyQueueText(figures.due, figures.unseen);
  }
  return ScoreText(figures.right, figures.wrong);
}

void ShowScore(Program& program) {
  ShowScoreText(program, ScoreText(program.session.RightCount, program.session.WrongCount));
}

void ShowScore(Program& program, const ScoreFigures& figures) { ShowScoreText(program, ScoreLineText(figures)); }

void UpdateScore(Program& program, const ScoreFigures& figures) {
  const std::string text = ScoreLineText(figures);
  if (text != program.scoreLine) ShowScoreText(program, text);
}

void ShowScoreText(Program& program, std::string_view text) {
  TextScreen& screen = program.screen;
  screen.GotoScreen(65, 1);
  if (screen.ColourInUse()) {
    screen.SetTextColour(8);
    screen.SetTextBackground(7);
  }
  screen.ClearToLineEnd();
  screen.ConsoleWrite(text);
  program.scoreLine = text;
  if (screen.ColourInUse()) {
    screen.SetTextColour(static_cast<std::uint8_t>(program.settings.ForegroundColor));
    screen.SetTextBackground(static_cast<std::uint8_t>(program.settings.BackgroundColor));
  }
}

void ShowSessionNotice(Program& program, const SessionCore& core) {
  const std::string& notice = core.Notice();
  if ((!core.Recorded() && notice.empty()) || notice == program.notice) return;
  program.notice = notice;
  ShowNotice(program.screen, program.settings, notice);
}

}  // namespace quorvex
