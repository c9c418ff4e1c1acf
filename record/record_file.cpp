// The record folder, the lock, the reading and setting aside of a record, the carrying
// over of an earlier one, and the saves.
#include "record/record_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>
#include <utility>

#include "base/file_io.h"
#include "base/file_replacement.h"
#include "base/text_format.h"
#include "base/xdg_folders.h"

namespace quorvex {
namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kRecordMode = 0600;
// How many records of one key may be set aside under one kind of name before the next
// cannot be.
constexpr int kMaxSetAside = 999;
constexpr std::string_view kRecordSuffix = ".record";
constexpr std::string_view kOwnedByAnother = "owned by another user";
constexpr std::string_view kInUse = "Study record in use by another Quorvex: this session is not recorded.";
constexpr std::string_view kNewerVersion =
    "Study record of a newer version, left as it is: this session is not recorded.";

// --- notices ----------------------------------------------------------------------------

std::string Reason(int error) { return std::strerror(error); }

std::string CannotWriteNotice(int error, const std::string& folder) {
  return FittedNotice("Study record off, cannot write (" + Reason(error) + "): ", folder, {}, NoticeCut::Start);
}

// --- the folder -------------------------------------------------------------------------

// Makes `folder` and every missing folder above it, each with mode 0700; 0 when it is a
// folder now, else the system's error.
int MakeFolder(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), kFolderMode) != 0 && errno != EEXIST) return errno;
    if (slash == std::string::npos) break;
  }
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0) return errno;
  return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

// Why the folder may not hold this user's record, as OpenSSH refuses such folders for its
// files: "owned by another user" or "writable by others"; empty when it may.
std::string UnsafeFolder(const std::string& folder) {
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0) return {};  // MakeFolder has just found it
  if (status.st_uid != geteuid()) return std::string(kOwnedByAnother);
  if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "writable by others";
  return {};
}

// Reads a record's bytes, at most one past the largest record: enough to tell that a file
// is larger than a record can be.
bool ReadRecordBytes(int fd, std::string& bytes) { return ReadUpTo(fd, kMaxStudyRecordBytes + 1, bytes); }

// Why a record read from disk cannot be used, in a few words; empty when it can.
std::string UnusableBecause(const StudyRecordReading& reading, std::uint64_t contentKey,
                            ContentKeyHash hash, std::uint16_t questionCount) {
  switch (reading.status) {
    case StudyRecordReading::Status::NotARecord: return "not a record";
    case StudyRecordReading::Status::NewerVersion: return "of a newer version";
    case StudyRecordReading::Status::Damaged: return "damaged";
    case StudyRecordReading::Status::Read: break;
  }
  if (reading.record.contentKey != contentKey || reading.record.keyHash != hash) return "of another file";
  if (reading.record.questionCount != questionCount) {
    return "for " + std::to_string(reading.record.questionCount) + " questions";
  }
  return {};
}

// Locks the record of `contentKey` in `folder` for this session: the lock's descriptor,
// or -1 with `notice` and `why` saying why not (another session holds it, or it cannot be
// made).
int LockRecord(const std::string& folder, std::uint64_t contentKey, std::string& notice, std::string& why) {
  const std::string lockPath = folder + "/" + LockFileName(contentKey);
  const int lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kRecordMode);
  if (lockFd < 0) {
    const int error = errno;
    notice = CannotWriteNotice(error, folder);
    why = "its folder cannot be written";
    return -1;
  }
  if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(lockFd);
    if (error == EWOULDBLOCK) {
      notice = kInUse;
      why = "in use by another Quorvex";
    } else {
      notice = FittedNotice("Study record off, cannot lock (" + Reason(error) + "): ", lockPath, {}, NoticeCut::Start);
      why = "it cannot be locked";
    }
    return -1;
  }
  return lockFd;
}

// The key a record's file name gives it: "<16 hexadecimal digits>.record".
std::optional<std::uint64_t> KeyOfRecordName(std::string_view name) {
  if (name.size() != 16 + kRecordSuffix.size() || !name.ends_with(kRecordSuffix)) return std::nullopt;
  return ReadHex64(name.substr(0, 16));
}

// The bytes of the regular file `name` in the open folder `folderFd` (or at `name` itself,
// an absolute path), never following a link nor waiting on a FIFO; nothing when it is not
// one or cannot be read.
std::optional<std::string> ReadRegularFileIn(int folderFd, const char* name) {
  const int fd = openat(folderFd, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  std::string bytes;
  const bool read = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ReadRecordBytes(fd, bytes);
  close(fd);
  if (!read) return std::nullopt;
  return bytes;
}

// Whether `folder` holds a record keyed by FNV-1a (its key line says so and names the
// key in its file name) of a file with `questionCount` questions. Reads the first lines
// of each record there and nothing more.
bool HoldsOldRecordFor(const std::string& folder, std::uint16_t questionCount) {
  DIR* entries = opendir(folder.c_str());
  if (entries == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(entries)) {
    const std::string_view name = entry->d_name;
    if (!KeyOfRecordName(name)) continue;
    // Of version 1, the only one that named records by FNV-1a (version 2 adds its file
    // line after the key line).
    const std::string keyAndCount = "\nkey fnv1a-64 " + std::string(name.substr(0, 16)) + "\nquestions " +
                                    std::to_string(questionCount) + "\n";
    const int fd = openat(dirfd(entries), entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
      const std::string beginning = "quorvex study record 1" + keyAndCount;
      std::string bytes(beginning.size(), '\0');
      found = PreadRetrying(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()) &&
              bytes == beginning;
    }
    close(fd);
    if (found) break;
  }
  closedir(entries);
  return found;
}

// What a symbolic link at the record's place leads to: its target when that is a regular
// file of the user's own; else (empty target) what it is, as the notice names it.
struct LinkTarget {
  std::string path;
  std::string what;
};

LinkTarget ResolveLink(const std::string& link) {
  char resolved[PATH_MAX];
  if (realpath(link.c_str(), resolved) == nullptr) return {{}, "nothing"};
  struct stat status {};
  if (stat(resolved, &status) != 0) return {{}, "nothing"};
  if (!S_ISREG(status.st_mode)) return {{}, std::string(DescribeFileKind(KindOfMode(status.st_mode)))};
  if (status.st_uid != geteuid()) return {{}, "a file of another user"};
  return {resolved, {}};
}

// The notice for a record that is a link left as it is: "Study record off: a link to
// nothing, left in place."
std::string LinkNotice(std::string_view what) {
  return FittedNotice("Study record off: a link to ", what, ", left in place.");
}

// --- the carrying over of an earlier edition's record ---------------------------------

// The record of an earlier edition of the question file, found in the folder.
struct EarlierEdition {
  std::uint64_t key = 0;
  std::string path;
  std::size_t matched = 0;  // this file's questions whose digests it holds
  bool samePlace = false;   // its question file's path is this file's
};

// How many of `digests` the record holds digests of, each digest it holds counted once.
std::size_t MatchedQuestions(const StudyRecord& record, const std::vector<std::uint64_t>& digests) {
  std::unordered_map<std::uint64_t, std::size_t> held;
  for (const std::uint64_t digest : record.digests) ++held[digest];
  std::size_t matched = 0;
  for (const std::uint64_t digest : digests) {
    const auto found = held.find(digest);
    if (found != held.end() && found->second > 0) {
      --found->second;
      ++matched;
    }
  }
  return matched;
}

// A record of version 2 and of another key in the folder, under its own key's name, that
// is an earlier edition of `file`'s: its question file stood at this file's path, or
// stood elsewhere and is gone (the file was moved, and edited) and the record holds at
// least half of this file's questions. Nothing when `bytes` is not such a record.
std::optional<EarlierEdition> AsEarlierEdition(std::uint64_t key, std::string_view bytes, const QuestionFileFacts& file,
                                               StudyRecord* record = nullptr) {
  StudyRecordReading reading = ParseStudyRecord(bytes);
  if (reading.status != StudyRecordReading::Status::Read || reading.version < 2 ||
      reading.record.keyHash != ContentKeyHash::Block64 || reading.record.contentKey != key ||
      reading.record.questionFile.empty()) {
    return std::nullopt;
  }
  EarlierEdition edition;
  edition.key = key;
  edition.samePlace = reading.record.questionFile == file.path;
  if (!edition.samePlace) {
    struct stat status {};
    if (lstat(reading.record.questionFile.c_str(), &status) == 0 || (errno != ENOENT && errno != ENOTDIR)) {
      return std::nullopt;  // its file is still there: the record is that file's, not this one's
    }
  }
  edition.matched = MatchedQuestions(reading.record, file.digests);
  if (edition.matched == 0 || (!edition.samePlace && 2 * edition.matched < file.questionCount)) return std::nullopt;
  if (record != nullptr) *record = std::move(reading.record);
  return edition;
}

// The folder's best earlier edition of `file`: one at this file's path first, then the
// one holding most of its questions, then the first by name.
std::optional<EarlierEdition> FindEarlierEdition(const std::string& folder, const QuestionFileFacts& file) {
  if (file.digests.size() != file.questionCount || file.path.empty()) return std::nullopt;
  DIR* entries = opendir(folder.c_str());
  if (entries == nullptr) return std::nullopt;
  std::map<std::string, EarlierEdition> found;  // by name, so that the choice is the same each time
  while (const dirent* entry = readdir(entries)) {
    const std::optional<std::uint64_t> key = KeyOfRecordName(entry->d_name);
    if (!key || *key == file.contentKey) continue;
    const std::optional<std::string> bytes = ReadRegularFileIn(dirfd(entries), entry->d_name);
    if (!bytes) continue;
    if (auto edition = AsEarlierEdition(*key, *bytes, file)) {
      edition->path = folder + "/" + entry->d_name;
      found.emplace(entry->d_name, std::move(*edition));
    }
  }
  closedir(entries);
  std::optional<EarlierEdition> best;
  for (auto& [name, edition] : found) {
    if (!best || std::pair(edition.samePlace, edition.matched) > std::pair(best->samePlace, best->matched)) {
      best = edition;
    }
  }
  return best;
}

// `earlier` carried over to `file`: each answer of a question whose digest `file` holds
// goes to where that question stands now (its letter moved with its choice), with the
// question's answer history; the score,
// the exams and the question the session stood at (where it stands now, or the same
// number) come along; an unfinished exam, of questions that may have moved, does not.
StudyRecord CarriedOver(const StudyRecord& earlier, const QuestionFileFacts& file, std::size_t& carried,
                        std::size_t& dropped) {
  StudyRecord now = FreshStudyRecord(file.contentKey, file.questionCount);
  now.questionFile = file.path;
  now.digests = file.digests;
  std::unordered_map<std::uint64_t, std::vector<std::uint16_t>> placesOf;  // the earlier places, last first
  for (std::size_t p = earlier.questionCount; p >= 1; --p) {
    placesOf[earlier.digests[p - 1]].push_back(static_cast<std::uint16_t>(p));
  }
  std::vector<std::uint16_t> newPlace(std::size_t{earlier.questionCount} + 1, 0);
  std::vector<QuestionHistory> histories(file.questionCount);
  carried = 0;
  dropped = 0;
  for (std::uint16_t q = 1; q <= file.questionCount; ++q) {
    const auto places = placesOf.find(file.digests[q - 1]);
    if (places == placesOf.end() || places->second.empty()) continue;
    const std::uint16_t p = places->second.back();
    places->second.pop_back();
    newPlace[p] = q;
    histories[q - 1] = earlier.history.Question(p);  // right or wrong: nothing to move
    const std::uint8_t letter = earlier.answers[p - 1];
    if (letter == 0) continue;
    const std::uint8_t moved = file.moveAnswer ? file.moveAnswer(letter, p, q) : letter;
    if (moved == 0) {
      ++dropped;
      continue;
    }
    now.answers[q - 1] = moved;
    ++carried;
  }
  for (std::size_t p = 1; p <= earlier.questionCount; ++p) {
    if (newPlace[p] == 0 && earlier.answers[p - 1] != 0) ++dropped;
  }
  now.history = AnswerHistory(earlier.history.answersGiven(), std::move(histories));
  now.rightCount = earlier.rightCount;
  now.wrongCount = earlier.wrongCount;
  now.currentQuestion = newPlace[earlier.currentQuestion] != 0
                            ? newPlace[earlier.currentQuestion]
                            : std::min(earlier.currentQuestion, file.questionCount);
  now.exams = earlier.exams;
  return now;
}

// The earlier edition `chosen` read afresh and carried over to `file` (CarriedOver), when
// it still is one: it may have changed since the folder was looked through.
std::optional<StudyRecord> CarriedEarlierEdition(const EarlierEdition& chosen, const QuestionFileFacts& file,
                                                 std::size_t& carried, std::size_t& dropped) {
  const std::optional<std::string> bytes = ReadRegularFileIn(AT_FDCWD, chosen.path.c_str());
  StudyRecord earlier;
  if (!bytes || !AsEarlierEdition(chosen.key, *bytes, file, &earlier)) return std::nullopt;
  return CarriedOver(earlier, file, carried, dropped);
}

}  // namespace

std::optional<std::string> StudyRecordFolder(std::string_view xdgStateHome, std::string_view home) {
  const std::optional<std::string> state = xdg::UserFolder(xdgStateHome, home, xdg::kStateHomeUnderHome);
  if (!state) return std::nullopt;
  return xdg::JoinPath(*state, xdg::kProgramSubfolder);
}

std::string RecordFileName(std::uint64_t contentKey) { return ContentKeyText(contentKey) + std::string(kRecordSuffix); }

std::string LockFileName(std::uint64_t contentKey) { return ContentKeyText(contentKey) + ".lock"; }

std::string SetAsideFileName(std::uint64_t contentKey, int n) {
  return ContentKeyText(contentKey) + ".unreadable-" + std::to_string(n);
}

std::string ResetFileName(std::uint64_t contentKey, int n) {
  return ContentKeyText(contentKey) + ".reset-" + std::to_string(n);
}

std::string OldFileName(std::uint64_t contentKey, int n) {
  return ContentKeyText(contentKey) + ".old-" + std::to_string(n);
}

RecordFile RecordFile::Open(const std::optional<std::string>& folder, const QuestionFileFacts& file) {
  RecordFile opened;
  opened.kept_ = FreshStudyRecord(file.contentKey, file.questionCount);
  opened.BringUpTo(file);
  if (!folder) {
    opened.StopRecording("Study record off: no XDG_STATE_HOME, HOME or home folder is an absolute path.",
                         "no folder for it");
    return opened;
  }
  opened.folder_ = *folder;
  opened.path_ = *folder + "/" + RecordFileName(file.contentKey);
  if (const int error = MakeFolder(*folder); error != 0) {
    opened.StopRecording(CannotWriteNotice(error, *folder), "its folder cannot be written");
    opened.ReadWithoutChanging(file);
    return opened;
  }
  if (const std::string unsafe = UnsafeFolder(*folder); !unsafe.empty()) {
    opened.StopRecording(FittedNotice("Study record off, folder " + unsafe + ": ", *folder, {}, NoticeCut::Start),
                         unsafe == kOwnedByAnother ? "its folder is another user's" : "its folder is " + unsafe);
    return opened;
  }
  std::string notice, why;
  const int lockFd = LockRecord(*folder, file.contentKey, notice, why);
  if (lockFd < 0) {
    opened.StopRecording(notice, why);
    opened.ReadWithoutChanging(file);
    return opened;
  }
  opened.lockFd_ = lockFd;
  opened.RemoveUnfinishedSaves();
  int otherLockFd = -1;
  std::string carriedFrom, earlierEdition;
  std::uint64_t earlierKey = 0;
  if (opened.ReadOwnRecord(file, true) == Found::Nothing) {
    carriedFrom = opened.CarryOverOldRecord(file, otherLockFd);
    if (carriedFrom.empty() && otherLockFd < 0 && opened.recording()) {
      earlierEdition = opened.CarryOverEarlierEdition(file, earlierKey, otherLockFd);
    }
  }
  // One save at once, so that a folder that takes no file says so now, not at the first
  // answer; a record carried over is then under its new name, and the old one can go.
  if (opened.recording()) {
    const FormattedStudyRecord formatted = TryFormatStudyRecord(opened.kept_);
    Replacement written;
    if (formatted.fault.empty()) {
      written = ReplaceFileWhole(opened.path_, formatted.text, kRecordMode);
    } else {
      written.error = formatted.fault;  // more than a record holds: said, and nothing written
    }
    if (!written.error.empty()) {
      opened.StopRecording(FittedNotice("Study record off, " + written.error + ": ", *folder, {}, NoticeCut::Start),
                           written.error);
    } else if (!carriedFrom.empty() && unlink(carriedFrom.c_str()) == 0) {
      SyncFolder(*folder);
    } else if (!earlierEdition.empty()) {
      std::string setAside = RecordFileName(earlierKey);  // where it stays when it cannot be renamed
      for (int n = 1; n <= kMaxSetAside; ++n) {
        const int error = RenameWithoutReplacing(earlierEdition, *folder + "/" + OldFileName(earlierKey, n));
        if (error == EEXIST) continue;
        if (error == 0) {
          SyncFolder(*folder);
          setAside = OldFileName(earlierKey, n);
        }
        break;
      }
      opened.notice_ = opened.carriedNotice_ + setAside;
    }
  }
  if (otherLockFd >= 0) close(otherLockFd);
  return opened;
}

void RecordFile::BringUpTo(const QuestionFileFacts& file) {
  kept_.contentKey = file.contentKey;
  kept_.keyHash = ContentKeyHash::Block64;
  kept_.questionFile = file.path;
  if (file.digests.size() == file.questionCount) {
    kept_.digests = file.digests;
  } else {
    kept_.digests.assign(file.questionCount, 0);
  }
}

RecordFile::Found RecordFile::ReadOwnRecord(const QuestionFileFacts& file, bool mayChange) {
  struct stat status {};
  if (lstat(path_.c_str(), &status) != 0) {
    if (errno == ENOENT) return Found::Nothing;
  } else if (S_ISLNK(status.st_mode)) {
    // A link a user set up (a dotfiles folder, a synced one) is followed to a regular file
    // of their own, and otherwise left as it is.
    const LinkTarget target = ResolveLink(path_);
    if (target.path.empty()) {
      if (recording()) StopRecording(LinkNotice(target.what), "it is a link to " + target.what);
      return Found::Unusable;
    }
    path_ = target.path;
  }
  const Found found = ReadKept(path_, file.contentKey, ContentKeyHash::Block64, file.questionCount, mayChange);
  if (found == Found::Kept) BringUpTo(file);
  return found;
}

std::string RecordFile::OldRecordPath(std::uint16_t questionCount, const OldContentKey& oldKey,
                                      std::uint64_t& key) const {
  // The old key takes a byte-by-byte pass over the question file: only worth it when a
  // record keyed so, for as many questions, is there to be found.
  if (!oldKey || !HoldsOldRecordFor(folder_, questionCount)) return {};
  const std::optional<std::uint64_t> computed = oldKey();
  if (!computed) return {};
  key = *computed;
  std::string path = folder_ + "/" + RecordFileName(key);
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return {};
  return path;
}

std::string RecordFile::CarryOverOldRecord(const QuestionFileFacts& file, int& oldLockFd) {
  std::uint64_t key = 0;
  const std::string oldPath = OldRecordPath(file.questionCount, file.oldKey, key);
  if (oldPath.empty()) return {};
  // A session of an earlier Quorvex may be using it: it is read as it stands, and this
  // session records nothing, as when the record's own lock is held.
  std::string notice, why;
  oldLockFd = LockRecord(folder_, key, notice, why);
  if (oldLockFd < 0) {
    StopRecording(notice, why);
    ReadOldRecord(oldPath, key, file.contentKey, file.questionCount, false);
    BringUpTo(file);
    return {};
  }
  if (ReadOldRecord(oldPath, key, file.contentKey, file.questionCount, true) != Found::Kept) return {};
  BringUpTo(file);
  return oldPath;
}

RecordFile::Found RecordFile::ReadOldRecord(const std::string& oldPath, std::uint64_t oldKey, std::uint64_t contentKey,
                                            std::uint16_t questionCount, bool mayChange) {
  const Found found = ReadKept(oldPath, oldKey, ContentKeyHash::Fnv1a64, questionCount, mayChange);
  if (found == Found::Kept) {
    kept_.contentKey = contentKey;
    kept_.keyHash = ContentKeyHash::Block64;
  }
  return found;
}

std::string RecordFile::CarryOverEarlierEdition(const QuestionFileFacts& file, std::uint64_t& earlierKey,
                                                int& earlierLockFd) {
  const std::optional<EarlierEdition> chosen = FindEarlierEdition(folder_, file);
  if (!chosen) return {};
  // Read again with its lock held, so that what is carried is what is set aside after.
  std::string notice, why;
  earlierLockFd = LockRecord(folder_, chosen->key, notice, why);
  std::size_t carried = 0, dropped = 0;
  std::optional<StudyRecord> carriedOver = CarriedEarlierEdition(*chosen, file, carried, dropped);
  if (!carriedOver) return {};
  kept_ = std::move(*carriedOver);
  if (earlierLockFd < 0) {
    // A session on the earlier edition runs: what it holds is carried for this session
    // to see, and nothing is written until it is over.
    StopRecording(notice, why);
    return {};
  }
  earlierKey = chosen->key;
  carriedNotice_ = "Edited: " + std::to_string(carried) + (carried == 1 ? " answer" : " answers") + " carried, " +
                   std::to_string(dropped) + " dropped; old record ";
  return chosen->path;
}

void RecordFile::ReadWithoutChanging(const QuestionFileFacts& file) {
  if (ReadOwnRecord(file, false) != Found::Nothing) return;
  std::uint64_t key = 0;
  const std::string oldPath = OldRecordPath(file.questionCount, file.oldKey, key);
  if (!oldPath.empty()) {
    if (ReadOldRecord(oldPath, key, file.contentKey, file.questionCount, false) == Found::Kept) BringUpTo(file);
    return;
  }
  const std::optional<EarlierEdition> chosen = FindEarlierEdition(folder_, file);
  if (!chosen) return;
  std::size_t carried = 0, dropped = 0;
  if (std::optional<StudyRecord> carriedOver = CarriedEarlierEdition(*chosen, file, carried, dropped)) {
    kept_ = std::move(*carriedOver);
  }
}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : folder_(std::move(other.folder_)),
      path_(std::move(other.path_)),
      lockFd_(std::exchange(other.lockFd_, -1)),
      kept_(std::move(other.kept_)),
      notice_(std::move(other.notice_)),
      whyNot_(std::move(other.whyNot_)),
      lastSaveFailure_(std::move(other.lastSaveFailure_)),
      carriedNotice_(std::move(other.carriedNotice_)) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    if (lockFd_ >= 0) close(lockFd_);
    folder_ = std::move(other.folder_);
    path_ = std::move(other.path_);
    lockFd_ = std::exchange(other.lockFd_, -1);
    kept_ = std::move(other.kept_);
    notice_ = std::move(other.notice_);
    whyNot_ = std::move(other.whyNot_);
    lastSaveFailure_ = std::move(other.lastSaveFailure_);
    carriedNotice_ = std::move(other.carriedNotice_);
  }
  return *this;
}

RecordFile::~RecordFile() {
  if (lockFd_ >= 0) close(lockFd_);
}

std::string RecordFile::Save(const StudyRecord& record) {
  lastSaveFailure_.clear();
  if (!recording()) return {};
  const FormattedStudyRecord formatted = TryFormatStudyRecord(record);
  if (!formatted.fault.empty()) {
    lastSaveFailure_ = formatted.fault;
    return FittedNotice("Study record not saved: ", formatted.fault);
  }
  const Replacement written = ReplaceFileWhole(path_, formatted.text, kRecordMode);
  if (!written.error.empty()) {
    lastSaveFailure_ = written.error;
    return FittedNotice("Study record not saved, ", written.error);
  }
  kept_ = record;
  return {};
}

std::optional<std::string> RecordFile::KeepBeforeReset(const StudyRecord& record, std::string& error) {
  error.clear();
  if (!recording()) return std::nullopt;
  const FormattedStudyRecord formatted = TryFormatStudyRecord(record);
  if (!formatted.fault.empty()) {
    error = formatted.fault;
    return std::nullopt;
  }
  const std::string& bytes = formatted.text;
  for (int n = 1; n <= kMaxSetAside; ++n) {
    const std::string name = ResetFileName(record.contentKey, n);
    const Placement placed = PlaceNewFileWhole(folder_ + "/" + name, bytes, kRecordMode);
    if (placed.nameTaken) continue;
    if (!placed.error.empty()) {
      error = placed.error;
      return std::nullopt;
    }
    return name;
  }
  error = std::to_string(kMaxSetAside) + " are kept already";
  return std::nullopt;
}

RecordFile::Found RecordFile::ReadKept(const std::string& path, std::uint64_t contentKey, ContentKeyHash hash,
                                       std::uint16_t questionCount, bool mayChange) {
  // O_NONBLOCK: a FIFO planted under the record's name must not hang the start.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0 && errno == ENOENT) return Found::Nothing;  // no record yet
  std::string unusable;
  bool newer = false;
  if (fd < 0) {
    unusable = Reason(errno);
  } else {
    struct stat status {};
    std::string bytes;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
      unusable = "not a file";
    } else if (!ReadRecordBytes(fd, bytes)) {
      unusable = Reason(errno);
    } else {
      StudyRecordReading reading = ParseStudyRecord(bytes);
      newer = reading.status == StudyRecordReading::Status::NewerVersion;
      unusable = UnusableBecause(reading, contentKey, hash, questionCount);
      if (unusable.empty()) kept_ = std::move(reading.record);
    }
    close(fd);
  }
  if (unusable.empty()) return Found::Kept;
  // A newer program's record stays for it, and this session, which could not keep what
  // it holds, records nothing.
  if (newer) {
    if (recording()) StopRecording(std::string(kNewerVersion), "a newer version's");
    return Found::Unusable;
  }
  if (!mayChange) return Found::Unusable;
  // A link's target is the user's own file elsewhere: it is left where it is.
  if (path != folder_ + "/" + RecordFileName(contentKey)) {
    StopRecording(LinkNotice("an unreadable record (" + unusable + ")"), "it is a link to an unreadable record");
    return Found::Unusable;
  }
  for (int n = 1; n <= kMaxSetAside; ++n) {
    const std::string name = SetAsideFileName(contentKey, n);
    const int error = RenameWithoutReplacing(path, folder_ + "/" + name);
    if (error == EEXIST) continue;
    if (error == 0) {
      SyncFolder(folder_);
      notice_ = FittedNotice("Study record set aside (", unusable, "): " + name);
    } else {
      StopRecording(FittedNotice("Study record off: unreadable (" + unusable + "), cannot set aside (", Reason(error), ")"),
                    "it is unreadable and cannot be set aside");
    }
    return Found::Unusable;
  }
  StopRecording(FittedNotice("Study record off: unreadable (", unusable, "), " + std::to_string(kMaxSetAside) + " set aside"),
                "it is unreadable and cannot be set aside");
  return Found::Unusable;
}

void RecordFile::StopRecording(std::string notice, std::string why) {
  if (lockFd_ >= 0) close(lockFd_);
  lockFd_ = -1;
  notice_ = std::move(notice);
  whyNot_ = std::move(why);
}

void RecordFile::RemoveUnfinishedSaves() const {
  // A save writes ".<record name>.XXXXXX" and renames it; a session killed in between
  // leaves that file. The lock is held, so no save of this record is under way.
  const std::string prefix = "." + RecordFileName(kept_.contentKey) + ".";
  DIR* entries = opendir(folder_.c_str());
  if (entries == nullptr) return;
  while (const dirent* entry = readdir(entries)) {
    const std::string_view name = entry->d_name;
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix)) {
      unlinkat(dirfd(entries), entry->d_name, 0);
    }
  }
  closedir(entries);
}

}  // namespace quorvex
