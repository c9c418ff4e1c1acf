#pragma once
// The study record of one question file: the session state kept between runs when the
// user asks for it (the last answer to each question and each question's digest, the two
// counts, the question the session stood at, the answer history, an exam not yet handed
// in) and the results of the practice exams handed in. Written and read in a small
// versioned text format (record/FORMAT.md) by a parser that refuses what it does not
// understand.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "study/answer_history.h"

namespace quorvex {

// The format version this program writes; a record of a higher version is refused, and
// one of version 1 (the first released, without the answer history) is read whole.
inline constexpr int kStudyRecordVersion = 2;
// How many exam results a record keeps: the oldest go first beyond this.
inline constexpr std::size_t kMaxKeptExams = 1000;
// The largest record the parser reads (and so the largest written); one of 170
// questions, each with its whole history, and every exam kept is about 110 KB.
inline constexpr std::size_t kMaxStudyRecordBytes = 1 << 20;
// The most questions a record is for: far more than a question file holds (170).
inline constexpr std::uint16_t kMaxRecordedQuestions = 9999;
// The most answers the two counts hold together: the score line forms their sum in 16
// bits, and a session never counts more (it halves both first).
inline constexpr std::uint32_t kMostAnswersCounted = 65535;
// The longest question file path a record keeps (PATH_MAX, its final NUL left out).
inline constexpr std::size_t kMaxRecordedPathBytes = 4095;

// The times a record holds lie in the years 1970 to 9999, in seconds since 1970-01-01
// 00:00 UTC.
inline constexpr std::int64_t kEarliestRecordTime = 0;
inline constexpr std::int64_t kLatestRecordTime = 253402300799;  // 9999-12-31T23:59:59Z

// One handed-in practice exam as the record keeps it.
struct KeptExam {
  std::int64_t handedIn = 0;     // seconds since 1970-01-01 00:00 UTC
  std::uint64_t seed = 0;        // the seed its questions were drawn with
  std::uint16_t questions = 0;   // how many it asked, at least 1
  std::uint16_t right = 0;       // answered right, at most `questions`
  std::uint16_t passMark = 0;    // right answers a pass needed, at most `questions`
  std::uint32_t secondsTaken = 0;

  bool Passed() const { return right >= passMark; }
  friend bool operator==(const KeptExam&, const KeptExam&) = default;
};

// A practice exam left before it was handed in, kept so that it can be taken up again.
struct UnfinishedExam {
  std::uint32_t seed = 0;          // the seed its questions were drawn with
  std::uint32_t secondsTaken = 0;  // how long it has run so far
  std::uint16_t place = 1;         // the question shown: its place in the exam, from 1
  // Its questions in its order (numbers in the question file, each once), and the letter
  // given to each ('A' to 'D', or 0 for none), side by side; at least one.
  std::vector<std::uint16_t> questions;
  std::vector<std::uint8_t> given;

  friend bool operator==(const UnfinishedExam&, const UnfinishedExam&) = default;
};

// The hash a content key was made with: the block hash the program keys its records by
// (ContentHash), or FNV-1a, which keyed them before and is read to carry them over.
enum class ContentKeyHash : std::uint8_t { Block64, Fnv1a64 };

struct StudyRecord {
  std::uint64_t contentKey = 0;      // of the question file it belongs to
  ContentKeyHash keyHash = ContentKeyHash::Block64;  // what made contentKey
  // The question file's absolute path as the last session that kept the record opened
  // it; empty when that was not known (and in a record of version 1).
  std::string questionFile;
  std::uint16_t questionCount = 0;   // at least 1
  std::uint16_t currentQuestion = 1; // 1..questionCount
  std::uint16_t rightCount = 0;      // the two sum to at most 65535
  std::uint16_t wrongCount = 0;
  // The last answer given to question k at answers[k - 1]: 'A' to 'D', or 0 for none;
  // exactly questionCount entries.
  std::vector<std::uint8_t> answers;
  // Question k's digest (bank/record_digest.h) at digests[k - 1], which tells it apart
  // wherever it stands in an edited file: exactly questionCount entries, or none in a
  // record of version 1 as it is read (its file then gives them).
  std::vector<std::uint64_t> digests;
  std::optional<UnfinishedExam> unfinishedExam;
  std::vector<KeptExam> exams;     // oldest first, at most kMaxKeptExams
  // Every answer's trace: per question its last answers (right or wrong, when, in which
  // mode, the exam's among them) and how many were ever given; for questionCount
  // questions. A record of version 1 kept none, so its history starts empty.
  AnswerHistory history;

  friend bool operator==(const StudyRecord&, const StudyRecord&) = default;
};

// A record with nothing in it yet, for a question file of `questionCount` questions whose
// block-hash content key is `contentKey`: no answer, no exam, an empty history; its
// digests all 0 until the caller sets them.
StudyRecord FreshStudyRecord(std::uint64_t contentKey, std::uint16_t questionCount);

// Adds a handed-in exam, letting the oldest go when more than kMaxKeptExams would be kept.
void KeepExam(StudyRecord& record, const KeptExam& exam);

// What makes a record one the parser would refuse ("a current question outside 1..5"), or
// empty when it is valid.
std::string StudyRecordFault(const StudyRecord& record);

// The record in the text format of kStudyRecordVersion. The record must be valid, with its
// digests; std::invalid_argument otherwise, so that nothing is ever written that cannot
// be read back.
std::string FormatStudyRecord(const StudyRecord& record);

// The record in the text format, or, for a record that is not valid, no text and why
// (StudyRecordFault): for a caller that says why rather than throws.
struct FormattedStudyRecord {
  std::string text;
  std::string fault;
};
FormattedStudyRecord TryFormatStudyRecord(const StudyRecord& record);

// What reading a record's bytes gave.
struct StudyRecordReading {
  enum class Status {
    Read,          // `record` holds it
    NotARecord,    // the bytes do not begin as a study record does
    NewerVersion,  // a record of a version this program does not know
    Damaged,       // a record of a known version that breaks its format
  };
  Status status = Status::Read;
  StudyRecord record;
  // The version its first line names: for Read and NewerVersion.
  std::uint32_t version = 0;
  // For Damaged: the line and what is wrong with it ("line 4: a count beyond 65535").
  std::string problem;
};

// Reads a record of version 1 or 2, strictly: every line must be exactly as the format of
// its version describes, in its order, and every figure within its bounds.
StudyRecordReading ParseStudyRecord(std::string_view bytes);

// The content key as the record's file name and its key line spell it: 16 lowercase
// hexadecimal digits.
std::string ContentKeyText(std::uint64_t contentKey);

}  // namespace quorvex
