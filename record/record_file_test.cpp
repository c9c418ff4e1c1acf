#include "record/record_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/text_format.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/named_cases.h"
#include "tests/support/temporary_folder.h"

namespace quorvex {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kKey = 0x00c0ffee00c0ffeeULL;
constexpr std::uint16_t kQuestions = 4;

mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

// `head` and `path` as a notice shows them within its width: the path cut at its start.
std::string WithPathShown(const std::string& head, const std::string& path) {
  if (head.size() + path.size() <= kNoticeWidth) return head + path;
  return head + "..." + path.substr(path.size() - (kNoticeWidth - head.size() - 3));
}

// A record with an answer and a count in it, as a session leaves it.
StudyRecord AnsweredRecord() {
  StudyRecord record = FreshStudyRecord(kKey, kQuestions);
  record.answers[1] = 'C';
  record.rightCount = 1;
  record.currentQuestion = 3;
  return record;
}

std::string TextOf(StudyRecord record) { return FormatStudyRecord(record); }

// The facts of a question file of `questions` questions with `key`, whose path is not
// known and whose questions' digests are all 0, as FreshStudyRecord gives them.
QuestionFileFacts Facts(std::uint64_t key = kKey, std::uint16_t questions = kQuestions, OldContentKey oldKey = {}) {
  QuestionFileFacts facts;
  facts.contentKey = key;
  facts.questionCount = questions;
  facts.oldKey = std::move(oldKey);
  return facts;
}

struct FolderCase {
  const char* name;
  const char* xdgStateHome;
  const char* home;
  std::optional<std::string> folder;
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

const FolderCase kFolders[] = {
    {"XDG_STATE_HOME first", "/x/state", "/home/ann", "/x/state/quorvex"},
    {"trailing slashes dropped", "/x/state//", "/home/ann", "/x/state/quorvex"},
    {"HOME without XDG_STATE_HOME", "", "/home/ann", "/home/ann/.local/state/quorvex"},
    {"a relative XDG_STATE_HOME counts as unset", "state", "/home/ann/", "/home/ann/.local/state/quorvex"},
    {"HOME the root folder", "", "/", "/.local/state/quorvex"},
    {"a relative HOME counts as unset", "", "ann", std::nullopt},
    {"neither", "", "", std::nullopt},
};

class RecordFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(RecordFolder, FollowsTheXdgBaseDirectoryRules) {
  const FolderCase& c = GetParam();
  EXPECT_EQ(StudyRecordFolder(c.xdgStateHome, c.home), c.folder);
}

INSTANTIATE_TEST_SUITE_P(RecordFile, RecordFolder, ::testing::ValuesIn(kFolders), testing::CaseName());

TEST(RecordFile, MakesAPrivateFolderAndKeepsWhatASessionSaved) {
  const testing::TemporaryFolder top;
  const fs::path folder = top.path() / "state" / "quorvex";
  {
    RecordFile file = RecordFile::Open(folder.string(), Facts(kKey, kQuestions));
    EXPECT_TRUE(file.recording());
    EXPECT_EQ(file.notice(), "");
    EXPECT_EQ(file.kept(), FreshStudyRecord(kKey, kQuestions));
    EXPECT_EQ(file.Save(AnsweredRecord()), "");
  }
  EXPECT_EQ(ModeOf(top.path() / "state"), 0700u);
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_EQ(ModeOf(folder / RecordFileName(kKey)), 0600u);
  EXPECT_EQ(testing::NamesIn(folder), (std::vector<std::string>{"00c0ffee00c0ffee.lock", "00c0ffee00c0ffee.record"}));
  const RecordFile again = RecordFile::Open(folder.string(), Facts(kKey, kQuestions));
  EXPECT_EQ(again.kept(), AnsweredRecord());
  EXPECT_EQ(again.notice(), "");
}

TEST(RecordFile, AnEditedQuestionFileStartsARecordOfItsOwnAndTheOldOneStays) {
  const testing::TemporaryFolder folder;
  RecordFile(RecordFile::Open(folder.path().string(), Facts(kKey, kQuestions))).Save(AnsweredRecord());
  const RecordFile edited = RecordFile::Open(folder.path().string(), Facts(kKey + 1, kQuestions));
  EXPECT_EQ(edited.kept(), FreshStudyRecord(kKey + 1, kQuestions));
  EXPECT_EQ(ParseStudyRecord(testing::ReadFileBytes(folder.path() / RecordFileName(kKey))).record, AnsweredRecord());
}

// --- records kept under the old (FNV-1a) key ------------------------------------------

constexpr std::uint64_t kOldKey = 0x0123456789abcdefULL;

// AnsweredRecord as a session of the program keyed by FNV-1a wrote it.
StudyRecord OldRecord() {
  StudyRecord record = AnsweredRecord();
  record.contentKey = kOldKey;
  record.keyHash = ContentKeyHash::Fnv1a64;
  record.exams = {{1777636800, 42, 24, 20, 18, 725}};
  return record;
}

// A record as the program wrote it in the first version of the format, which knew
// neither the question file's path nor its questions' digests: the form every record of
// the earlier programs has.
std::string Version1Text(const StudyRecord& record) {
  std::string text = "quorvex study record 1\nkey ";
  text += record.keyHash == ContentKeyHash::Block64 ? "block-64 " : "fnv1a-64 ";
  text += ContentKeyText(record.contentKey) + "\nquestions " + std::to_string(record.questionCount) + "\ncurrent " +
          std::to_string(record.currentQuestion) + "\nscore " + std::to_string(record.rightCount) + " " +
          std::to_string(record.wrongCount) + "\nanswers ";
  for (const std::uint8_t answer : record.answers) text += answer == 0 ? '-' : static_cast<char>(answer);
  const std::string written = FormatStudyRecord(record);  // the exam lines are the same in both
  const std::size_t exams = written.find("\nexam ");
  return text + (exams == std::string::npos ? "\nend\n" : written.substr(exams));
}

// The old key, counting how often it is asked for (a pass over the whole question file).
struct CountedOldKey {
  int asked = 0;
  OldContentKey Source() {
    return [this] {
      ++asked;
      return std::optional<std::uint64_t>(kOldKey);
    };
  }
};

TEST(RecordFile, CarriesARecordKeptUnderTheOldKeyOverToTheNewOneWhole) {
  const testing::TemporaryFolder folder;
  folder.Write(RecordFileName(kOldKey), Version1Text(OldRecord()));
  StudyRecord carried = OldRecord();
  carried.contentKey = kKey;
  carried.keyHash = ContentKeyHash::Block64;
  CountedOldKey oldKey;
  {
    RecordFile file = RecordFile::Open(folder.path().string(), Facts(kKey, kQuestions, oldKey.Source()));
    EXPECT_TRUE(file.recording());
    EXPECT_EQ(file.notice(), "");
    EXPECT_EQ(file.kept(), carried);
  }
  EXPECT_EQ(oldKey.asked, 1);
  EXPECT_EQ(testing::ReadFileBytes(folder.path() / RecordFileName(kKey)), FormatStudyRecord(carried));
  EXPECT_EQ(testing::NamesIn(folder.path()), (std::vector<std::string>{"00c0ffee00c0ffee.lock", "00c0ffee00c0ffee.record",
                                                                       "0123456789abcdef.lock"}))
      << "the old record goes once it is saved under the new key";
  const RecordFile again = RecordFile::Open(folder.path().string(), Facts(kKey, kQuestions, oldKey.Source()));
  EXPECT_EQ(again.kept(), carried);
  EXPECT_EQ(oldKey.asked, 1) << "found under the new key, the old one is not looked for";
}

struct OldKeyCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // in the folder before
  int asked;  // how often the old key is computed
};

void PrintTo(const OldKeyCase& c, std::ostream* out) { *out << c.name; }

StudyRecord WithQuestions(StudyRecord record, std::uint16_t questions) {
  record.questionCount = questions;
  record.answers.assign(questions, 0);
  record.digests.assign(questions, 0);
  record.history = AnswerHistory(questions);
  record.currentQuestion = 1;
  return record;
}

const OldKeyCase kOldKeyCases[] = {
    {"an empty folder", {}, 0},
    {"a record under the new key", {{RecordFileName(kKey), TextOf(AnsweredRecord())}}, 0},
    {"an old record of another question count",
     {{RecordFileName(kOldKey), Version1Text(WithQuestions(OldRecord(), kQuestions + 1))}}, 0},
    {"a new-key record of another file", {{RecordFileName(kKey + 1), TextOf(FreshStudyRecord(kKey + 1, kQuestions))}}, 0},
    {"an old record named for another key than its own",
     {{RecordFileName(kOldKey + 1), Version1Text(OldRecord())}}, 0},
    {"an old record of another file", {{RecordFileName(kOldKey + 1), [] {
                                          StudyRecord other = OldRecord();
                                          other.contentKey = kOldKey + 1;
                                          return Version1Text(other);
                                        }()}},
     1},
};

class OldKeyLookup : public ::testing::TestWithParam<OldKeyCase> {};

TEST_P(OldKeyLookup, IsMadeOnlyWhenAnOldRecordForAsManyQuestionsIsThere) {
  const OldKeyCase& c = GetParam();
  const testing::TemporaryFolder folder;
  for (const auto& [name, bytes] : c.files) folder.Write(name, bytes);
  CountedOldKey oldKey;
  const RecordFile file = RecordFile::Open(folder.path().string(), Facts(kKey, kQuestions, oldKey.Source()));
  EXPECT_EQ(oldKey.asked, c.asked);
  EXPECT_EQ(file.notice(), "");
  for (const auto& [name, bytes] : c.files) {
    if (name != RecordFileName(kKey)) {
      EXPECT_EQ(testing::ReadFileBytes(folder.path() / name), bytes) << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RecordFile, OldKeyLookup, ::testing::ValuesIn(kOldKeyCases), testing::CaseName());

TEST(RecordFile, AnOldRecordInUseOrUnreadableIsLeftToItsOwnKeysRules) {
  // In use by a session of the earlier program: read as it stands, nothing written.
  const testing::TemporaryFolder folder;
  const fs::path old = folder.Write(RecordFileName(kOldKey), Version1Text(OldRecord()));
  {
    const int held = open((folder.path() / LockFileName(kOldKey)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    CountedOldKey oldKey;
    RecordFile file = RecordFile::Open(folder.path().string(), Facts(kKey, kQuestions, oldKey.Source()));
    EXPECT_FALSE(file.recording());
    EXPECT_EQ(file.notice(), "Study record in use by another Quorvex: this session is not recorded.");
    EXPECT_EQ(file.kept().answers, AnsweredRecord().answers);
    EXPECT_EQ(file.kept().contentKey, kKey);
    close(held);
  }
  EXPECT_EQ(testing::ReadFileBytes(old), Version1Text(OldRecord()));
  EXPECT_FALSE(fs::exists(folder.path() / RecordFileName(kKey)));

  // Damaged after its first lines: set aside under its own key, and a fresh record begins.
  const std::string damaged = Version1Text(OldRecord()).substr(0, 80);
  folder.Write(RecordFileName(kOldKey), damaged);
  CountedOldKey oldKey;
  const RecordFile file = RecordFile::Open(folder.path().string(), Facts(kKey, kQuestions, oldKey.Source()));
  EXPECT_EQ(file.notice(), "Study record set aside (damaged): 0123456789abcdef.unreadable-1");
  EXPECT_EQ(file.kept(), FreshStudyRecord(kKey, kQuestions));
  EXPECT_EQ(testing::ReadFileBytes(folder.path() / SetAsideFileName(kOldKey, 1)), damaged);
}

TEST(RecordFile, ASessionThatCannotWriteStillReadsTheRecordUnderTheOldKey) {
  const testing::TemporaryFolder folder;
  folder.Write(RecordFileName(kOldKey), Version1Text(OldRecord()));
  const int held = open((folder.path() / LockFileName(kKey)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  CountedOldKey oldKey;
  const RecordFile file = RecordFile::Open(folder.path().string(), Facts(kKey, kQuestions, oldKey.Source()));
  close(held);
  EXPECT_FALSE(file.recording());
  EXPECT_EQ(file.kept().answers, AnsweredRecord().answers);
  EXPECT_EQ(testing::ReadFileBytes(folder.path() / RecordFileName(kOldKey)), Version1Text(OldRecord()));
}

// --- a record of version 1 ------------------------------------------------------------

TEST(RecordFile, ARecordOfVersion1IsReadWholeAndWrittenOnWithTheFilesPathAndDigests) {
  const testing::TemporaryFolder folder;
  StudyRecord released = AnsweredRecord();
  released.wrongCount = 4;
  released.exams = {{1777636800, 42, 24, 20, 18, 725}, {1777723199, 7, 24, 12, 18, 1300}};
  const std::string text = Version1Text(released);
  folder.Write(RecordFileName(kKey), text);
  QuestionFileFacts facts = Facts();
  facts.path = "/home/ann/1A.TXT";
  facts.digests = {11, 12, 13, 14};
  StudyRecord upgraded = released;
  upgraded.questionFile = facts.path;
  upgraded.digests = facts.digests;
  {
    const RecordFile file = RecordFile::Open(folder.path().string(), facts);
    EXPECT_EQ(file.notice(), "");
    EXPECT_EQ(file.kept(), upgraded) << "nothing of it lost";
  }
  const StudyRecordReading written = ParseStudyRecord(testing::ReadFileBytes(folder.path() / RecordFileName(kKey)));
  EXPECT_EQ(written.version, 2u);
  EXPECT_EQ(written.record, upgraded);
}

// --- an edited question file -------------------------------------------------------------

// Question files as the study record sees them: a key, a path and each question's
// digest. The digests stand for questions: 'a' to 'z' below are questions a user sees.
constexpr std::uint64_t kEditedKey = 0x00000000e0d1ed00ULL;

QuestionFileFacts FileOf(std::uint64_t key, const std::string& path, std::string_view questions) {
  QuestionFileFacts facts = Facts(key, static_cast<std::uint16_t>(questions.size()));
  facts.path = path;
  for (const char question : questions) facts.digests.push_back(0xd16e570000000000ULL + std::uint8_t(question));
  return facts;
}

// The record of `file` with `answers` (a letter or '-' a question) and where it stood.
StudyRecord RecordOf(const QuestionFileFacts& file, std::string_view answers, std::uint16_t current = 1) {
  StudyRecord record = FreshStudyRecord(file.contentKey, file.questionCount);
  record.questionFile = file.path;
  record.digests = file.digests;
  for (std::size_t i = 0; i < answers.size(); ++i) record.answers[i] = answers[i] == '-' ? 0 : std::uint8_t(answers[i]);
  record.currentQuestion = current;
  record.rightCount = 9;
  record.wrongCount = 4;
  record.exams = {{1777636800, 42, 24, 20, 18, 725}};
  return record;
}

std::string Answers(const StudyRecord& record) {
  std::string letters;
  for (const std::uint8_t answer : record.answers) letters += answer == 0 ? '-' : static_cast<char>(answer);
  return letters;
}

struct EditCase {
  const char* name;
  std::string_view before, answersBefore;  // the earlier edition's questions and answers
  std::uint16_t currentBefore;
  std::string_view after;                  // the edited file's questions
  std::string answersAfter;
  std::uint16_t currentAfter;
  const char* notice;
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

const EditCase kEdits[] = {
    {"a question edited", "abcde", "ABCDA", 4, "abXde", "AB-DA", 4,
     "Edited: 4 answers carried, 1 dropped; old record 00000000000ed1ed.old-1"},
    {"a question inserted", "abcde", "ABCDA", 3, "abXcde", "AB-CDA", 4,
     "Edited: 5 answers carried, 0 dropped; old record 00000000000ed1ed.old-1"},
    {"a question removed", "abcde", "ABCDA", 5, "abde", "ABDA", 4,
     "Edited: 4 answers carried, 1 dropped; old record 00000000000ed1ed.old-1"},
    {"the questions reordered", "abcde", "A-C-A", 1, "edcba", "A-C-A", 5,
     "Edited: 3 answers carried, 0 dropped; old record 00000000000ed1ed.old-1"},
    {"the question stood at removed", "abcde", "-B---", 3, "abde", "-B--", 3,
     "Edited: 1 answer carried, 0 dropped; old record 00000000000ed1ed.old-1"},
    {"a question twice, one copy removed", "abcab", "ABCDA", 1, "abc", "ABC", 1,
     "Edited: 3 answers carried, 2 dropped; old record 00000000000ed1ed.old-1"},
};

class EditedQuestionFile : public ::testing::TestWithParam<EditCase> {};

// Each question of `before` answered as often as its place, question p's answers right
// when p is even, so that every question's history is its own.
AnswerHistory HistoryOfPlaces(std::uint16_t questions) {
  AnswerHistory history(questions);
  for (std::uint16_t p = 1; p <= questions; ++p) {
    for (std::uint16_t k = 0; k < p; ++k) history.Record(p, p % 2 == 0, 1777636800 + p, AnswerMode::Practice);
  }
  return history;
}

// The history each question of `after` should have: the one of the question of `before`
// it is matched with, copy by copy in file order; none for a question new to the file.
std::vector<QuestionHistory> MovedHistories(std::string_view before, std::string_view after,
                                            const AnswerHistory& earlier) {
  std::vector<QuestionHistory> moved;
  std::vector<bool> taken(before.size(), false);
  for (const char question : after) {
    QuestionHistory history;
    for (std::size_t p = 0; p < before.size(); ++p) {
      if (before[p] == question && !taken[p]) {
        taken[p] = true;
        history = earlier.Question(p + 1);
        break;
      }
    }
    moved.push_back(history);
  }
  return moved;
}

// The answers follow their questions by digest, so that an inserted or a removed
// question shifts nothing, and each question's history goes with it; the score, the
// exams and where the session stood come along; the earlier record is set aside, and
// the notice says what was carried and dropped.
TEST_P(EditedQuestionFile, CarriesTheAnswersOfTheQuestionsThatDidNotChange) {
  const EditCase& c = GetParam();
  const testing::TemporaryFolder folder;
  const std::string path = (folder.path() / "1A.TXT").string();
  const QuestionFileFacts before = FileOf(0xed1ed, path, c.before);
  StudyRecord earlier = RecordOf(before, c.answersBefore, c.currentBefore);
  earlier.history = HistoryOfPlaces(before.questionCount);
  const AnswerHistory moved(earlier.history.answersGiven(), MovedHistories(c.before, c.after, earlier.history));
  folder.Write(RecordFileName(before.contentKey), TextOf(earlier));
  const QuestionFileFacts after = FileOf(kEditedKey, path, c.after);
  {
    const RecordFile file = RecordFile::Open(folder.path().string(), after);
    EXPECT_TRUE(file.recording());
    EXPECT_EQ(file.notice(), c.notice);
    EXPECT_EQ(Answers(file.kept()), c.answersAfter);
    EXPECT_EQ(file.kept().currentQuestion, c.currentAfter);
    EXPECT_EQ(file.kept().rightCount, 9);
    EXPECT_EQ(file.kept().wrongCount, 4);
    EXPECT_EQ(file.kept().exams, earlier.exams);
    EXPECT_EQ(file.kept().digests, after.digests);
    EXPECT_EQ(file.kept().history, moved);
  }
  EXPECT_EQ(testing::ReadFileBytes(folder.path() / OldFileName(before.contentKey, 1)), TextOf(earlier))
      << "the earlier record kept as it was";
  EXPECT_FALSE(fs::exists(folder.path() / RecordFileName(before.contentKey)));
  const RecordFile again = RecordFile::Open(folder.path().string(), after);
  EXPECT_EQ(again.notice(), "") << "carried once";
  EXPECT_EQ(Answers(again.kept()), c.answersAfter);
  EXPECT_EQ(again.kept().history, moved) << "saved";
}

INSTANTIATE_TEST_SUITE_P(RecordFile, EditedQuestionFile, ::testing::ValuesIn(kEdits), testing::CaseName());

TEST(RecordFile, AnAnswerCarriedToAQuestionThatMovedGoesWithItsChoice) {
  const testing::TemporaryFolder folder;
  const std::string path = (folder.path() / "1A.TXT").string();
  const QuestionFileFacts before = FileOf(0xed1ed, path, "abc");
  folder.Write(RecordFileName(before.contentKey), TextOf(RecordOf(before, "ABC")));
  QuestionFileFacts after = FileOf(kEditedKey, path, "Xabc");
  std::vector<std::string> asked;
  after.moveAnswer = [&asked](std::uint8_t letter, std::uint16_t from, std::uint16_t to) -> std::uint8_t {
    asked.push_back(std::string(1, char(letter)) + std::to_string(from) + ">" + std::to_string(to));
    return letter == 'C' ? 0 : static_cast<std::uint8_t>(letter + 2);  // C cannot be told
  };
  const RecordFile file = RecordFile::Open(folder.path().string(), after);
  EXPECT_EQ(asked, (std::vector<std::string>{"A1>2", "B2>3", "C3>4"}));
  EXPECT_EQ(Answers(file.kept()), "-CD-");
  EXPECT_EQ(file.notice(), "Edited: 2 answers carried, 1 dropped; old record 00000000000ed1ed.old-1");
}

TEST(RecordFile, AnEarlierEditionIsFoundByItsPathOrAsAMovedFileAndNeverTakenFromAnotherPool) {
  const testing::TemporaryFolder folder, pools;
  const std::string here = (pools.path() / "1A.TXT").string();
  const std::string beside = (pools.path() / "other.TXT").string();
  pools.Write("other.TXT", "another pool, still there");
  const std::string gone = (pools.path() / "moved-away.TXT").string();
  const struct {
    const char* name;
    std::vector<std::pair<QuestionFileFacts, std::string_view>> records;  // each earlier record's file and answers
    std::string_view after;
    std::string answersAfter;  // "" for a fresh record
  } cases[] = {
      {"its path, even with a question in common", {{FileOf(0xa1, here, "abcd"), "ABCD"}}, "aXYZ", "A---"},
      {"another pool beside it is never taken, however alike",
       {{FileOf(0xa1, beside, "abcd"), "ABCD"}}, "abcX", ""},
      {"a pool moved and edited: its file gone, half its questions",
       {{FileOf(0xa1, gone, "abcd"), "ABCD"}}, "abXY", "AB--"},
      {"a file gone that shares less than half", {{FileOf(0xa1, gone, "abcd"), "ABCD"}}, "aXYZ", ""},
      {"its path before a moved file", {{FileOf(0xa1, gone, "abcd"), "ABCD"}, {FileOf(0xa2, here, "wxyd"), "---D"}},
       "abcd", "---D"},
      {"of two moved files, the one holding more",
       {{FileOf(0xa1, gone, "abcd"), "A---"}, {FileOf(0xa2, gone + "2", "abce"), "-B--"}}, "abce", "-B--"},
      {"a record without the file's path (version 1) is no edition of it", {}, "abcd", ""},
  };
  for (const auto& c : cases) {
    const testing::TemporaryFolder records;
    for (const auto& [file, answers] : c.records) records.Write(RecordFileName(file.contentKey), TextOf(RecordOf(file, answers)));
    if (c.records.empty()) records.Write(RecordFileName(0xa1), Version1Text(RecordOf(FileOf(0xa1, "", "abcd"), "ABCD")));
    const QuestionFileFacts after = FileOf(kEditedKey, here, c.after);
    const RecordFile file = RecordFile::Open(records.path().string(), after);
    EXPECT_EQ(Answers(file.kept()), c.answersAfter.empty() ? std::string(c.after.size(), '-') : c.answersAfter)
        << c.name;
    EXPECT_EQ(file.notice().starts_with("Edited: "), !c.answersAfter.empty()) << c.name << ": " << file.notice();
  }
}

TEST(RecordFile, AnEarlierEditionInUseIsReadAsItStandsAndNothingWritten) {
  const testing::TemporaryFolder folder;
  const std::string path = (folder.path() / "1A.TXT").string();
  const QuestionFileFacts before = FileOf(0xed1ed, path, "abc");
  const std::string earlier = TextOf(RecordOf(before, "AB-"));
  folder.Write(RecordFileName(before.contentKey), earlier);
  const int held = open((folder.path() / LockFileName(before.contentKey)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  {
    const RecordFile file = RecordFile::Open(folder.path().string(), FileOf(kEditedKey, path, "abX"));
    EXPECT_FALSE(file.recording());
    EXPECT_EQ(file.notice(), "Study record in use by another Quorvex: this session is not recorded.");
    EXPECT_EQ(Answers(file.kept()), "AB-");
  }
  close(held);
  EXPECT_EQ(testing::ReadFileBytes(folder.path() / RecordFileName(before.contentKey)), earlier);
  EXPECT_FALSE(fs::exists(folder.path() / RecordFileName(kEditedKey)));
}

// --- a reset ---------------------------------------------------------------------------

TEST(RecordFile, ARecordClearedIsKeptAsideWholeUnderAFreeName) {
  const testing::TemporaryFolder folder;
  RecordFile file = RecordFile::Open(folder.path().string(), Facts());
  ASSERT_EQ(file.Save(AnsweredRecord()), "");
  std::string error;
  EXPECT_EQ(file.KeepBeforeReset(AnsweredRecord(), error), ResetFileName(kKey, 1));
  EXPECT_EQ(error, "");
  StudyRecord later = AnsweredRecord();
  later.wrongCount = 3;
  EXPECT_EQ(file.KeepBeforeReset(later, error), ResetFileName(kKey, 2));
  EXPECT_EQ(testing::ReadFileBytes(folder.path() / ResetFileName(kKey, 1)), TextOf(AnsweredRecord()));
  EXPECT_EQ(testing::ReadFileBytes(folder.path() / ResetFileName(kKey, 2)), TextOf(later));
  EXPECT_EQ(ModeOf(folder.path() / ResetFileName(kKey, 2)), 0600u);
  // A copy that cannot be written whole is not kept at all, and says why.
  {
    const testing::FileSizeLimit limit(50);
    EXPECT_EQ(file.KeepBeforeReset(later, error), std::nullopt);
  }
  EXPECT_EQ(error, "cannot write: File too large");
  EXPECT_EQ(testing::NamesIn(folder.path()), (std::vector<std::string>{"00c0ffee00c0ffee.lock", "00c0ffee00c0ffee.record",
                                                                       "00c0ffee00c0ffee.reset-1", "00c0ffee00c0ffee.reset-2"}));
  // A session that records nothing keeps nothing, and need not: the record stays as it is.
  RecordFile second = RecordFile::Open(folder.path().string(), Facts());
  EXPECT_EQ(second.KeepBeforeReset(later, error), std::nullopt);
  EXPECT_EQ(error, "");
}

// A record grown past what a record may hold (every question of the largest file at its
// history's bound) is neither saved nor kept aside: the save says why, the reset clears
// nothing, and the record on disk stays as it was.
TEST(RecordFile, ARecordTooLargeToHoldIsNeitherSavedNorKeptAside) {
  const testing::TemporaryFolder folder;
  RecordFile file = RecordFile::Open(folder.path().string(), Facts(kKey, kMaxRecordedQuestions));
  ASSERT_TRUE(file.recording());
  const std::string before = testing::ReadFileBytes(folder.path() / RecordFileName(kKey));
  StudyRecord huge = file.kept();
  for (std::uint16_t k = 1; k <= kMaxRecordedQuestions; ++k) {
    for (std::size_t round = 0; round < kKeptAnswers; ++round) huge.history.Record(k, true, 1777636800, AnswerMode::Study);
  }
  EXPECT_EQ(file.Save(huge), "Study record not saved: more than a record's 1048576 bytes");
  EXPECT_EQ(file.lastSaveFailure(), "more than a record's 1048576 bytes");
  std::string error;
  EXPECT_EQ(file.KeepBeforeReset(huge, error), std::nullopt);
  EXPECT_EQ(error, "more than a record's 1048576 bytes");
  EXPECT_EQ(testing::ReadFileBytes(folder.path() / RecordFileName(kKey)), before);
  EXPECT_EQ(testing::NamesIn(folder.path()),
            (std::vector<std::string>{"00c0ffee00c0ffee.lock", "00c0ffee00c0ffee.record"}));
}

// --- notices -------------------------------------------------------------------------------

// Every notice fits the row under the top bar and names whole the file it set aside,
// however long the folder's path, the key and the set-aside number.
TEST(RecordFile, EveryNoticeFitsItsRowAndNamesTheFileItSetAside) {
  const testing::TemporaryFolder top;
  const fs::path deep = top.path() / std::string(120, 'd') / std::string(120, 'e') / "quorvex";
  fs::create_directories(deep);
  const std::uint64_t key = 0xffffffffffffffffULL;
  for (int n = 1; n < 999; ++n) {
    std::ofstream(deep / SetAsideFileName(key, n)) << "";
  }
  std::ofstream(deep / RecordFileName(key)) << TextOf(FreshStudyRecord(key, kQuestions + 1));
  const RecordFile setAside = RecordFile::Open(deep.string(), Facts(key));
  EXPECT_EQ(setAside.notice(), "Study record set aside (for 5 questions): ffffffffffffffff.unreadable-999");
  std::ofstream(deep / RecordFileName(key)) << "damaged";
  const RecordFile full = RecordFile::Open(deep.string(), Facts(key));
  EXPECT_LE(full.notice().size(), kNoticeWidth) << full.notice();
  const fs::path inTheWay = top.Write("in-the-way", "");
  const std::vector<std::string> notices = {
      RecordFile::Open((inTheWay / std::string(200, 'x')).string(), Facts()).notice(),
      full.notice(),
      setAside.notice(),
  };
  for (const std::string& notice : notices) {
    EXPECT_LE(notice.size(), kNoticeWidth) << notice;
    EXPECT_FALSE(notice.empty());
  }
  EXPECT_TRUE(notices[0].ends_with("xxxxxxxxxx")) << notices[0] << ": the path cut at its start";
}
TEST(RecordFile, ASecondSessionOnTheSameRecordReadsItButWritesNothing) {
  const testing::TemporaryFolder folder;
  RecordFile first = RecordFile::Open(folder.path().string(), Facts(kKey, kQuestions));
  ASSERT_EQ(first.Save(AnsweredRecord()), "");
  {
    RecordFile second = RecordFile::Open(folder.path().string(), Facts(kKey, kQuestions));
    EXPECT_FALSE(second.recording());
    EXPECT_EQ(second.notice(), "Study record in use by another Quorvex: this session is not recorded.");
    EXPECT_EQ(second.kept(), AnsweredRecord());
    EXPECT_EQ(second.Save(FreshStudyRecord(kKey, kQuestions)), "");
  }
  EXPECT_EQ(ParseStudyRecord(testing::ReadFileBytes(folder.path() / RecordFileName(kKey))).record, AnsweredRecord());
  EXPECT_EQ(first.Save(FreshStudyRecord(kKey, kQuestions)), "") << "the first keeps its lock";
}

TEST(RecordFile, TheLockGoesWithAKilledProcess) {
  const testing::TemporaryFolder folder;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RecordFile held = RecordFile::Open(folder.path().string(), Facts(kKey, kQuestions));
    const char state = held.recording() ? 'y' : 'n';
    if (write(ready[1], &state, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char state = 0;
  ASSERT_EQ(read(ready[0], &state, 1), 1);
  EXPECT_EQ(state, 'y');
  EXPECT_FALSE(RecordFile::Open(folder.path().string(), Facts(kKey, kQuestions)).recording());
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_TRUE(RecordFile::Open(folder.path().string(), Facts(kKey, kQuestions)).recording());
}

struct UnreadableCase {
  const char* name;
  std::string bytes;
  const char* reason;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }

const UnreadableCase kUnreadable[] = {
    {"damaged", "quorvex study record 1\nkey fnv1a-64 00c0ffee00c0ffee\nquestions x\n", "damaged"},
    {"truncated", TextOf(AnsweredRecord()).substr(0, 60), "damaged"},
    {"empty", "", "damaged"},
    {"not a record", "PNG\r\n", "not a record"},
    {"another question file's", TextOf(FreshStudyRecord(kKey + 1, kQuestions)), "of another file"},
    {"another question count", TextOf(FreshStudyRecord(kKey, kQuestions + 1)), "for 5 questions"},
};

class UnreadableRecord : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableRecord, IsSetAsideUnderAFreeNameAndAFreshOneBegins) {
  const UnreadableCase& c = GetParam();
  const testing::TemporaryFolder folder;
  const fs::path record = folder.Write(RecordFileName(kKey), c.bytes);
  folder.Write(SetAsideFileName(kKey, 1), "set aside before");
  {
    RecordFile file = RecordFile::Open(folder.path().string(), Facts(kKey, kQuestions));
    EXPECT_TRUE(file.recording());
    EXPECT_EQ(file.notice(), std::string("Study record set aside (") + c.reason + "): 00c0ffee00c0ffee.unreadable-2");
    EXPECT_EQ(file.kept(), FreshStudyRecord(kKey, kQuestions));
  }
  EXPECT_EQ(testing::ReadFileBytes(folder.path() / SetAsideFileName(kKey, 2)), c.bytes);
  EXPECT_EQ(testing::ReadFileBytes(folder.path() / SetAsideFileName(kKey, 1)), "set aside before");
  EXPECT_EQ(ParseStudyRecord(testing::ReadFileBytes(record)).record, FreshStudyRecord(kKey, kQuestions));
}

INSTANTIATE_TEST_SUITE_P(RecordFile, UnreadableRecord, ::testing::ValuesIn(kUnreadable),
                         testing::CaseName());

TEST(RecordFile, AFifoInTheRecordsPlaceIsSetAsideUnread) {
  const testing::TemporaryFolder folder;
  const fs::path record = folder.path() / RecordFileName(kKey);
  ASSERT_EQ(mkfifo(record.c_str(), 0600), 0);  // opened for reading it would hang the start
  RecordFile fifo = RecordFile::Open(folder.path().string(), Facts(kKey, kQuestions));
  EXPECT_EQ(fifo.notice(), "Study record set aside (not a file): 00c0ffee00c0ffee.unreadable-1");
}

// --- symbolic links, the folder's owner and modes, newer versions ------------------------

// Root is every file's owner as far as the tests' files go; the cases that need another
// owner make one (user 65534) only when the tests run as root.
bool CanGiveAway() { return geteuid() == 0; }

TEST(RecordFile, ALinkToARecordOfTheUsersOwnIsFollowedAndSavedThrough) {
  // A dotfiles or sync set-up: the record folder holds a link to the record elsewhere.
  const testing::TemporaryFolder folder, elsewhere;
  const fs::path target = elsewhere.Write("quorvex.record", TextOf(AnsweredRecord()));
  fs::create_symlink(target, folder.path() / RecordFileName(kKey));
  {
    RecordFile file = RecordFile::Open(folder.path().string(), Facts());
    EXPECT_TRUE(file.recording());
    EXPECT_EQ(file.notice(), "");
    EXPECT_EQ(file.kept(), AnsweredRecord());
    EXPECT_EQ(file.path(), fs::canonical(target).string());
    StudyRecord next = AnsweredRecord();
    next.rightCount = 2;
    EXPECT_EQ(file.Save(next), "");
  }
  EXPECT_TRUE(fs::is_symlink(folder.path() / RecordFileName(kKey))) << "the link stays a link";
  EXPECT_EQ(ParseStudyRecord(testing::ReadFileBytes(target)).record.rightCount, 2);
  EXPECT_EQ(ModeOf(target), 0600u);
}

struct LinkCase {
  const char* name;
  // Makes what the link points at, in `elsewhere`; returns the target.
  std::function<fs::path(const testing::TemporaryFolder& elsewhere)> target;
  const char* notice;
  bool needsRoot = false;
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

const LinkCase kLinks[] = {
    {"to nothing", [](const testing::TemporaryFolder& e) { return e.path() / "not-yet-synced"; },
     "Study record off: a link to nothing, left in place."},
    {"to a FIFO", [](const testing::TemporaryFolder& e) { return testing::MakeFifo(e.path() / "fifo"); },
     "Study record off: a link to a FIFO, left in place."},
    {"to a folder", [](const testing::TemporaryFolder& e) { return e.path(); },
     "Study record off: a link to a directory, left in place."},
    {"to a damaged record", [](const testing::TemporaryFolder& e) { return e.Write("r", "quorvex study record 2\n"); },
     "Study record off: a link to an unreadable record (damaged), left in place."},
    {"to another user's record",
     [](const testing::TemporaryFolder& e) {
       const fs::path target = e.Write("r", TextOf(AnsweredRecord()));
       EXPECT_EQ(chown(target.c_str(), 65534, 65534), 0);
       return target;
     },
     "Study record off: a link to a file of another user, left in place.", true},
};

class RecordLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(RecordLink, ToAnythingButARecordOfTheUsersOwnIsLeftInPlaceAndNothingRecorded) {
  const LinkCase& c = GetParam();
  if (c.needsRoot && !CanGiveAway()) GTEST_SKIP() << "only root can give a file to another user";
  const testing::TemporaryFolder folder, elsewhere;
  const fs::path target = c.target(elsewhere);
  const std::string before = fs::is_regular_file(target) ? testing::ReadFileBytes(target) : "";
  const fs::path link = folder.path() / RecordFileName(kKey);
  fs::create_symlink(target, link);
  RecordFile file = RecordFile::Open(folder.path().string(), Facts());
  EXPECT_FALSE(file.recording());
  EXPECT_EQ(file.notice(), c.notice);
  EXPECT_EQ(file.kept(), FreshStudyRecord(kKey, kQuestions));
  EXPECT_EQ(file.Save(AnsweredRecord()), "");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), target);
  if (fs::is_regular_file(target)) {
    EXPECT_EQ(testing::ReadFileBytes(target), before);
  }
  EXPECT_EQ(testing::NamesIn(folder.path()), (std::vector<std::string>{"00c0ffee00c0ffee.lock", "00c0ffee00c0ffee.record"}));
}

INSTANTIATE_TEST_SUITE_P(RecordFile, RecordLink, ::testing::ValuesIn(kLinks), testing::CaseName());

struct UnsafeFolderCase {
  const char* name;
  mode_t mode;
  bool givenAway;  // owned by user 65534
  const char* problem;
};

void PrintTo(const UnsafeFolderCase& c, std::ostream* out) { *out << c.name; }

const UnsafeFolderCase kUnsafeFolders[] = {
    {"group-writable", 0770, false, "writable by others"},
    {"world-writable", 0703, false, "writable by others"},
    {"world-writable with the sticky bit", 01777, false, "writable by others"},
    {"another user's", 0755, true, "owned by another user"},
    {"another user's, open to all", 0777, true, "owned by another user"},
};

class UnsafeRecordFolder : public ::testing::TestWithParam<UnsafeFolderCase> {};

// As OpenSSH does for its files: a folder others may write, or that is not the user's, is
// not recorded in, and nothing in it is read, since it need not be the user's.
TEST_P(UnsafeRecordFolder, IsRefusedWithANoticeAndNothingInItIsReadOrWritten) {
  const UnsafeFolderCase& c = GetParam();
  if (c.givenAway && !CanGiveAway()) GTEST_SKIP() << "only root can give a folder to another user";
  const testing::TemporaryFolder top;
  const fs::path folder = top.path() / "quorvex";
  fs::create_directory(folder);
  const fs::path record = folder / RecordFileName(kKey);
  std::ofstream(record, std::ios::binary) << TextOf(AnsweredRecord());
  if (c.givenAway) {
    ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(chmod(folder.c_str(), c.mode), 0);
  RecordFile file = RecordFile::Open(folder.string(), Facts());
  EXPECT_FALSE(file.recording());
  EXPECT_EQ(file.notice(), WithPathShown("Study record off, folder " + std::string(c.problem) + ": ", folder.string()));
  EXPECT_EQ(file.kept(), FreshStudyRecord(kKey, kQuestions)) << "read from a folder that may not be the user's";
  EXPECT_EQ(file.Save(FreshStudyRecord(kKey, kQuestions)), "");
  EXPECT_EQ(testing::ReadFileBytes(record), TextOf(AnsweredRecord()));
  EXPECT_EQ(testing::NamesIn(folder), std::vector<std::string>{"00c0ffee00c0ffee.record"});
  chmod(folder.c_str(), 0700);
}

INSTANTIATE_TEST_SUITE_P(RecordFile, UnsafeRecordFolder, ::testing::ValuesIn(kUnsafeFolders), testing::CaseName());

TEST(RecordFile, ARecordOfANewerVersionIsLeftAsItIsAndNothingRecorded) {
  // Written by a later Quorvex: an earlier one run between two of its sessions must not
  // strand it.
  const testing::TemporaryFolder folder;
  const std::string newer = "quorvex study record 3\nkey block-64 00c0ffee00c0ffee\nwhat a later version keeps\nend\n";
  const fs::path record = folder.Write(RecordFileName(kKey), newer);
  RecordFile file = RecordFile::Open(folder.path().string(), Facts());
  EXPECT_FALSE(file.recording());
  EXPECT_EQ(file.notice(), "Study record of a newer version, left as it is: this session is not recorded.");
  EXPECT_EQ(file.whyNotRecording(), "a newer version's");
  EXPECT_EQ(file.kept(), FreshStudyRecord(kKey, kQuestions));
  EXPECT_EQ(file.Save(AnsweredRecord()), "");
  EXPECT_EQ(testing::ReadFileBytes(record), newer);
  EXPECT_EQ(testing::NamesIn(folder.path()), (std::vector<std::string>{"00c0ffee00c0ffee.lock", "00c0ffee00c0ffee.record"}));
}

TEST(RecordFile, WithoutAFolderOrWhereItCannotBeMadeNothingIsRecorded) {
  RecordFile nowhere = RecordFile::Open(std::nullopt, Facts(kKey, kQuestions));
  EXPECT_FALSE(nowhere.recording());
  EXPECT_EQ(nowhere.notice(), "Study record off: no XDG_STATE_HOME, HOME or home folder is an absolute path.");
  EXPECT_EQ(nowhere.Save(AnsweredRecord()), "");

  const testing::TemporaryFolder top;
  const fs::path inTheWay = top.Write("state", "a file where the folder would go");
  const fs::path folder = inTheWay / "quorvex";
  RecordFile blocked = RecordFile::Open(folder.string(), Facts(kKey, kQuestions));
  EXPECT_FALSE(blocked.recording());
  EXPECT_EQ(blocked.notice(), WithPathShown("Study record off, cannot write (Not a directory): ", folder.string()));
  EXPECT_EQ(blocked.Save(AnsweredRecord()), "");
  EXPECT_EQ(testing::NamesIn(top.path()), std::vector<std::string>{"state"});
}

TEST(RecordFile, ClearsAwayTheNewFileOfASaveThatWasCutOff) {
  const testing::TemporaryFolder folder;
  const std::string unfinished = "." + RecordFileName(kKey) + ".Ab3dE9";
  folder.Write(unfinished, "quorvex study rec");
  folder.Write("." + RecordFileName(kKey + 1) + ".Ab3dE9", "another record's");
  folder.Write("." + RecordFileName(kKey) + ".notes", "not a save's");
  const RecordFile file = RecordFile::Open(folder.path().string(), Facts(kKey, kQuestions));
  EXPECT_EQ(testing::NamesIn(folder.path()),
            (std::vector<std::string>{".00c0ffee00c0ffee.record.notes", ".00c0ffee00c0ffef.record.Ab3dE9",
                                      "00c0ffee00c0ffee.lock", "00c0ffee00c0ffee.record"}));
}

TEST(RecordFile, ASaveThatCannotBeWrittenWholeLeavesTheRecordAsItWas) {
  const testing::TemporaryFolder folder;
  RecordFile file = RecordFile::Open(folder.path().string(), Facts(kKey, kQuestions));
  ASSERT_EQ(file.Save(AnsweredRecord()), "");
  const std::string before = testing::ReadFileBytes(folder.path() / RecordFileName(kKey));
  // A file size limit makes the write fail part way, as a full disk would.
  const std::string error = [&] {
    const testing::FileSizeLimit limit(50);
    return file.Save(FreshStudyRecord(kKey, kQuestions));
  }();
  EXPECT_EQ(error, "Study record not saved, cannot write: File too large");
  EXPECT_EQ(testing::ReadFileBytes(folder.path() / RecordFileName(kKey)), before);
  EXPECT_EQ(testing::NamesIn(folder.path()), (std::vector<std::string>{"00c0ffee00c0ffee.lock", "00c0ffee00c0ffee.record"}));
  EXPECT_EQ(file.Save(FreshStudyRecord(kKey, kQuestions)), "") << "the next save tries again";
}

TEST(RecordFile, AKillAtAnyMomentOfASaveLeavesTheOldRecordOrTheNewOneWhole) {
  // A child saves record after record as fast as it can, each counting one more right
  // answer; it is killed at a random moment, over and over. Each record left must read as
  // one of the child's saves, never fewer answers than the round before.
  const testing::TemporaryFolder folder;
  const fs::path record = folder.path() / RecordFileName(kKey);
  ASSERT_TRUE(RecordFile::Open(folder.path().string(), Facts(kKey, kQuestions)).recording());
  std::mt19937 random(7);  // fixed, so that a failure can be run again as it was
  int killedInASave = 0;
  std::uint16_t counted = 0;
  for (int round = 1; round <= 100; ++round) {
    // The child says when its first save is done, so that the kill falls in its loop of
    // saves however slowly the machine starts it.
    int saving[2];
    ASSERT_EQ(pipe(saving), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(saving[0]);
      RecordFile file = RecordFile::Open(folder.path().string(), Facts(kKey, kQuestions));
      StudyRecord next = file.kept();
      for (bool first = true;; first = false) {
        ++next.rightCount;
        if (!file.Save(next).empty()) _exit(1);
        if (first && write(saving[1], "s", 1) != 1) _exit(1);
      }
    }
    close(saving[1]);
    char said = 0;
    const bool started = read(saving[0], &said, 1) == 1;
    close(saving[0]);
    if (started) std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(started) << "round " << round << ": the child made no first save";
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the child gave up saving";
    for (const std::string& name : testing::NamesIn(folder.path())) killedInASave += name.starts_with(".");
    const StudyRecordReading reading = ParseStudyRecord(testing::ReadFileBytes(record));
    ASSERT_EQ(reading.status, StudyRecordReading::Status::Read) << "round " << round << ": " << reading.problem;
    EXPECT_GE(reading.record.rightCount, counted) << "round " << round;
    counted = reading.record.rightCount;
  }
  EXPECT_GT(killedInASave, 0) << "no kill came in the middle of a save";
}

}  // namespace
}  // namespace quorvex
