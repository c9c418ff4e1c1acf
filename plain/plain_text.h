#pragma once
// The plain front end's texts. Each is a line that stands alone, for a screen reader or
// a braille display to read and a script to check: no box, frame or shadow, no padding
// to line figures up, and numbers as numbers ("Score: 12 right, 3 wrong, 80 percent.").
// A question's own bytes are outside input, so no byte of them reaches the output as a
// control: they are written as the full screen shows them, by their code page 437 glyphs.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "record/study_record.h"
#include "session/exam.h"
#include "session/quiz_mode.h"
#include "session/session.h"
#include "session/session_notes.h"
#include "session/study_standing.h"

namespace quorvex {

// Lines are never wrapped narrower than this, however narrow the terminal says it is.
inline constexpr std::size_t kNarrowestLines = 20;

// A question's bytes as lines, as the question file has them: a CR LF, a lone LF or a
// lone CR ends a line (a last line end gives no empty line after it); printable ASCII is
// written as it is, and every other byte (the control bytes, 127, the bytes from 128) as
// its code page 437 glyph in UTF-8 (an ESC as "←", a tab as "○") or, without UTF-8, as
// "?". A line wider than `width` is wrapped by words, its later lines indented as its
// first is, or three blanks in for a choice ("A. "); a word wider than a line is cut.
std::vector<std::string> QuestionLines(std::span<const std::uint8_t> text, std::size_t width, bool utf8);

// One of the program's own lines wrapped by words at `width` (at least kNarrowestLines):
// the line itself when it fits.
std::vector<std::string> WrappedLines(std::string_view line, std::size_t width);

// A percentage as words: "80" for "80.0", "66.7" as it is.
std::string PercentWords(std::string_view percent);
// "1 question", "2 questions".
std::string Counted(std::size_t count, std::string_view one, std::string_view many);
// A time in minutes and seconds: "12 minutes 5 seconds", "1 minute", "0 seconds".
std::string TimeWords(std::int64_t milliseconds);

// The score, as the full screen's score line has it: "Score: no answer yet.", "Score: 2
// right, 1 wrong, 66.7 percent.", "Exam: 7 of 24 questions answered.", "Review: missed
// question 3 of 7.", "Study: 12 questions due again, 40 not seen yet."
std::string ScoreSentence(const ScoreFigures& score);
// The line over a question: "Question 12 of 170.", "Exam question 3 of 24.", "Missed
// question 3 of 7." (`kind` is the score's: practice, the exam or its review).
std::string PlaceSentence(const OrderPlace& place, ScoreFigures::Kind kind);
// What stands under a question's text, or "" for nothing: "Last answer given was B,
// which is right.", "Last answer given was B." (the exam), "Your answer was B, which is
// wrong. The correct answer is A." (the review).
std::string NoteSentence(const QuestionNote& note);
// An answer echoed with what it did, and the score after it: "B is wrong, the correct
// answer is C. Score: 0 right, 1 wrong, 0 percent."; "Answer B taken. Exam: 7 of 24
// questions answered."
std::string OutcomeSentence(const AnswerOutcome& outcome, const ScoreFigures& score);

// A question's note: its topic and rule ("Topic 13, VHF equipment controls. Rule: 47 CFR
// 80.203(a).") and its explanation, the parts it has; in place of what the session keeps
// back or has not, the sentence that says so. `notesNotice`: the notes' own word on a
// notes file that cannot serve.
std::vector<std::string> NoteLines(const ShownNote& note, std::string_view notesNotice);

// The readiness: "Estimated chance of passing the exam (18 of 24 right) now: 62%." and
// what it rests on.
std::vector<std::string> ReadinessLines(const ReadinessText& readiness);
// The progress window's figures as lines: the readiness, then a line for each of the 24
// key topics ("Topic 13, VHF equipment controls: 5 of 7 seen, 6 of 8 recent answers
// right, known 71 percent."), then the questions seen of the pool.
std::vector<std::string> StandingLines(const StudyStanding& standing);
// Where a session keeps no study record: that the progress needs one, and how to start it.
std::vector<std::string> NoStudyRecordLines();

// The statistics: the question count, the examination's make-up, the spread of the
// correct answers beside the user's, the answers counted.
std::vector<std::string> StatsLines(const SessionStats& stats);
// The program's name and notice, and `source`, where the questions come from.
std::vector<std::string> AboutLines(std::string_view source);
// A handed-in exam: its figures and the missed questions, one a line, each with its key
// topic where `topics` (the notes, with --explain) names it; with `lastExams` (a study
// record's, oldest first, this one last) those exams too, and with `readiness` (the
// record's, this exam's answers counted) the chance of passing now.
std::vector<std::string> ExamResultLines(const ExamResult& result, std::span<const KeptExam> lastExams,
                                         const ReadinessText* readiness = nullptr,
                                         const SessionNotes* topics = nullptr);

}  // namespace quorvex
