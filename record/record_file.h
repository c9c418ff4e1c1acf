#pragma once
// Where the study records live and how one is opened, kept and written: one file per
// question file in the record folder, named by its content key, locked while a session
// uses it, replaced whole at every save, and set aside (never deleted) when it cannot be
// read, when the session clears it, and when an edited question file's record carries
// its answers over to a new one.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/study_record.h"

namespace quorvex {

// The record folder by the XDG base directory rules: $XDG_STATE_HOME/quorvex when that is
// an absolute path, else $HOME/.local/state/quorvex when HOME is one, else nothing (a
// relative or empty value counts as unset). The caller passes the environment's values.
std::optional<std::string> StudyRecordFolder(std::string_view xdgStateHome, std::string_view home);

// "<key>.record", the record of the question file with `contentKey`; "<key>.lock", the
// file whose lock says a session is using it; "<key>.unreadable-<n>", the n-th record of
// that key set aside because it could not be read; "<key>.reset-<n>", the n-th set aside
// when a session cleared it; "<key>.old-<n>", the n-th set aside once its answers were
// carried over to the record of an edited question file.
std::string RecordFileName(std::uint64_t contentKey);
std::string LockFileName(std::uint64_t contentKey);
std::string SetAsideFileName(std::uint64_t contentKey, int n);
std::string ResetFileName(std::uint64_t contentKey, int n);
std::string OldFileName(std::uint64_t contentKey, int n);

// Gives the question file's FNV-1a content key (record/content_key.h), under which records
// were kept before the block hash; nothing when the file cannot be read.
using OldContentKey = std::function<std::optional<std::uint64_t>()>;
// Gives the letter that holds, at place `to` of the question file, the choice that
// `letter` held at place `from` of its earlier edition (bank/record_digest.h's
// MovedAnswerLetter at the answer key's letters of the two places); 0 when it cannot
// tell.
using AnswerMover = std::function<std::uint8_t(std::uint8_t letter, std::uint16_t from, std::uint16_t to)>;

// What the record needs to know of the question file it is for.
struct QuestionFileFacts {
  std::uint64_t contentKey = 0;       // its block-hash content key (ContentHash)
  std::uint16_t questionCount = 0;
  std::string path{};                 // its absolute path; empty when not known
  // Each question's digest (RecordDigest), in file order; empty: every question's is 0.
  std::vector<std::uint64_t> digests{};
  OldContentKey oldKey{};             // asked for only when an old record may be there
  AnswerMover moveAnswer{};           // none: a carried letter stays as it was
};

// The study record of one question file, open for one session.
class RecordFile {
 public:
  // Opens the record of the question file `file` describes in `folder` (nothing: no folder
  // could be found), making the folder (mode 0700) when it is missing. The session then
  // records, unless
  //  - the folder cannot be made or written (the record is still read, if it can be),
  //  - the folder is writable by others than its owner, or is not the user's own (nothing
  //    is read either: what is there may not be the user's),
  //  - another program holds the record's lock (the record is read as it stands),
  //  - the record is of a newer version, or a symbolic link to anything but a readable
  //    record of the user's own (it is left as it is),
  //  - a record that cannot be read cannot be set aside either;
  // notice() says so in one line. A symbolic link to a regular file of the user's is
  // followed: the record is read from and saved to its target. A record that cannot be
  // read (damaged, another file's, another question count) is renamed to the first free
  // SetAsideFileName, notice() names it, and the session begins a fresh record. The record
  // read is brought up to this file: its path and digests are the file's.
  //
  // With no record under the file's key:
  //  - when the folder holds a record keyed by FNV-1a for as many questions, `oldKey` is
  //    asked for the file's FNV-1a key, and a record under that key is carried over whole
  //    (read, locked as its own key's sessions lock it, written under the file's key, and
  //    removed only once that is written);
  //  - else, when the folder holds the record of an earlier edition of this file (the
  //    record of another key whose file path is this file's, or whose file is gone and
  //    with at least half of this file's questions), the answers of the questions whose
  //    digests both hold are carried to where those questions stand now (moved with their
  //    choices by `moveAnswer`), with the score, the exams and where the session stood; the
  //    earlier record is renamed to the first free OldFileName once the new one is
  //    written, and notice() says how many answers were carried and dropped.
  static RecordFile Open(const std::optional<std::string>& folder, const QuestionFileFacts& file);

  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  // Gives the lock back.
  ~RecordFile();

  // The record as it was read when opened (a fresh one when there was none to read), or
  // as this session last saved it.
  const StudyRecord& kept() const { return kept_; }
  // Whether Save writes at all.
  bool recording() const { return lockFd_ >= 0; }
  // One line for the user about the opening, or empty when all went as usual; at most
  // kNoticeWidth characters.
  const std::string& notice() const { return notice_; }
  // When not recording: why not, in a few words that fit the exam result's line ("in use
  // by another Quorvex", "its folder cannot be written").
  const std::string& whyNotRecording() const { return whyNot_; }
  // The file the record is read from and saved to (empty without a folder): the record's
  // path in the folder, or the target of the link that stands there.
  const std::string& path() const { return path_; }

  // Writes `record` in place of the one on disk, whole or not at all (a new file, fsync,
  // rename, fsync of the folder), mode 0600, and keeps it as kept(). Empty when written,
  // or when not recording; else one line saying why not (a record that is not valid is
  // not written either), the record on disk left as it was.
  std::string Save(const StudyRecord& record);
  // Why the last Save wrote nothing, in a few words ("cannot write: File too large");
  // empty when it wrote.
  const std::string& lastSaveFailure() const { return lastSaveFailure_; }

  // Keeps a copy of `record`, whole, under the first free ResetFileName in the folder,
  // before the session clears it: the name, or nothing with `error` saying why not. Not
  // recording, nothing is kept (and nothing need be: the record on disk stays as it is).
  std::optional<std::string> KeepBeforeReset(const StudyRecord& record, std::string& error);

 private:
  RecordFile() = default;
  // What reading a record found.
  enum class Found { Nothing, Kept, Unusable };
  // Reads the record at `path` (of the file with `contentKey` made by `hash`) into kept_;
  // a record that cannot be read is set aside when `mayChange` (its lock is held), else
  // only noted.
  Found ReadKept(const std::string& path, std::uint64_t contentKey, ContentKeyHash hash,
                 std::uint16_t questionCount, bool mayChange);
  // Reads the record of `file` in the folder, following a link to a file of the user's
  // own; with `mayChange`, one that cannot be read is set aside. Nothing when there is
  // none; Unusable when it cannot be used (notice_ and whyNot_ say why when it is left
  // in place).
  Found ReadOwnRecord(const QuestionFileFacts& file, bool mayChange);
  // Reads the record at path_ into kept_ or, when there is none, the one kept under the
  // file's old key or of its earlier edition, as it stands: for a session that records
  // nothing.
  void ReadWithoutChanging(const QuestionFileFacts& file);
  // The record of the question file kept under its FNV-1a key, when the folder holds one
  // for `questionCount` questions: its path, or empty.
  std::string OldRecordPath(std::uint16_t questionCount, const OldContentKey& oldKey,
                            std::uint64_t& key) const;
  // ReadKept of the record at `oldPath`, kept under the file's FNV-1a key `oldKey`; read,
  // it is kept_ under `contentKey`.
  Found ReadOldRecord(const std::string& oldPath, std::uint64_t oldKey, std::uint64_t contentKey,
                      std::uint16_t questionCount, bool mayChange);
  // Reads the record kept under the file's old key, with its lock held, into kept_ under
  // `contentKey`; the path to remove once it is saved under that key (empty: nothing
  // carried), its lock left in `oldLockFd`.
  std::string CarryOverOldRecord(const QuestionFileFacts& file, int& oldLockFd);
  // Carries the record of the file's earlier edition over into kept_, with its lock held;
  // the path to set aside once kept_ is saved (empty: nothing carried), its key in
  // `earlierKey`, its lock left in `earlierLockFd`.
  std::string CarryOverEarlierEdition(const QuestionFileFacts& file, std::uint64_t& earlierKey,
                                      int& earlierLockFd);
  // The record read is this file's: its path and digests become the file's.
  void BringUpTo(const QuestionFileFacts& file);
  // Gives up recording for this session, saying why: `notice` on the screen, `why` in a
  // few words for the exam's result.
  void StopRecording(std::string notice, std::string why);
  // Removes what an earlier session killed in the middle of a save left beside the record.
  void RemoveUnfinishedSaves() const;

  std::string folder_;
  std::string path_;
  int lockFd_ = -1;
  StudyRecord kept_;
  std::string notice_;
  std::string whyNot_;
  std::string lastSaveFailure_;
  // What the notice of carried answers says once the carried record is written.
  std::string carriedNotice_;
};

}  // namespace quorvex
