#include "session/session_core.h"

#include <string_view>

#include "base/text_format.h"
#include "session/session_record.h"

namespace quorvex {
namespace {

constexpr std::string_view kScoreHalvedNotice = "Score past 65535 answers: both counts halved, the share right kept.";
const std::string kNoNotice;

}  // namespace

SessionCore::SessionCore(QuizMode& mode, Session& session, std::uint16_t questionCount, RecordFile* record,
                         const SessionNotes* notes)
    : mode_(mode), session_(session), record_(record), notes_(notes) {
  session_.questionCount = questionCount;
}

const std::string& SessionCore::Notice() const {
  if (!saveError_.empty()) return saveError_;
  if (!notice_.empty() || !Explains()) return notice_;
  return notes_->notice;
}

ShownNote SessionCore::NoteOf(std::uint16_t question) const {
  if (notes_ == nullptr) return {};
  return notes_->NoteOf(question, mode_.KeepsNoteBack(session_));
}

KeyTopic SessionCore::TopicOf(std::uint16_t question) const {
  return notes_ != nullptr ? notes_->TopicOf(question) : KeyTopic{};
}

const std::string& SessionCore::NotesNotice() const { return notes_ != nullptr ? notes_->notice : kNoNotice; }

// The record's state first, then the mode's own start, then what the record holds of an
// earlier sitting for the mode to take up.
bool SessionCore::Begin() {
  const bool resumed = KeepsRecord();
  if (resumed) ResumeSession(session_, record_->kept());
  if (record_ != nullptr) {
    session_.history = record_->kept().history;
    notice_ = record_->notice();
  }
  mode_.Begin(session_);
  if (record_ != nullptr && !mode_.KeepsSession() && record_->kept().unfinishedExam) {
    offered_ = SittingOf(*record_->kept().unfinishedExam);
    keepOffered_ = true;
  }
  return resumed;
}

// Each topic is named by the name the notes give the questions of its slice that they
// put under its number; a slice whose questions the notes put elsewhere stays unnamed.
std::optional<StudyStanding> SessionCore::Standing() const {
  if (!session_.history) return std::nullopt;
  StudyStanding standing = StandingOf(*session_.history, clock_());
  for (TopicStanding& topic : standing.topics) {
    for (std::size_t k = topic.questions.first; k <= topic.questions.last && topic.name.empty(); ++k) {
      const KeyTopic named = TopicOf(static_cast<std::uint16_t>(k));
      if (named.number == topic.number) topic.name = std::string(named.name);
    }
  }
  return standing;
}

// Taken up, the sitting is the mode's; one that cannot be this file's is dropped.
void SessionCore::TakeUp() {
  if (offered_) mode_.TakeUp(session_, *offered_);
  offered_.reset();
  keepOffered_ = false;
}

void SessionCore::Decline() {
  offered_.reset();
  keepOffered_ = false;
}

void SessionCore::Showing(std::int64_t nowMs) {
  lastShowingMs_ = nowMs;
  mode_.Showing(session_, nowMs);
}

AnswerOutcome SessionCore::Answer(std::uint8_t letter) {
  const AnswerOutcome outcome = mode_.Answer(session_, letter);
  if (outcome.scoreHalved) notice_ = kScoreHalvedNotice;
  const std::optional<AnswerMode> way = mode_.HistoryMode();
  if (outcome.kind == AnswerOutcome::Kind::Judged && session_.history && way) {
    session_.history->Record(outcome.question, outcome.Right(), clock_(), *way);
  }
  return outcome;
}

void SessionCore::AfterAnswer() {
  mode_.AfterAnswer(session_);
  Save();
}

bool SessionCore::AnythingToClear() const {
  if (AnswersCounted(session_) > 0) return true;
  for (std::uint16_t k = 1; k <= session_.questionCount; ++k) {
    if (session_.AnswersGiven[k] != 0) return true;
  }
  return false;
}

Asks SessionCore::BeforeReset() const {
  const Asks asks = mode_.BeforeReset(session_);
  if (asks == Asks::Nothing && KeepsRecord() && AnythingToClear()) return Asks::ClearRecord;
  return asks;
}

bool SessionCore::Reset() {
  // What the record holds is copied aside before it is cleared, so that it can be had back.
  std::optional<std::string> keptAs;
  if (KeepsRecord() && AnythingToClear()) {
    std::string error;
    keptAs = record_->KeepBeforeReset(RecordOfSession(session_, record_->kept()), error);
    if (!error.empty()) {
      notice_ = FittedNotice("Score not cleared: no copy could be kept (", error, ").");
      return false;
    }
  }
  if (!mode_.Reset(session_)) return false;
  Save();
  if (keptAs) notice_ = "Score and answers cleared; old record kept as " + *keptAs;
  return true;
}

void SessionCore::End(std::int64_t nowMs) {
  mode_.End(session_, nowMs);
  Save();
}

void SessionCore::SaveQuietly(std::int64_t nowMs) { SaveAt(nowMs); }

void SessionCore::Save() { saveError_ = SaveAt(lastShowingMs_); }

std::string SessionCore::SaveAt(std::int64_t nowMs) {
  if (KeepsRecord()) return record_->Save(RecordOfSession(session_, record_->kept()));
  if (record_ != nullptr) return SaveSitting(nowMs);
  return {};
}

std::string SessionCore::SaveSitting(std::int64_t nowMs) {
  StudyRecord record = record_->kept();
  const std::optional<Sitting> sitting = mode_.Unfinished(nowMs);
  if (sitting) {
    record.unfinishedExam = UnfinishedExamOf(*sitting);
  } else if (!keepOffered_) {
    record.unfinishedExam.reset();
  }
  if (record.unfinishedExam == record_->kept().unfinishedExam) return {};
  return record_->Save(record);
}

}  // namespace quorvex
