// The study record's text format: the writer, and the strict parser that reads only what
// the writer could have written.
#include "record/study_record.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "bank/answer_key.h"
#include "bank/content_hash.h"
#include "base/ascii.h"
#include "base/text_format.h"

namespace quorvex {
namespace {

// Turns a study record into lines of text and back, both ways sharing these spellings, the limits
// and FaultOf's rules. Writing checks the whole record first and then puts out its lines in a
// fixed order, the newest format version on the first. Reading tells a foreign file from a damaged
// or newer one, passes the rest through LineReader to ReadBody, which takes the lines in that same
// order, and ends with FaultOf for what spans several lines. A change to a line's form therefore
// has to be made in both TryFormatStudyRecord and ReadBody.
constexpr std::string_view kHeader = "quorvex study record ";
// The key line's names of the two hashes.
constexpr std::string_view kBlockHashName = kContentHashName;
constexpr std::string_view kFnv1aHashName = "fnv1a-64";
constexpr char kNoAnswer = '-';
// Cannot be mistaken for a real path, since ReadPath and FaultOf want a known path to begin with
// '/'. An empty value could not stand here, because LineReader refuses an empty field.
constexpr std::string_view kNoPath = "-";

// "2026-05-01T12:00:00Z" for a time in seconds since 1970 (UTC).
std::string UtcTimeText(std::int64_t seconds) {
  using namespace std::chrono;
  const sys_seconds time{std::chrono::seconds{seconds}};
  // Takes the midnight at or before the time, so that the rest is a clock time within one day:
  // 86399 gives day 0 and 23:59:59, 86400 gives day 1 and 00:00:00.
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{time - day};
  char text[32];
  // The text comes to exactly 20 characters, as ReadUtcTime demands, as long as the year has four
  // digits; FaultOf's time bounds see to that before the writer gets here.
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(date.year()),
                unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                int(clock.minutes().count()), int(clock.seconds().count()));
  return text;
}

// The words the history's answers name their modes and verdicts by.
struct ModeWord {
  AnswerMode mode;
  std::string_view word;
};
// Read in both directions: WordOf finds the word for a mode, ReadQuestionHistory the mode for a
// word. Each mode needs its entry, because WordOf gives an empty word for one not listed, which
// the parser does not accept. Changing a word makes records already written with it unreadable.
constexpr ModeWord kModeWords[] = {{AnswerMode::Practice, "practice"},
                                   {AnswerMode::Shuffle, "shuffle"},
                                   {AnswerMode::Missed, "missed"},
                                   {AnswerMode::Exam, "exam"},
                                   {AnswerMode::Study, "study"}};
constexpr std::string_view kRightWord = "right";
constexpr std::string_view kWrongWord = "wrong";

std::string_view WordOf(AnswerMode mode) {
  for (const ModeWord& entry : kModeWords) {
    if (entry.mode == mode) return entry.word;
  }
  return {};
}

// "97,2026-05-01T12:00:00Z,study,wrong": an answer's number, time, mode and verdict.
std::string AnswerText(const PastAnswer& answer) {
  return std::to_string(answer.ordinal) + "," + UtcTimeText(answer.when) + "," + std::string(WordOf(answer.mode)) +
         "," + std::string(answer.right ? kRightWord : kWrongWord);
}

// Whether a byte of a path is written as itself in the record's file line: a printable
// ASCII byte but the blank and '%'; every other byte is written %XX.
bool StandsForItself(unsigned char byte) { return byte > ' ' && byte < 0x7F && byte != '%'; }

// What is wrong with a record, with or without its digests required (a record of
// version 1 is read without them); empty when nothing is.
std::string FaultOf(const StudyRecord& record, bool digestsRequired) {
  // The count comes first because the later checks measure the lists and question numbers against
  // it.
  if (record.questionCount == 0) return "no question";
  if (record.questionCount > kMaxRecordedQuestions) return "more than 9999 questions";
  // An empty path is valid and means not known. The length is that of the path itself, not of its
  // escaped form in the file line.
  if (!record.questionFile.empty() &&
      (record.questionFile.front() != '/' || record.questionFile.size() > kMaxRecordedPathBytes ||
       record.questionFile.find('\0') != std::string::npos)) {
    return "a question file path that is not absolute, or too long";
  }
  if (record.currentQuestion < 1 || record.currentQuestion > record.questionCount) {
    return "a current question outside 1.." + std::to_string(record.questionCount);
  }
  // Added in 32 bits, so that 65535 right and 1 wrong give 65536 and are refused instead of
  // wrapping to 0.
  if (std::uint32_t{record.rightCount} + record.wrongCount > kMostAnswersCounted) {
    return "more than 65535 answers counted";
  }
  if (record.answers.size() != record.questionCount) return "answers for another question count";
  for (const std::uint8_t answer : record.answers) {
    if (answer != 0 && !IsAnswerLetter(answer)) return "an answer that is not A to D";
  }
  // For 5 questions, 5 digests pass in either case, none pass just where digests are not required,
  // and 3 are refused in both.
  if (record.digests.size() != record.questionCount && (digestsRequired || !record.digests.empty())) {
    return "digests for another question count";
  }
  if (record.history.questionCount() != record.questionCount) return "a history for another question count";
  // The year is written in four digits and read back from a fixed 20-character text, so a time
  // past 9999 could not make the round trip.
  for (const QuestionHistory& question : record.history.questions()) {
    for (const PastAnswer& answer : question.recent) {
      if (answer.when < kEarliestRecordTime || answer.when > kLatestRecordTime) {
        return "an answer time outside the years 1970 to 9999";
      }
    }
  }
  if (const auto& exam = record.unfinishedExam) {
    // The two lists run side by side, entry i of `given` answering entry i of `questions`, so they
    // must be of one length. An exam may draw fewer questions than the file has, but not more.
    if (exam->questions.empty() || exam->questions.size() > record.questionCount ||
        exam->given.size() != exam->questions.size()) {
      return "an unfinished exam of another size";
    }
    if (exam->place < 1 || exam->place > exam->questions.size()) return "an unfinished exam's place outside it";
    // One entry more than there are questions, so that a question's number is its index: for 3
    // questions the entries are 0 to 3, with 0 unused.
    std::vector<bool> seen(std::size_t{record.questionCount} + 1, false);
    for (const std::uint16_t question : exam->questions) {
      // The range tests must stand before the lookup, as they keep the index inside `seen`.
      if (question < 1 || question > record.questionCount || seen[question]) {
        return "an unfinished exam's question twice or outside 1.." + std::to_string(record.questionCount);
      }
      seen[question] = true;
    }
    for (const std::uint8_t given : exam->given) {
      if (given != 0 && !IsAnswerLetter(given)) return "an unfinished exam's answer that is not A to D";
    }
  }
  if (record.exams.size() > kMaxKeptExams) return "more exams than a record keeps";
  for (const KeptExam& exam : record.exams) {
    if (exam.questions == 0) return "an exam of no question";
    if (exam.right > exam.questions || exam.passMark > exam.questions) {
      return "an exam with figures beyond its questions";
    }
    if (exam.handedIn < kEarliestRecordTime || exam.handedIn > kLatestRecordTime) {
      return "an exam time outside the years 1970 to 9999";
    }
  }
  return {};
}

}  // namespace

// The writer writes the newest version, which has a digests line, so digests are required here. A
// record read from version 1 has none and is refused until its caller fills them in.
std::string StudyRecordFault(const StudyRecord& record) { return FaultOf(record, true); }

namespace {

// Reads the record line by line, each line as fields separated by single blanks.
class LineReader {
 public:
  // Holds a view and copies nothing; the fields handed out are views into the same bytes, so the
  // bytes must outlive both the reader and its fields.
  explicit LineReader(std::string_view bytes) : rest_(bytes) {}

  // The next line's fields, or nothing (with the problem noted) when there is no whole
  // line or a field is empty.
  std::optional<std::vector<std::string_view>> Next() {
    // Counted before the line is looked for, so that a missing line is reported under the number
    // it would have had.
    ++lineNumber_;
    // The last line needs its line end too, so a record cut off in the middle of a line is refused
    // here.
    const std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos) return Fail("no line end");
    const std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
      const std::size_t blank = line.find(' ', start);
      // With no further blank the length is a huge number, which substr cuts to what is left of
      // the line. A leading, trailing or doubled blank, or an empty line, gives an empty field and
      // is refused; a line returned thus has at least one field.
      const std::string_view field = line.substr(start, blank - start);
      if (field.empty()) return Fail("an empty field");
      fields.push_back(field);
      if (blank == std::string_view::npos) break;
      start = blank + 1;
    }
    return fields;
  }

  // The next line's fields when it is `keyword` and `count` values; nothing otherwise.
  std::optional<std::vector<std::string_view>> Expect(std::string_view keyword, std::size_t count) {
    auto fields = Next();
    if (!fields) return std::nullopt;
    if ((*fields)[0] != keyword) return Fail("\"" + std::string(keyword) + "\" expected");
    if (fields->size() != count + 1) return Fail("not " + std::to_string(count) + " values");
    // Drops the keyword, so that callers find the first value at index 0.
    fields->erase(fields->begin());
    return fields;
  }

  // Notes what is wrong with the line just read; returns nothing for the caller to pass on.
  std::nullopt_t Fail(const std::string& what) {
    // The first problem noted stays: a later complaint, often just a consequence of it, does not
    // replace it.
    if (problem_.empty()) problem_ = "line " + std::to_string(lineNumber_) + ": " + what;
    return std::nullopt;
  }
  // The same, for a caller that answers yes or no.
  bool Refuse(const std::string& what) {
    Fail(what);
    return false;
  }
  // Notes what is wrong with the record across its lines; false.
  bool RefuseWhole(const std::string& what) {
    if (problem_.empty()) problem_ = what;
    return false;
  }

  bool AtEnd() const { return rest_.empty(); }
  const std::string& problem() const { return problem_; }

 private:
  std::string_view rest_;
  int lineNumber_ = 0;
  std::string problem_;
};

// Bounded by what the record's 16-bit fields hold. Zero is left to others: ReadBody refuses 0
// questions, FaultOf a current question or exam place of 0.
std::optional<std::uint16_t> ReadCount(std::string_view text) {
  return ReadDecimal<std::uint16_t>(text, std::numeric_limits<std::uint16_t>::max());
}

// "2026-05-01T12:00:00Z", every field in its range, as seconds since 1970.
std::optional<std::int64_t> ReadUtcTime(std::string_view text) {
  // The length is tested first, which keeps the fixed positions below inside the text.
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
      text[13] != ':' || text[16] != ':' || text[19] != 'Z') {
    return std::nullopt;
  }
  // Reads digits at a fixed place and gives -1 for anything else there, such as a sign or a blank;
  // the range tests below then turn -1 down along with the other values that are too low.
  const auto field = [&text](std::size_t at, std::size_t length) -> int {
    int value = 0;
    for (std::size_t i = at; i < at + length; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const int year = field(0, 4), month = field(5, 2), day = field(8, 2);
  const int hour = field(11, 2), minute = field(14, 2), second = field(17, 2);
  if (year < 1970 || month < 1 || day < 1 || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59 || second < 0 || second > 59) {
    return std::nullopt;
  }
  using namespace std::chrono;
  const year_month_day date{std::chrono::year{year}, std::chrono::month{unsigned(month)},
                            std::chrono::day{unsigned(day)}};
  // Settles the upper bounds of month and day, leap years included: 2028-02-29 passes, 2026-02-29
  // and month 13 do not.
  if (!date.ok()) return std::nullopt;
  const std::int64_t days = sys_days{date}.time_since_epoch().count();
  // 1970-01-02T00:00:01Z is day 1, so 1 * 86400 + 1 = 86401.
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

// The header's version: a decimal number without leading zeros.
std::optional<std::uint32_t> ReadVersion(std::string_view text) {
  return ReadDecimal<std::uint32_t>(text, std::numeric_limits<std::uint32_t>::max());
}

// The answers line's letters: '-' for none, A to D, one per question.
bool ReadAnswers(std::string_view letters, std::vector<std::uint8_t>& answers) {
  // Appends to what the list holds and does not count: "A-C" adds 'A', 0 and 'C'. Whether there is
  // one letter per question is for FaultOf to say. After a refusal the letters before the bad one
  // remain in the list.
  for (const char letter : letters) {
    if (letter == kNoAnswer) {
      answers.push_back(0);
    } else if (IsAnswerLetter(static_cast<std::uint8_t>(letter))) {
      answers.push_back(static_cast<std::uint8_t>(letter));
    } else {
      return false;
    }
  }
  return true;
}

// An exam line's values: time, seed, questions, right, pass mark, seconds taken.
std::optional<KeptExam> ReadExam(const std::vector<std::string_view>& values) {
  // Relies on there being exactly six values, which ReadBody has checked.
  const auto time = ReadUtcTime(values[0]);
  const auto seed = ReadDecimal<std::uint64_t>(values[1], std::numeric_limits<std::uint64_t>::max());
  const auto questions = ReadCount(values[2]);
  const auto right = ReadCount(values[3]);
  const auto passMark = ReadCount(values[4]);
  const auto seconds = ReadDecimal<std::uint32_t>(values[5], std::numeric_limits<std::uint32_t>::max());
  if (!time || !seed || !questions || !right || !passMark || !seconds) return std::nullopt;
  // The values follow the order of KeptExam's fields. Questions, right and pass mark are all
  // 16-bit counts, so the compiler would not notice two of them swapped. How they compare with
  // each other is checked later by FaultOf.
  return KeptExam{*time, *seed, *questions, *right, *passMark, *seconds};
}

// The key line's values: the hash's name and its 16 lowercase hexadecimal digits.
std::optional<std::uint64_t> ReadKey(const std::vector<std::string_view>& values, ContentKeyHash& hash) {
  if (values[0] == kBlockHashName) {
    hash = ContentKeyHash::Block64;
  } else if (values[0] == kFnv1aHashName) {
    hash = ContentKeyHash::Fnv1a64;
  } else {
    return std::nullopt;
  }
  return ReadHex64(values[1]);
}

// A digit of a %XX, upper-case as the path is written: its value, or -1.
int UpperHexDigitValue(char c) { return ascii::IsLower(c) ? -1 : ascii::HexDigitValue(c); }

// The file line's value: "-" for a path not known, else the path with each byte that does
// not stand for itself written %XX (upper-case digits), and only those.
std::optional<std::string> ReadPath(std::string_view text) {
  if (text == kNoPath) return std::string();
  std::string path;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      if (!StandsForItself(static_cast<unsigned char>(text[i]))) return std::nullopt;
      path += text[i];
      continue;
    }
    // Both digits must be there: in "/a%2" the '%' is at 2 and the size is 4, so 2 + 2 >= 4
    // refuses it.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = UpperHexDigitValue(text[i + 1]);
    const int low = UpperHexDigitValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    const auto byte = static_cast<unsigned char>(high * 16 + low);
    // "%20" gives 2 * 16 + 0 = 32, a blank, which has to be escaped and so is taken. "%41" is 'A',
    // which is written as itself, and is refused.
    if (byte == 0 || StandsForItself(byte)) return std::nullopt;  // one spelling for each path
    path += static_cast<char>(byte);
    i += 2;
  }
  // The limit is on the decoded path, as in FaultOf; its escaped text may be up to three times as
  // long.
  if (path.empty() || path.front() != '/' || path.size() > kMaxRecordedPathBytes) return std::nullopt;
  return path;
}

// Escapes by the same StandsForItself that ReadPath tests with, so that the two agree on which
// bytes are written %XX.
std::string WrittenPath(std::string_view path) {
  if (path.empty()) return std::string(kNoPath);
  return EscapedBytes(path, "%", StandsForItself);
}

// The unfinished exam line's values: seed, seconds taken, the place shown, then each
// question as NUMBER:LETTER (the letter given, '-' for none).
std::optional<UnfinishedExam> ReadUnfinishedExam(std::span<const std::string_view> values) {
  UnfinishedExam exam;
  // ReadBody lets a line through with at least four values, so these three and one question are
  // there.
  const auto seed = ReadDecimal<std::uint32_t>(values[0], std::numeric_limits<std::uint32_t>::max());
  const auto seconds = ReadDecimal<std::uint32_t>(values[1], std::numeric_limits<std::uint32_t>::max());
  const auto place = ReadCount(values[2]);
  if (!seed || !seconds || !place) return std::nullopt;
  exam.seed = *seed;
  exam.secondsTaken = *seconds;
  exam.place = *place;
  for (const std::string_view entry : values.subspan(3)) {
    const std::size_t colon = entry.find(':');
    // Exactly one character must follow the colon: in "12:A" the colon is at 2 and the size is 4.
    // This also guarantees that `letter` has its one entry below.
    if (colon == std::string_view::npos || colon + 2 != entry.size()) return std::nullopt;
    const auto question = ReadCount(entry.substr(0, colon));
    std::vector<std::uint8_t> letter;
    if (!question || !ReadAnswers(entry.substr(colon + 1), letter)) return std::nullopt;
    // Both lists grow together, which keeps each letter beside its question. Numbers out of range
    // or given twice are found by FaultOf, once the whole record is read.
    exam.questions.push_back(*question);
    exam.given.push_back(letter[0]);
  }
  return exam;
}

// A question's history line after its number: how many answers it was given, then each
// answer it keeps ("97,2026-05-01T12:00:00Z,study,wrong"), oldest first; at least one.
bool ReadQuestionHistory(std::span<const std::string_view> values, QuestionHistory& question) {
  const auto answered = ReadDecimal<std::uint32_t>(values[0], std::numeric_limits<std::uint32_t>::max());
  // The first value is the count of answers ever given, so the rest, size - 1, are the kept ones.
  // The count may be larger than their number, as older answers are let go.
  if (!answered || *answered == 0 || values.size() - 1 > kKeptAnswers) return false;
  question.answered = *answered;
  for (const std::string_view entry : values.subspan(1)) {
    std::string_view parts[4];
    std::string_view rest = entry;
    // Cuts at the first three commas and leaves the remainder to the fourth part. A comma too many
    // thus ends up in the verdict, which then is neither "right" nor "wrong" and is refused.
    for (std::size_t i = 0; i < 4; ++i) {
      const std::size_t comma = i < 3 ? rest.find(',') : std::string_view::npos;
      if (i < 3 && comma == std::string_view::npos) return false;
      parts[i] = rest.substr(0, comma);
      if (i < 3) rest.remove_prefix(comma + 1);
    }
    const auto ordinal = ReadDecimal<std::uint32_t>(parts[0], std::numeric_limits<std::uint32_t>::max());
    const auto when = ReadUtcTime(parts[1]);
    const auto mode = std::find_if(std::begin(kModeWords), std::end(kModeWords),
                                   [&](const ModeWord& word) { return word.word == parts[2]; });
    if (!ordinal || *ordinal == 0 || !when || mode == std::end(kModeWords) ||
        (parts[3] != kRightWord && parts[3] != kWrongWord)) {
      return false;
    }
    question.recent.push_back(PastAnswer{*ordinal, *when, mode->mode, parts[3] == kRightWord});
  }
  return true;
}

// The lines after the header of a record of `version`, into `record`; false with the
// problem noted in `lines`.
bool ReadBody(LineReader& lines, StudyRecord& record, std::uint32_t version) {
  const auto key = lines.Expect("key", 2);
  if (!key) return false;
  const auto keyValue = ReadKey(*key, record.keyHash);
  if (!keyValue) return lines.Refuse("not a key");
  record.contentKey = *keyValue;

  // Version 1 has no file line and, further down, no digests, answered, history or unfinished
  // lines; those fields keep their defaults.
  if (version >= 2) {
    const auto file = lines.Expect("file", 1);
    if (!file) return false;
    const auto path = ReadPath((*file)[0]);
    if (!path) return lines.Refuse("not a path");
    record.questionFile = *path;
  }

  const auto questions = lines.Expect("questions", 1);
  if (!questions) return false;
  const auto questionCount = ReadCount((*questions)[0]);
  if (!questionCount) return lines.Refuse("not a count");
  // FaultOf repeats these two tests, but the count is used at once to size the history and the
  // digests, and a refusal here can name the line.
  if (*questionCount == 0) return lines.Refuse("no question");
  if (*questionCount > kMaxRecordedQuestions) return lines.Refuse("more than 9999 questions");
  record.questionCount = *questionCount;
  // Stays as it is for version 1; version 2 replaces it once its history lines are read.
  record.history = AnswerHistory(*questionCount);

  const auto current = lines.Expect("current", 1);
  if (!current) return false;
  const auto currentQuestion = ReadCount((*current)[0]);
  if (!currentQuestion) return lines.Refuse("not a question number");
  record.currentQuestion = *currentQuestion;

  const auto score = lines.Expect("score", 2);
  if (!score) return false;
  const auto right = ReadCount((*score)[0]);
  const auto wrong = ReadCount((*score)[1]);
  if (!right || !wrong) return lines.Refuse("not two counts");
  record.rightCount = *right;
  record.wrongCount = *wrong;

  const auto answers = lines.Expect("answers", 1);
  if (!answers) return false;
  // Too few or too many letters are not noticed here but by FaultOf after the last line.
  if (!ReadAnswers((*answers)[0], record.answers)) return lines.Refuse("not answer letters");

  if (version >= 2) {
    // A digest for each question, in file order.
    const auto digests = lines.Next();
    if (!digests) return false;
    if ((*digests)[0] != "digests") return lines.Refuse("\"digests\" expected");
    if (digests->size() != std::size_t{record.questionCount} + 1) return lines.Refuse("not a digest for each question");
    // Starts at 1 to pass over the keyword, so that the digest of question k lands at digests[k -
    // 1].
    for (std::size_t k = 1; k < digests->size(); ++k) {
      const auto digest = ReadHex64((*digests)[k]);
      if (!digest) return lines.Refuse("not a digest");
      record.digests.push_back(*digest);
    }
  }

  // From here on one line is held ahead, because the lines that follow are optional. In version 1
  // it is already the first exam line or the end line; in version 2 it is the answered line, and
  // each step below hands on the first line it does not know.
  auto fields = lines.Next();
  if (version >= 2) {
    if (!fields) return false;
    if ((*fields)[0] != "answered" || fields->size() != 2) return lines.Refuse("\"answered\" expected");
    const auto answersGiven = ReadDecimal<std::uint32_t>((*fields)[1], std::numeric_limits<std::uint32_t>::max());
    if (!answersGiven) return lines.Refuse("not a count");
    std::vector<QuestionHistory> histories(record.questionCount);
    std::size_t previous = 0;
    // A line that cannot be read also ends the loop. The checks after it may still run, but the
    // reader keeps the problem noted first, and the body is refused either way.
    for (fields = lines.Next(); fields && (*fields)[0] == "history"; fields = lines.Next()) {
      // The keyword, the question's number, its answer count and at least one answer.
      if (fields->size() < 4) return lines.Refuse("not a question's history");
      const auto question = ReadCount((*fields)[1]);
      // Numbers must rise strictly, as the writer puts them out, so that no question comes twice
      // and has its answers run together. Starting from 0 also refuses question 0, and the upper
      // bound keeps the index into `histories` valid.
      if (!question || *question <= previous || *question > record.questionCount) {
        return lines.Refuse("not a question of the record, after the one before");
      }
      if (!ReadQuestionHistory(std::span(*fields).subspan(2), histories[*question - 1])) {
        return lines.Refuse("not an answer count and its answers");
      }
      previous = *question;
    }
    // Checked before the histories are moved into the record. The fault may concern several lines
    // together, so it is reported without a line number.
    const std::string fault = AnswerHistoryFault(*answersGiven, histories);
    if (!fault.empty()) return lines.RefuseWhole("a history with " + fault);
    record.history = AnswerHistory(*answersGiven, std::move(histories));
    // At most one such line can stand here: a second one reaches the loop below, which knows just
    // "exam" and "end".
    if (fields && (*fields)[0] == "unfinished") {
      if (fields->size() < 5) return lines.Refuse("not an unfinished exam");
      auto exam = ReadUnfinishedExam(std::span(*fields).subspan(1));
      if (!exam) return lines.Refuse("not an unfinished exam");
      record.unfinishedExam = std::move(exam);
      fields = lines.Next();
    }
  }

  // Begins with the line already in hand and fetches another only after an exam has been kept.
  // Without an end line the reader runs out of lines and the record is refused, so one cut off
  // between two lines does not pass as whole.
  for (;; fields = lines.Next()) {
    if (!fields) return false;
    if ((*fields)[0] == "end" && fields->size() == 1) break;
    if ((*fields)[0] != "exam") return lines.Refuse("\"exam\" or \"end\" expected");
    if (fields->size() != 7) return lines.Refuse("not 6 values");
    fields->erase(fields->begin());
    const auto exam = ReadExam(*fields);
    if (!exam) return lines.Refuse("not an exam result");
    // Tested before adding, so the 1000th exam is kept and a 1001st refuses the record; the parser
    // does not drop the oldest as KeepExam does.
    if (record.exams.size() == kMaxKeptExams) return lines.Refuse("more exams than a record keeps");
    record.exams.push_back(*exam);
  }
  if (!lines.AtEnd()) return lines.Refuse("more after the end line");
  return true;
}

// Starts from a new reading, so that nothing half read, neither the record nor its version,
// reaches the caller beside the problem.
StudyRecordReading Damaged(std::string problem) {
  StudyRecordReading reading;
  reading.status = StudyRecordReading::Status::Damaged;
  reading.problem = std::move(problem);
  return reading;
}

}  // namespace

// The key hash keeps its default, the block hash. The digests have the right number from the
// start, and FaultOf tests no more than that, so a caller who forgets to set them is not told when
// writing.
StudyRecord FreshStudyRecord(std::uint64_t contentKey, std::uint16_t questionCount) {
  StudyRecord record;
  record.contentKey = contentKey;
  record.questionCount = questionCount;
  record.answers.assign(questionCount, 0);
  record.digests.assign(questionCount, 0);
  record.history = AnswerHistory(questionCount);
  return record;
}

// Exams are kept in the order they are added, not sorted by time, so the front is the oldest as
// long as callers add them as they are handed in. From 1001 exams 1001 - 1000 = 1 goes; a longer
// list is cut down in one step.
void KeepExam(StudyRecord& record, const KeptExam& exam) {
  record.exams.push_back(exam);
  if (record.exams.size() > kMaxKeptExams) {
    record.exams.erase(record.exams.begin(),
                       record.exams.begin() + std::ptrdiff_t(record.exams.size() - kMaxKeptExams));
  }
}

// Writes the digests as well as the key; ReadHex64 reads both back.
std::string ContentKeyText(std::uint64_t contentKey) { return Hex64Text(contentKey); }

std::string FormatStudyRecord(const StudyRecord& record) {
  FormattedStudyRecord formatted = TryFormatStudyRecord(record);
  if (!formatted.fault.empty()) throw std::invalid_argument("study record with " + formatted.fault);
  // The text is a member of a local object, which a plain return would copy; the move avoids that
  // for a text of up to a megabyte.
  return std::move(formatted.text);
}

FormattedStudyRecord TryFormatStudyRecord(const StudyRecord& record) {
  // Must come before any text is made: the steps below count on four-digit years, on `given` being
  // as long as `questions`, and on answers being 0 or a letter.
  std::string fault = StudyRecordFault(record);
  if (!fault.empty()) return {{}, std::move(fault)};
  std::string text = std::string(kHeader) + std::to_string(kStudyRecordVersion) + "\n";
  // A record that was read with the older hash is written back under that hash's name, so the key
  // is not taken for a block hash.
  const std::string_view hashName = record.keyHash == ContentKeyHash::Block64 ? kBlockHashName : kFnv1aHashName;
  text += "key " + std::string(hashName) + " " + ContentKeyText(record.contentKey) + "\n";
  text += "file " + WrittenPath(record.questionFile) + "\n";
  text += "questions " + std::to_string(record.questionCount) + "\n";
  text += "current " + std::to_string(record.currentQuestion) + "\n";
  text += "score " + std::to_string(record.rightCount) + " " + std::to_string(record.wrongCount) + "\n";
  text += "answers ";
  for (const std::uint8_t answer : record.answers) {
    // Both choices are of type char, so a letter is appended and not its number; the answers 'A',
    // 0, 'C' become "A-C".
    text += answer == 0 ? kNoAnswer : static_cast<char>(answer);
  }
  // Ends the answers line first. Each digest brings its own blank in front, so none is left at the
  // line's end, where the reader would find an empty field.
  text += "\ndigests";
  for (const std::uint64_t digest : record.digests) text += " " + ContentKeyText(digest);
  text += "\n";
  text += "answered " + std::to_string(record.history.answersGiven()) + "\n";
  for (std::size_t k = 1; k <= record.questionCount; ++k) {
    const QuestionHistory& question = record.history.Question(k);
    // A question without answers gets no line; on reading, its entry keeps the default history
    // that ReadBody made for it. Going up by number gives the rising order ReadBody insists on.
    if (!question.Seen()) continue;
    text += "history " + std::to_string(k) + " " + std::to_string(question.answered);
    for (const PastAnswer& answer : question.recent) text += " " + AnswerText(answer);
    text += "\n";
  }
  if (const auto& exam = record.unfinishedExam) {
    text += "unfinished " + std::to_string(exam->seed) + " " + std::to_string(exam->secondsTaken) + " " +
            std::to_string(exam->place);
    for (std::size_t i = 0; i < exam->questions.size(); ++i) {
      text += " " + std::to_string(exam->questions[i]) + ":";
      text += exam->given[i] == 0 ? kNoAnswer : static_cast<char>(exam->given[i]);
    }
    text += "\n";
  }
  for (const KeptExam& exam : record.exams) {
    text += "exam " + UtcTimeText(exam.handedIn) + " " + std::to_string(exam.seed) + " " +
            std::to_string(exam.questions) + " " + std::to_string(exam.right) + " " +
            std::to_string(exam.passMark) + " " + std::to_string(exam.secondsTaken) + "\n";
  }
  text += "end\n";
  // Holds the writer to the same limit the parser tests first, so that a text too large to be read
  // back is not handed out.
  if (text.size() > kMaxStudyRecordBytes) return {{}, "more than a record's " + std::to_string(kMaxStudyRecordBytes) + " bytes"};
  return {std::move(text), {}};
}

StudyRecordReading ParseStudyRecord(std::string_view bytes) {
  StudyRecordReading reading;
  if (bytes.size() > kMaxStudyRecordBytes) return Damaged("larger than a record can be");
  // True when the bytes are a beginning of the header, no bytes at all included. It must come
  // before the next test, which would call such a cut-off record a foreign file.
  if (kHeader.starts_with(bytes)) return Damaged("cut off in its first line");
  if (!bytes.starts_with(kHeader)) {
    reading.status = StudyRecordReading::Status::NotARecord;
    return reading;
  }
  // The reader starts after the header's words but still on the first line, so its count gives
  // that line the number 1 and the version is its one field.
  LineReader lines(bytes.substr(kHeader.size()));
  const auto header = lines.Next();
  if (!header) return Damaged(lines.problem());
  if (header->size() != 1) return Damaged("line 1: not a version number");
  const auto version = ReadVersion((*header)[0]);
  if (!version || *version == 0) return Damaged("line 1: not a version number");
  // Set before the version is judged, so that a caller told of a newer version can say which.
  // Nothing after the first line of such a record is read.
  reading.version = *version;
  if (*version > kStudyRecordVersion) {
    reading.status = StudyRecordReading::Status::NewerVersion;
    return reading;
  }
  if (!ReadBody(lines, reading.record, *version)) return Damaged(lines.problem());
  // Looks at what single lines could not settle, such as the number of answers, the current
  // question and the exam's questions. Digests are demanded from version 2 on.
  const std::string fault = FaultOf(reading.record, *version >= 2);
  if (!fault.empty()) return Damaged(fault);
  return reading;
}

}  // namespace quorvex
