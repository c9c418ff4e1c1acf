#include "plain/plain_text.h"

#include <algorithm>

#include "bank/question_area.h"
#include "base/ascii.h"
#include "base/text_format.h"
#include "base/word_wrap.h"
#include "screen/cp437.h"
#include "session/score_percentage.h"

namespace quorvex {
namespace {

constexpr bool IsPrintable(std::uint8_t byte) { return byte >= 32 && byte <= 126; }

std::string Number(std::uint64_t value) { return std::to_string(value); }

std::string Letter(std::uint8_t letter) { return std::string(1, static_cast<char>(letter)); }

// `line` (bytes, one column each) in lines of at most `width`, by words where the words
// fit, else cut at the width.
std::vector<std::string> WrapBytes(std::string_view line, std::size_t width, std::string_view restPrefix) {
  if (line.size() <= width) return {std::string(line)};
  const std::size_t indent = std::min(line.find_first_not_of(' '), line.size());
  try {
    return WrapWords(line.substr(indent), WrapShape{width, line.substr(0, indent), restPrefix});
  } catch (const WordWrapError&) {
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < line.size(); at += width) pieces.emplace_back(line.substr(at, width));
    return pieces;
  }
}

// Where a question line's later lines begin when it is wrapped: as far in as it begins,
// and a choice ("A. ") three blanks in, as the question file lays its choices out.
std::string RestPrefix(std::string_view line) {
  const std::size_t indent = std::min(line.find_first_not_of(' '), line.size());
  const std::string_view rest = line.substr(indent);
  const bool choice = rest.size() >= 3 && ascii::IsUpper(rest[0]) && rest[1] == '.' && rest[2] == ' ';
  return std::string(indent + (choice ? 3 : 0), ' ');
}

// A question's bytes as text: printable ASCII as it is, the rest as glyphs or "?".
std::string Shown(std::string_view bytes, bool utf8) {
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (IsPrintable(byte)) {
      text += c;
    } else {
      text += utf8 ? Cp437ToUtf8(byte) : std::string("?");
    }
  }
  return text;
}

std::size_t LineWidth(std::size_t width) { return std::max(width, kNarrowestLines); }

}  // namespace

std::vector<std::string> QuestionLines(std::span<const std::uint8_t> text, std::size_t width, bool utf8) {
  // The raw lines, each byte as it is; CR LF, LF or CR end each.
  std::vector<std::string> raw;
  std::string line;
  bool lineOpen = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t byte = text[i];
    if (byte == ascii::kCarriageReturn || byte == ascii::kLineFeed) {
      if (byte == ascii::kCarriageReturn && i + 1 < text.size() && text[i + 1] == ascii::kLineFeed) ++i;
      raw.push_back(std::move(line));
      line.clear();
      lineOpen = false;
    } else {
      line += static_cast<char>(byte);
      lineOpen = true;
    }
  }
  if (lineOpen) raw.push_back(std::move(line));
  std::vector<std::string> lines;
  for (const std::string& rawLine : raw) {
    for (const std::string& piece : WrapBytes(rawLine, LineWidth(width), RestPrefix(rawLine))) {
      lines.push_back(Shown(piece, utf8));
    }
  }
  return lines;
}

std::vector<std::string> WrappedLines(std::string_view line, std::size_t width) {
  return WrapBytes(line, LineWidth(width), "");
}

std::string PercentWords(std::string_view percent) {
  if (percent.ends_with(".0")) percent.remove_suffix(2);
  return std::string(percent);
}

std::string Counted(std::size_t count, std::string_view one, std::string_view many) {
  return Number(count) + " " + std::string(count == 1 ? one : many);
}

std::string TimeWords(std::int64_t milliseconds) {
  const std::int64_t seconds = milliseconds < 0 ? 0 : milliseconds / 1000;
  const auto minutes = static_cast<std::size_t>(seconds / 60);
  const auto rest = static_cast<std::size_t>(seconds % 60);
  std::string words;
  if (minutes > 0) words = Counted(minutes, "minute", "minutes");
  if (rest > 0 || minutes == 0) words += (words.empty() ? "" : " ") + Counted(rest, "second", "seconds");
  return words;
}

std::string ScoreSentence(const ScoreFigures& score) {
  switch (score.kind) {
    case ScoreFigures::Kind::RightWrong:
      break;
    case ScoreFigures::Kind::Exam:
      return "Exam: " + Number(score.done) + " of " + Counted(score.total, "question", "questions") + " answered.";
    case ScoreFigures::Kind::Review:
      return "Review: missed question " + Number(score.done) + " of " + Number(score.total) + ".";
    case ScoreFigures::Kind::Study:
      return "Study: " + Counted(score.due, "question", "questions") + " due again, " + Number(score.unseen) +
             " not seen yet.";
  }
  const std::uint32_t total = std::uint32_t{score.right} + score.wrong;
  if (total == 0) return "Score: no answer yet.";
  return "Score: " + Number(score.right) + " right, " + Number(score.wrong) + " wrong, " +
         PercentWords(ScorePercentage(score.right, total)) + " percent.";
}

std::string PlaceSentence(const OrderPlace& place, ScoreFigures::Kind kind) {
  const std::string where = Number(place.number) + " of " + Number(place.of) + ".";
  switch (kind) {
    case ScoreFigures::Kind::RightWrong:
    case ScoreFigures::Kind::Study:
      break;
    case ScoreFigures::Kind::Exam:
      return "Exam question " + where;
    case ScoreFigures::Kind::Review:
      return "Missed question " + where;
  }
  return "Question " + where;
}

std::string NoteSentence(const QuestionNote& note) {
  switch (note.kind) {
    case QuestionNote::Kind::None:
      return "";
    case QuestionNote::Kind::LastAnswer:
      return "Last answer given was " + Letter(note.given) + (note.Right() ? ", which is right." : ", which is wrong.");
    case QuestionNote::Kind::LetterGiven:
      return "Last answer given was " + Letter(note.given) + ".";
    case QuestionNote::Kind::Missed:
      return (note.given != 0 ? "Your answer was " + Letter(note.given) + ", which is wrong."
                              : std::string("No answer was given.")) +
             " The correct answer is " + Letter(note.correct) + ".";
  }
  return "";
}

std::string OutcomeSentence(const AnswerOutcome& outcome, const ScoreFigures& score) {
  switch (outcome.kind) {
    case AnswerOutcome::Kind::Ignored:
      return "No answer is taken here.";
    case AnswerOutcome::Kind::Judged:
      return Letter(outcome.letter) +
             (outcome.Right() ? " is right. " : " is wrong, the correct answer is " + Letter(outcome.correct) + ". ") +
             ScoreSentence(score);
    case AnswerOutcome::Kind::Taken:
      return "Answer " + Letter(outcome.letter) + " taken. " + ScoreSentence(score);
  }
  return "";
}

std::vector<std::string> NoteLines(const ShownNote& note, std::string_view notesNotice) {
  std::vector<std::string> lines;
  if (note.kind != ShownNote::Kind::None) {
    if (std::string heading = NoteHeading(note.text); !heading.empty()) lines.push_back(std::move(heading));
    if (note.kind == ShownNote::Kind::Whole && !note.text.explanation.empty()) {
      lines.emplace_back(note.text.explanation);
    }
  }
  if (std::string withheld = NoteWithheldText(note, notesNotice); !withheld.empty()) {
    lines.push_back(std::move(withheld));
  }
  return lines;
}

std::vector<std::string> StatsLines(const SessionStats& stats) {
  const auto spread = [](const std::array<std::uint16_t, 4>& counts) {
    std::string text;
    for (std::size_t i = 0; i < counts.size(); ++i) {
      text += (i == 0 ? "" : ", ") + std::string(1, static_cast<char>('A' + i)) + " " + Number(counts[i]);
    }
    return text + ".";
  };
  return {
      "Statistics of element 1A, Radio Law: " + Counted(stats.questionCount, "question", "questions") + ".",
      "An actual test has 24 questions, of which 18 right answers pass, 75 percent.",
      "Correct answers: " + spread(stats.keyLetters),
      "Your answers: " + spread(stats.answerLetters),
      "You have answered " + Counted(stats.answered, "question", "questions") + " so far.",
  };
}

std::vector<std::string> AboutLines(std::string_view source) {
  return {
      "Quorvex vs 1.0 e.",
      "Practice for the FCC commercial radio operator element 1A, Radio Law.",
      "Not an official FCC exam.",
      std::string(source),
  };
}

std::vector<std::string> ReadinessLines(const ReadinessText& readiness) {
  return {"Estimated chance of passing the exam (" + Number(readiness.passMark) + " of " +
              Number(readiness.examQuestions) + " right) now: " + readiness.passChance + ".",
          readiness.basis};
}

std::vector<std::string> StandingLines(const StudyStanding& standing) {
  std::vector<std::string> lines = ReadinessLines(standing.readiness);
  for (const TopicStanding& topic : standing.topics) {
    std::string line = "Topic " + Number(topic.number) + (topic.name.empty() ? "" : ", " + topic.name) + ": " +
                       Number(topic.seen) + " of " + Number(topic.questions.size()) + " seen, ";
    line += topic.recentAnswers == 0
                ? std::string("no answer yet")
                : Number(topic.recentRight) + " of " + Counted(topic.recentAnswers, "recent answer", "recent answers") +
                      " right";
    const auto known = static_cast<std::size_t>(topic.chance * 100.0 + 0.5);
    lines.push_back(line + ", known " + Number(known) + " percent.");
  }
  lines.push_back("Seen " + Number(standing.questionsSeen) + " of " + Number(standing.questionCount) +
                  " questions. Known: the chance of a right answer now.");
  return lines;
}

std::vector<std::string> NoStudyRecordLines() {
  return {"This session keeps no study record, and the progress needs one: start one with quorvex --resume, "
          "--study or --missed."};
}

std::vector<std::string> ExamResultLines(const ExamResult& result, std::span<const KeptExam> lastExams,
                                         const ReadinessText* readiness, const SessionNotes* topics) {
  const std::size_t count = result.answers.size();
  std::vector<std::string> lines = {
      "The exam is handed in.",
      "Right answers: " + Number(result.rightCount) + " of " + Number(count) + ", " +
          PercentWords(PercentTenthsText(result.rightCount, count)) + " percent.",
      "Needed to pass: " + Number(result.passMark) + ".",
      std::string("Result: ") + (result.passed ? "passed." : "not passed."),
      "Time taken: " + TimeWords(result.timeTakenMs) + ".",
      "Seed: " + Number(result.seed) + ".",
  };
  const std::vector<ExamAnswer> missed = result.Missed();
  lines.push_back(missed.empty() ? "Missed questions: none."
                                 : "Missed questions: " + Number(missed.size()) + ", each by its number in the file.");
  for (const ExamAnswer& answer : missed) {
    std::string line = "Question " + Number(answer.question) + ": " +
                       (answer.given != 0 ? "answer given " + Letter(answer.given) : std::string("no answer given")) +
                       ", correct answer " + Letter(answer.correct) + ".";
    const KeyTopic topic = topics != nullptr ? topics->TopicOf(answer.question) : KeyTopic{};
    if (!topic.name.empty()) line += " Topic " + Number(topic.number) + ", " + std::string(topic.name) + ".";
    lines.push_back(std::move(line));
  }
  if (!lastExams.empty()) {
    lines.push_back(lastExams.size() == 1 ? "The first exam in the study record:"
                                          : "The last " + Number(lastExams.size()) + " exams in the study record:");
    for (const KeptExam& exam : lastExams) {
      lines.push_back(LocalTimeText(exam.handedIn) + ": " + Number(exam.right) + " of " + Number(exam.questions) +
                      ", " + (exam.Passed() ? "passed" : "not passed") + ", " +
                      TimeWords(std::int64_t{exam.secondsTaken} * 1000) + ".");
    }
  }
  if (readiness != nullptr) {
    for (std::string& line : ReadinessLines(*readiness)) lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace quorvex
