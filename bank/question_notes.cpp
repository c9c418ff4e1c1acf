// The notes file read from beside its question file and matched against it.
#include "bank/question_notes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/text_format.h"

namespace quorvex {
namespace {

// "1 note was", "3 notes were".
std::string NotesWere(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " note was" : " notes were");
}

}  // namespace

bool NotesOutcome::Dropped(std::uint16_t question) const {
  return std::binary_search(dropped.begin(), dropped.end(), question);
}

QuestionNotes::QuestionNotes(NotesFile file, const std::function<bool(const Note&)>& serves)
    : file_(std::move(file)) {
  std::erase_if(file_.notes, [&serves](const Note& note) { return !serves(note); });
}

const Note* QuestionNotes::Of(std::uint16_t question) const {
  const auto found = std::lower_bound(
      file_.notes.begin(), file_.notes.end(), question,
      [](const Note& note, std::uint16_t wanted) { return note.question < wanted; });
  return found != file_.notes.end() && found->question == question ? &*found : nullptr;
}

std::string_view QuestionNotes::TopicName(unsigned number) const {
  for (const NoteTopic& topic : file_.topics) {
    if (topic.number == number) return topic.name;
  }
  return {};
}

LoadedNotes MatchNotes(NotesFile file, std::string_view questionFileName,
                       const std::vector<std::uint64_t>& digests) {
  LoadedNotes loaded;
  if (file.questionFile != questionFileName) {
    loaded.outcome.kind = NotesOutcome::Kind::OtherFile;
    loaded.outcome.problem = file.questionFile;
    return loaded;
  }
  if (file.questionCount != digests.size()) {
    loaded.outcome.kind = NotesOutcome::Kind::OtherCount;
    loaded.outcome.problem = std::to_string(file.questionCount);
    return loaded;
  }
  loaded.outcome.kind = NotesOutcome::Kind::Used;
  std::vector<std::uint16_t>& dropped = loaded.outcome.dropped;
  loaded.notes = QuestionNotes(std::move(file), [&digests, &dropped](const Note& note) {
    // The parser keeps every question within the count, so the digest is there.
    const bool serves = digests[note.question - 1u] == note.digest;
    if (!serves) dropped.push_back(note.question);
    return serves;
  });
  return loaded;
}

LoadedNotes LoadNotes(const std::string& questionPath,
                      const std::function<std::vector<std::uint64_t>()>& digests) {
  LoadedNotes loaded;
  NotesOutcome& outcome = loaded.outcome;
  const RegularFileOpening opening = OpenRegularFile(NotesPathOf(questionPath));
  if (opening.kind != FileKind::Regular) {
    outcome.kind = NotesOutcome::Kind::NotRegularFile;
    outcome.fileKind = opening.kind;
    return loaded;
  }
  if (!opening.file.IsOpen()) {
    if (opening.error != ENOENT && opening.error != ENOTDIR) {
      outcome.kind = NotesOutcome::Kind::CannotRead;
      outcome.systemError = opening.error;
    }
    return loaded;  // nothing there: Missing
  }
  std::string bytes;
  if (!ReadUpTo(opening.file.fd(), kMaxNotesBytes + 1, bytes)) {
    outcome.kind = NotesOutcome::Kind::CannotRead;
    outcome.systemError = errno;
    return loaded;
  }
  NotesReading reading = ParseNotes(bytes);
  switch (reading.status) {
    case NotesReading::Status::Read:
      return MatchNotes(std::move(reading.notes), LastPathPart(questionPath), digests());
    case NotesReading::Status::NotNotes:
      outcome.kind = NotesOutcome::Kind::NotNotes;
      break;
    case NotesReading::Status::NewerVersion:
      outcome.kind = NotesOutcome::Kind::NewerVersion;
      break;
    case NotesReading::Status::TooLarge:
      outcome.kind = NotesOutcome::Kind::TooLarge;
      break;
    case NotesReading::Status::Damaged:
      outcome.kind = NotesOutcome::Kind::Damaged;
      outcome.line = reading.line;
      outcome.problem = reading.problem;
      break;
  }
  return loaded;
}

std::string NotesNotice(const NotesOutcome& outcome, std::string_view notesName) {
  // The name is the part a notice can lose: a long one is cut at its start, so that its
  // end and what the notice says of it still fit the row under the top bar.
  const auto about = [notesName](std::string_view what) {
    return FittedNotice({}, notesName, std::string(what) + "; no notes are shown.", NoticeCut::Start);
  };
  switch (outcome.kind) {
    case NotesOutcome::Kind::Missing:
      return {};
    case NotesOutcome::Kind::Used:
      if (outcome.dropped.empty()) return {};
      return FittedNotice(NotesWere(outcome.dropped.size()) + " dropped: " +
                              (outcome.dropped.size() == 1 ? "its question" : "their questions") + " changed since ",
                          notesName, " was written.", NoticeCut::Start);
    case NotesOutcome::Kind::NotRegularFile:
      return about(" is not a regular file (" + std::string(DescribeFileKind(outcome.fileKind)) + ")");
    case NotesOutcome::Kind::CannotRead:
      return about(" cannot be read (" +
                   (outcome.systemError == EACCES || outcome.systemError == EPERM
                        ? std::string("permission denied")
                        : std::string(std::strerror(outcome.systemError))) +
                   ")");
    case NotesOutcome::Kind::TooLarge:
      return about(" is larger than " + std::to_string(kMaxNotesBytes / 1024) + " KiB");
    case NotesOutcome::Kind::NotNotes:
      return about(" is not a notes file");
    case NotesOutcome::Kind::NewerVersion:
      return about(" is of a newer version");
    case NotesOutcome::Kind::Damaged:
      return about(" is damaged (line " + std::to_string(outcome.line) + ")");
    case NotesOutcome::Kind::OtherFile:
    case NotesOutcome::Kind::OtherCount:
      return about(" was written for another question file");
  }
  return {};
}

}  // namespace quorvex
