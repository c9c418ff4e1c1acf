#include "bank/question_notes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/text_format.h"
#include "tests/support/named_cases.h"
#include "tests/support/temporary_folder.h"

namespace quorvex {
namespace {

using Kind = NotesOutcome::Kind;

// The digests of a file of three questions.
const std::vector<std::uint64_t> kDigests = {QuestionDigest("one"), QuestionDigest("two"),
                                             QuestionDigest("three")};

// Notes for each of those three questions, written for "1A.TXT".
NotesFile NotesOfThree() {
  NotesFile notes{"1A.TXT", 3, {{2, "License requirements"}}, {}};
  for (std::uint16_t k = 1; k <= 3; ++k) {
    notes.notes.push_back({k, kDigests[k - 1u], "", 2, "47 CFR 13." + std::to_string(k), ""});
  }
  return notes;
}

TEST(QuestionNotes, EveryNoteServesItsQuestionAndTheTopicsTheirNames) {
  const LoadedNotes loaded = MatchNotes(NotesOfThree(), "1A.TXT", kDigests);
  EXPECT_EQ(loaded.outcome.kind, Kind::Used);
  EXPECT_TRUE(loaded.outcome.dropped.empty());
  for (std::uint16_t k = 1; k <= 3; ++k) {
    ASSERT_NE(loaded.notes.Of(k), nullptr) << k;
    EXPECT_EQ(loaded.notes.Of(k)->rule, "47 CFR 13." + std::to_string(k));
  }
  EXPECT_EQ(loaded.notes.Of(4), nullptr);
  EXPECT_EQ(loaded.notes.TopicName(2), "License requirements");
  EXPECT_EQ(loaded.notes.TopicName(3), "");
}

TEST(QuestionNotes, AnEditedQuestionDropsItsNoteAloneAndSaysSo) {
  std::vector<std::uint64_t> edited = kDigests;
  edited[1] = QuestionDigest("two, edited");
  const LoadedNotes loaded = MatchNotes(NotesOfThree(), "1A.TXT", edited);
  EXPECT_EQ(loaded.outcome.kind, Kind::Used);
  EXPECT_EQ(loaded.outcome.dropped, std::vector<std::uint16_t>{2});
  EXPECT_TRUE(loaded.outcome.Dropped(2));
  EXPECT_FALSE(loaded.outcome.Dropped(1));
  EXPECT_NE(loaded.notes.Of(1), nullptr);
  EXPECT_EQ(loaded.notes.Of(2), nullptr);
  EXPECT_NE(loaded.notes.Of(3), nullptr);
  EXPECT_EQ(NotesNotice(loaded.outcome, "1A.TXT.notes"),
            "1 note was dropped: its question changed since 1A.TXT.notes was written.");
}

TEST(QuestionNotes, NotesOfAnotherQuestionFileServeNone) {
  const LoadedNotes renamed = MatchNotes(NotesOfThree(), "pool.txt", kDigests);
  EXPECT_EQ(renamed.outcome.kind, Kind::OtherFile);
  EXPECT_EQ(renamed.outcome.problem, "1A.TXT");
  EXPECT_EQ(renamed.notes.Of(1), nullptr);
  const std::vector<std::uint64_t> four = {kDigests[0], kDigests[1], kDigests[2], 0};
  const LoadedNotes longer = MatchNotes(NotesOfThree(), "1A.TXT", four);
  EXPECT_EQ(longer.outcome.kind, Kind::OtherCount);
  EXPECT_EQ(longer.notes.Of(1), nullptr);
}

// The notes file beside a question file in a folder of its own.
struct NotesBeside {
  testing::TemporaryFolder folder;
  std::string questionPath = (folder.path() / "1A.TXT").string();
  int digestCalls = 0;

  LoadedNotes Load() {
    return LoadNotes(questionPath, [this] {
      ++digestCalls;
      return kDigests;
    });
  }
};

TEST(LoadNotes, AMissingNotesFileChangesNothingAndReadsNoQuestion) {
  NotesBeside beside;
  const LoadedNotes loaded = beside.Load();
  EXPECT_EQ(loaded.outcome.kind, Kind::Missing);
  EXPECT_EQ(beside.digestCalls, 0);
  EXPECT_EQ(NotesNotice(loaded.outcome, "1A.TXT.notes"), "");
  std::filesystem::create_symlink("gone", beside.questionPath + ".notes");
  EXPECT_EQ(beside.Load().outcome.kind, Kind::Missing);
}

TEST(LoadNotes, ReadsTheNotesFileBesideTheQuestionFile) {
  NotesBeside beside;
  beside.folder.Write("1A.TXT.notes", FormatNotes(NotesOfThree()));
  const LoadedNotes loaded = beside.Load();
  EXPECT_EQ(loaded.outcome.kind, Kind::Used);
  EXPECT_EQ(beside.digestCalls, 1);
  ASSERT_NE(loaded.notes.Of(3), nullptr);
  EXPECT_EQ(loaded.notes.Of(3)->rule, "47 CFR 13.3");
}

struct UnusableCase {
  const char* name;
  std::string bytes;  // the notes file's; empty: see `make`
  Kind kind;
  const char* notice;
};

void PrintTo(const UnusableCase& row, std::ostream* out) { *out << row.name; }

std::string Truncated() {
  const std::string text = FormatNotes(NotesOfThree());
  return text.substr(0, text.size() / 2);
}

const UnusableCase kUnusable[] = {
    {"damaged", "quorvex notes 1\nfile 1A.TXT\nquestions x\n", Kind::Damaged,
     "1A.TXT.notes is damaged (line 3); no notes are shown."},
    {"truncated", Truncated(), Kind::Damaged, ""},
    {"newer", "quorvex notes 7\n", Kind::NewerVersion,
     "1A.TXT.notes is of a newer version; no notes are shown."},
    {"not notes", "1A-1 a question file\r\n", Kind::NotNotes,
     "1A.TXT.notes is not a notes file; no notes are shown."},
    {"too large", "quorvex notes 1\n" + std::string(kMaxNotesBytes + 100, 'x'), Kind::TooLarge,
     "1A.TXT.notes is larger than 512 KiB; no notes are shown."},
    {"foreign", FormatNotes({"other.txt", 3, {}, {{1, 0, "1-1A1", 0, "", ""}}}), Kind::OtherFile,
     "1A.TXT.notes was written for another question file; no notes are shown."},
};

class UnusableNotes : public ::testing::TestWithParam<UnusableCase> {};

TEST_P(UnusableNotes, GiveOneLineAndNoNote) {
  const UnusableCase& row = GetParam();
  NotesBeside beside;
  beside.folder.Write("1A.TXT.notes", row.bytes);
  const LoadedNotes loaded = beside.Load();
  EXPECT_EQ(loaded.outcome.kind, row.kind);
  EXPECT_TRUE(loaded.notes.Empty());
  const std::string notice = NotesNotice(loaded.outcome, "1A.TXT.notes");
  if (*row.notice != '\0') {
    EXPECT_EQ(notice, row.notice);
  }
  EXPECT_FALSE(notice.empty());
  EXPECT_EQ(notice.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(LoadNotes, UnusableNotes, ::testing::ValuesIn(kUnusable), testing::CaseName());

TEST(LoadNotes, OnlyARegularFileIsRead) {
  NotesBeside fifo;
  testing::MakeFifo(fifo.questionPath + ".notes");  // no writer: a plain open would wait
  LoadedNotes loaded = fifo.Load();
  EXPECT_EQ(loaded.outcome.kind, Kind::NotRegularFile);
  EXPECT_EQ(NotesNotice(loaded.outcome, "1A.TXT.notes"),
            "1A.TXT.notes is not a regular file (a FIFO); no notes are shown.");
  NotesBeside folder;
  std::filesystem::create_directory(folder.questionPath + ".notes");
  EXPECT_EQ(folder.Load().outcome.kind, Kind::NotRegularFile);
}

TEST(LoadNotes, ANoticeOfALongNameFitsTheRowUnderTheTopBar) {
  const std::string name = "element-1A-radio-law-practice-questions-third-edition-as-revised.TXT.notes";
  NotesOutcome damaged;
  damaged.kind = Kind::Damaged;
  damaged.line = 7;
  NotesOutcome dropped;
  dropped.kind = Kind::Used;
  dropped.dropped = {3, 9};
  const std::pair<NotesOutcome, std::string> cases[] = {
      {damaged, "ised.TXT.notes is damaged (line 7); no notes are shown."},
      {dropped, "since ...TXT.notes was written."},
  };
  for (const auto& [outcome, end] : cases) {
    const std::string notice = NotesNotice(outcome, name);
    EXPECT_EQ(notice.size(), kNoticeWidth) << notice;
    EXPECT_TRUE(notice.ends_with(end)) << notice;
    EXPECT_NE(notice.find("..."), std::string::npos) << notice;
  }
  EXPECT_TRUE(NotesNotice(dropped, name).starts_with("2 notes were dropped: their questions changed"));
}

TEST(LoadNotes, AnUnreadableNotesFileSaysWhy) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  NotesBeside beside;
  const auto path = beside.folder.Write("1A.TXT.notes", FormatNotes(NotesOfThree()));
  std::filesystem::permissions(path, std::filesystem::perms::none);
  const LoadedNotes loaded = beside.Load();
  EXPECT_EQ(loaded.outcome.kind, Kind::CannotRead);
  EXPECT_EQ(NotesNotice(loaded.outcome, "1A.TXT.notes"),
            "1A.TXT.notes cannot be read (permission denied); no notes are shown.");
}

}  // namespace
}  // namespace quorvex
