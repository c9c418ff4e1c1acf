// The notes file's text format: the writer, and the strict parser that reads only what the
// writer could have written.
#include "bank/notes_file.h"

#include <optional>
#include <stdexcept>

#include "bank/question_limits.h"
#include "bank/content_hash.h"
#include "base/ascii.h"
#include "base/text_format.h"

namespace quorvex {
namespace {

constexpr std::string_view kHeader = "quorvex notes ";
constexpr std::string_view kDigestName = kContentHashName;

// What is wrong with a text of a note or a topic name, or nothing: it must hold 1 to
// `longest` printable ASCII characters, words one blank apart with no blank at either end,
// and no word longer than kMaxNoteWordLength.
std::string TextFault(std::string_view text, std::size_t longest) {
  if (text.empty()) return "an empty text";
  if (text.size() > longest) {
    return "a text of " + std::to_string(text.size()) + " characters, more than " +
           std::to_string(longest);
  }
  std::size_t word = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c < 32 || c > 126) return "a byte that is not printable ASCII";
    if (c != ' ') {
      if (++word > kMaxNoteWordLength) {
        return "a word longer than " + std::to_string(kMaxNoteWordLength) + " characters";
      }
      continue;
    }
    if (i == 0 || i + 1 == text.size()) return "a blank at the start or end of a text";
    if (text[i + 1] == ' ') return "two blanks in a row";
    word = 0;
  }
  return {};
}

// What is wrong with an FCC id, or nothing: 1 to kMaxFccIdLength printable ASCII
// characters, no blank.
std::string FccIdFault(std::string_view id) {
  if (id.empty() || id.size() > kMaxFccIdLength) {
    return "an FCC id of 1 to " + std::to_string(kMaxFccIdLength) + " characters wanted";
  }
  for (const char c : id) {
    if (c <= 32 || c > 126) return "an FCC id with a blank or a byte that is not printable ASCII";
  }
  return {};
}

// What is wrong with the question file's name, or nothing: 1 to 255 bytes, none of them a
// control byte or a slash (bytes beyond ASCII are kept as they are, as a file name has
// them).
std::string FileNameFault(std::string_view name) {
  if (name.empty() || name.size() > kMaxQuestionFileNameLength) {
    return "a question file name of 1 to " + std::to_string(kMaxQuestionFileNameLength) +
           " bytes wanted";
  }
  for (const char c : name) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 32 || byte == ascii::kDelete || c == '/') {
      return "a question file name with a control byte or a slash";
    }
  }
  return {};
}

}  // namespace

std::string NoteFault(const Note& note, std::uint16_t questionCount) {
  const std::string where = "note " + std::to_string(note.question) + ": ";
  if (note.question < 1 || note.question > questionCount) {
    return where + "a question outside 1.." + std::to_string(questionCount);
  }
  if (note.fccId.empty() && note.topic == 0 && note.rule.empty() && note.explanation.empty()) {
    return where + "a note that says nothing";
  }
  if (!note.fccId.empty()) {
    if (const std::string fault = FccIdFault(note.fccId); !fault.empty()) return where + fault;
  }
  if (note.topic > kMaxNoteTopic) {
    return where + "a topic outside 1.." + std::to_string(kMaxNoteTopic);
  }
  if (!note.rule.empty()) {
    if (const std::string fault = TextFault(note.rule, kMaxRuleLength); !fault.empty()) {
      return where + "its rule: " + fault;
    }
  }
  if (!note.explanation.empty()) {
    if (const std::string fault = TextFault(note.explanation, kMaxExplanationLength); !fault.empty()) {
      return where + "its explanation: " + fault;
    }
  }
  return {};
}

std::string TopicFault(const NoteTopic& topic) {
  const std::string where = "topic " + std::to_string(topic.number) + ": ";
  if (topic.number < 1 || topic.number > kMaxNoteTopic) {
    return where + "a topic number outside 1.." + std::to_string(kMaxNoteTopic);
  }
  if (const std::string fault = TextFault(topic.name, kMaxTopicNameLength); !fault.empty()) {
    return where + "its name: " + fault;
  }
  return {};
}

namespace {

// A whole number without sign or leading zeros, from `least` to `most`; nothing else.
std::optional<unsigned> NumberOf(std::string_view text, unsigned least, unsigned most) {
  const std::optional<unsigned> value = ReadDecimal(text, most);
  if (!value || *value < least) return std::nullopt;
  return value;
}

// One line of the file: its keyword, and the rest after the blank that follows it.
struct Line {
  std::string_view keyword;
  std::string_view value;
  bool hasValue = false;
};

// Reads the file line by line; the first fault found is the one reported.
class NotesParser {
 public:
  explicit NotesParser(std::string_view bytes) : rest_(bytes) {}

  NotesReading Parse() {
    NotesReading reading;
    reading.status = NotesReading::Status::Damaged;
    if (ReadAll(reading.notes)) {
      reading.status = NotesReading::Status::Read;
    } else if (newer_) {
      reading.status = NotesReading::Status::NewerVersion;
    }
    reading.line = problemLine_;
    reading.problem = problem_;
    return reading;
  }

 private:
  bool ReadAll(NotesFile& notes) {
    if (!ReadVersion()) return false;
    std::optional<Line> line = Next();
    if (!line || !Is(*line, "file")) return Refuse("\"file\" expected");
    if (const std::string fault = FileNameFault(line->value); !fault.empty()) return Refuse(fault);
    notes.questionFile = std::string(line->value);
    line = Next();
    if (!line || !Is(*line, "questions")) return Refuse("\"questions\" expected");
    const auto count = NumberOf(line->value, 1, kMaxQuestions);
    if (!count) return Refuse("a question count outside 1..170");
    notes.questionCount = static_cast<std::uint16_t>(*count);
    line = Next();
    while (line && Is(*line, "topic")) {
      if (!ReadTopicName(*line, notes.topics)) return false;
      line = Next();
    }
    while (line && Is(*line, "note")) {
      if (!ReadNote(*line, notes, line)) return false;
    }
    if (!line || line->keyword != "end" || line->hasValue) {
      return Refuse(notes.notes.empty() ? "\"topic\", \"note\" or \"end\" expected"
                                        : "\"note\" or \"end\" expected");
    }
    if (!rest_.empty()) return Refuse("text after \"end\"");
    return true;
  }

  // The first line: "quorvex notes V", V this program's version.
  bool ReadVersion() {
    const std::optional<Line> line = Next();
    if (!line) return false;
    const std::string_view version = line_.substr(kHeader.size());
    const std::optional<unsigned> number = NumberOf(version, 1, 999999);
    if (!number) return Refuse("a version that is no number");
    if (*number > kNotesVersion) {
      newer_ = true;
      return Refuse("version " + std::to_string(*number) + ", newer than this program's " +
                    std::to_string(kNotesVersion));
    }
    return true;
  }

  // "topic N NAME", the topics by increasing number.
  bool ReadTopicName(const Line& line, std::vector<NoteTopic>& topics) {
    const std::size_t blank = line.value.find(' ');
    const auto number = NumberOf(line.value.substr(0, blank), 1, kMaxNoteTopic);
    if (!number) return Refuse("a topic number outside 1.." + std::to_string(kMaxNoteTopic));
    if (!topics.empty() && *number <= topics.back().number) {
      return Refuse("topics out of increasing order");
    }
    if (blank == std::string_view::npos) return Refuse("a topic without a name");
    const std::string_view name = line.value.substr(blank + 1);
    if (const std::string fault = TextFault(name, kMaxTopicNameLength); !fault.empty()) {
      return Refuse("its name: " + fault);
    }
    topics.push_back({*number, std::string(name)});
    return true;
  }

  // "note K block-64 DIGEST", then its parts in their order, each at most once; `line` is
  // left at the first line after them.
  bool ReadNote(Line opening, NotesFile& notes, std::optional<Line>& line) {
    Note note;
    const std::size_t openedAt = lineNumber_;
    const std::string_view value = opening.value;
    const std::size_t blank = value.find(' ');
    const auto question = NumberOf(value.substr(0, blank), 1, notes.questionCount);
    if (!question) return Refuse("a question outside 1.." + std::to_string(notes.questionCount));
    if (!notes.notes.empty() && *question <= notes.notes.back().question) {
      return Refuse("notes out of increasing question order");
    }
    note.question = static_cast<std::uint16_t>(*question);
    const std::string_view digest = blank == std::string_view::npos ? "" : value.substr(blank + 1);
    if (!digest.starts_with(kDigestName) || digest.size() <= kDigestName.size() ||
        digest[kDigestName.size()] != ' ') {
      return Refuse("\"block-64\" and a digest expected");
    }
    const auto digestValue = ReadHex64(digest.substr(kDigestName.size() + 1));
    if (!digestValue) return Refuse("a digest that is not 16 lowercase hexadecimal digits");
    note.digest = *digestValue;
    line = Next();
    if (line && Is(*line, "fcc")) {
      if (const std::string fault = FccIdFault(line->value); !fault.empty()) return Refuse(fault);
      note.fccId = std::string(line->value);
      line = Next();
    }
    if (line && Is(*line, "topic")) {
      const auto topic = NumberOf(line->value, 1, kMaxNoteTopic);
      if (!topic) return Refuse("a topic number outside 1.." + std::to_string(kMaxNoteTopic));
      note.topic = *topic;
      line = Next();
    }
    if (!ReadText(line, "rule", "rule", kMaxRuleLength, note.rule) ||
        !ReadText(line, "explain", "explanation", kMaxExplanationLength, note.explanation)) {
      return false;
    }
    if (note.fccId.empty() && note.topic == 0 && note.rule.empty() && note.explanation.empty()) {
      return RefuseAt(openedAt, "a note that says nothing");
    }
    notes.notes.push_back(std::move(note));
    return true;
  }

  // A text part, `keyword` TEXT, when the line is one (`what` names it); `line` goes on
  // past it.
  bool ReadText(std::optional<Line>& line, std::string_view keyword, std::string_view what,
                std::size_t longest, std::string& text) {
    if (!line || !Is(*line, keyword)) return true;
    if (const std::string fault = TextFault(line->value, longest); !fault.empty()) {
      return Refuse("its " + std::string(what) + ": " + fault);
    }
    text = std::string(line->value);
    line = Next();
    return true;
  }

  // True for a line of `keyword` with a value.
  static bool Is(const Line& line, std::string_view keyword) {
    return line.keyword == keyword && line.hasValue;
  }

  // The next whole line, or nothing (the fault noted) when the bytes end without a line end.
  std::optional<Line> Next() {
    ++lineNumber_;
    const std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos) {
      Refuse(rest_.empty() ? "the file ends before \"end\"" : "a line without its line end");
      return std::nullopt;
    }
    line_ = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    Line line;
    const std::size_t blank = line_.find(' ');
    line.keyword = line_.substr(0, blank);
    if (blank != std::string_view::npos) {
      line.value = line_.substr(blank + 1);
      line.hasValue = true;
    }
    return line;
  }

  // Notes what is wrong with the line just read (or line `number`); false, for the caller
  // to pass on.
  bool Refuse(const std::string& what) { return RefuseAt(lineNumber_, what); }
  bool RefuseAt(std::size_t number, const std::string& what) {
    if (problem_.empty()) {
      problemLine_ = number;
      problem_ = what;
    }
    return false;
  }

  std::string_view rest_;
  std::string_view line_;
  std::size_t lineNumber_ = 0;
  bool newer_ = false;
  std::size_t problemLine_ = 0;
  std::string problem_;
};

}  // namespace

std::uint64_t QuestionDigest(std::string_view questionBytes) { return ContentHash(questionBytes); }

std::string NotesPathOf(std::string_view questionFilePath) {
  return std::string(questionFilePath) + std::string(kNotesSuffix);
}

std::string_view LastPathPart(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string NotesFault(const NotesFile& notes) {
  if (const std::string fault = FileNameFault(notes.questionFile); !fault.empty()) return fault;
  if (notes.questionCount < 1 || notes.questionCount > kMaxQuestions) {
    return "a question count outside 1..170";
  }
  for (std::size_t i = 0; i < notes.topics.size(); ++i) {
    if (const std::string fault = TopicFault(notes.topics[i]); !fault.empty()) return fault;
    if (i > 0 && notes.topics[i].number <= notes.topics[i - 1].number) {
      return "topics out of increasing order";
    }
  }
  for (std::size_t i = 0; i < notes.notes.size(); ++i) {
    if (i > 0 && notes.notes[i].question <= notes.notes[i - 1].question) {
      return "notes out of increasing question order";
    }
    if (const std::string fault = NoteFault(notes.notes[i], notes.questionCount); !fault.empty()) {
      return fault;
    }
  }
  return {};
}

std::string FormatNotes(const NotesFile& notes) {
  if (const std::string fault = NotesFault(notes); !fault.empty()) {
    throw std::invalid_argument("a notes file that cannot be read back: " + fault);
  }
  std::string text = std::string(kHeader) + std::to_string(kNotesVersion) + "\n";
  text += "file " + notes.questionFile + "\n";
  text += "questions " + std::to_string(notes.questionCount) + "\n";
  for (const NoteTopic& topic : notes.topics) {
    text += "topic " + std::to_string(topic.number) + " " + topic.name + "\n";
  }
  for (const Note& note : notes.notes) {
    text += "note " + std::to_string(note.question) + " " + std::string(kDigestName) + " " +
            Hex64Text(note.digest) + "\n";
    if (!note.fccId.empty()) text += "fcc " + note.fccId + "\n";
    if (note.topic != 0) text += "topic " + std::to_string(note.topic) + "\n";
    if (!note.rule.empty()) text += "rule " + note.rule + "\n";
    if (!note.explanation.empty()) text += "explain " + note.explanation + "\n";
  }
  return text + "end\n";
}

NotesReading ParseNotes(std::string_view bytes) {
  if (!bytes.starts_with(kHeader)) {
    return {.status = NotesReading::Status::NotNotes, .notes = {}, .problem = {}};
  }
  if (bytes.size() > kMaxNotesBytes) {
    return {.status = NotesReading::Status::TooLarge, .notes = {}, .problem = {}};
  }
  return NotesParser(bytes).Parse();
}

}  // namespace quorvex
