#pragma once
// The lines the session writes beside the question area: the score at the top right of
// the main screen, and the notice under the top bar.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "quiz/program.h"
#include "session/quiz_mode.h"
#include "session/session_core.h"

namespace quorvex {

// The columns the score line has: 65 to 79, the question area's right column, so that
// it never reaches row 1's last column (whose write would take the cursor onto row 2).
inline constexpr std::size_t kScoreWidth = 15;

// The score line's text: "  -" before any answer, else right/wrong/percent in fields of
// 3, 3 and 5 ("  2/  1/ 66.7%"), which a longer count widens. A line wider than
// kScoreWidth closes its fields up ("1000/1000/50.0%"), and if that is still too wide,
// gives the percentage whole ("32767/32768/50%"), so that every pair of counts a session
// can reach (together at most 65535) fits its columns.
std::string ScoreText(std::uint16_t right, std::uint16_t wrong);
// A score line of another mode: a label and how far it has come, the count in a field of
// three: "Exam  7/24".
std::string ProgressText(std::string_view label, std::size_t done, std::size_t total);
// Study's score line: the questions due again and those not seen yet, each in a field of
// four, "Due  12 New  40".
std::string StudyQueueText(std::size_t due, std::size_t unseen);
// The score line of the figures: the score, "Exam  7/24", "Review  3/7" or "Due  12 New  40".
std::string ScoreLineText(const ScoreFigures& figures);

// Rewrites the score line on row 1 from column 65 with the session's right and wrong counts.
void ShowScore(Program& program);
// Rewrites it with the figures a session core gives.
void ShowScore(Program& program, const ScoreFigures& figures);
// Rewrites it with the figures where it reads otherwise.
void UpdateScore(Program& program, const ScoreFigures& figures);
// Rewrites the score line with `text` in place of the score, in the same place and
// colours.
void ShowScoreText(Program& program, std::string_view text);

// The core's notice (the study record's, or with --explain the notes') under the top bar
// (ShowNotice), unless it shows already.
void ShowSessionNotice(Program& program, const SessionCore& core);

}  // namespace quorvex
