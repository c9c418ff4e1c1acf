// The study record's file handling, in a temporary folder of its own for each input: the
// record folder (its mode), what stands where the record goes (the input's bytes, a
// record of this file or of an earlier edition, a link to a record elsewhere or to
// nothing, a FIFO, records set aside before, a save a kill cut off), a lock another
// session holds; then the record opened, saved, kept aside before a reset, and opened
// again. Whatever happens, the record keeps its promises:
//  - nothing is lost: every file there before is still there afterwards with the same
//    bytes, under its name or set aside under another, but for the record of this file
//    that was read (its contents carried on) and what a cut-off save left;
//  - a notice is one line that fits its row;
//  - a session that records writes what it keeps, and reads back as it; one that does not
//    record changes nothing at all;
//  - a copy kept aside before a reset holds the record given it.
//
// Input: a byte of settings (the question count, the folder's mode, the lock held), then
// operations, each a byte and its arguments.
// libFuzzer options: -max_len=512

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_format.h"
#include "fuzz/fuzz_support.h"
#include "record/record_file.h"
#include "record/study_record.h"

namespace {

namespace fs = std::filesystem;
using quorvex::RecordFile;
using quorvex::StudyRecord;

using quorvex::fuzzing::InputReader;
using quorvex::fuzzing::Require;

// The input's bytes of a length it gives, as a file's contents.
std::string Bytes(InputReader& in, std::size_t most) { return std::string(in.Text(most)); }

// The regular files under `folder` (links not followed) and their bytes, by path.
std::map<std::string, std::string> FilesUnder(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (auto entry = fs::recursive_directory_iterator(folder, error); !error && entry != fs::recursive_directory_iterator();
       entry.increment(error)) {
    if (!entry->is_symlink() && entry->is_regular_file()) {
      const int fd = open(entry->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
      if (fd < 0) continue;
      std::string bytes;
      char buffer[4096];
      for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, std::size_t(got));
      close(fd);
      files[entry->path().string()] = bytes;
    }
  }
  return files;
}

bool WriteFile(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) return false;
  const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  close(fd);
  return written;
}

constexpr std::uint64_t kKey = 0x0123456789abcdefULL;
constexpr std::uint64_t kEarlierKey = 0x00000000000ed1edULL;

// A valid record of `count` questions with `key` at `path`, its digests and answers from
// the input.
StudyRecord RecordFrom(InputReader& in, std::uint64_t key, std::uint16_t count, const std::string& path) {
  StudyRecord record = quorvex::FreshStudyRecord(key, count);
  record.questionFile = path;
  for (std::uint16_t k = 0; k < count; ++k) {
    const std::uint8_t byte = in.Byte();
    record.digests[k] = byte % 8;  // few digests, so that earlier editions share some
    record.answers[k] = byte / 8 % 5 == 0 ? 0 : static_cast<std::uint8_t>('A' + byte / 8 % 5 - 1);
  }
  record.currentQuestion = static_cast<std::uint16_t>(1 + in.Byte() % count);
  record.rightCount = in.Byte();
  record.wrongCount = in.Byte();
  if (in.Byte() % 4 == 0) record.exams.push_back({1777636800, in.Byte(), 24, 12, 18, 600});
  return record;
}

// Whether `bytes` are a record RecordFile reads as its own: of `key`, for `count`
// questions. Such a record's contents go on in what it keeps, not in its bytes.
bool IsOwnRecord(std::string_view bytes, std::uint16_t count) {
  const quorvex::StudyRecordReading reading = quorvex::ParseStudyRecord(bytes);
  return reading.status == quorvex::StudyRecordReading::Status::Read && reading.record.contentKey == kKey &&
         reading.record.keyHash == quorvex::ContentKeyHash::Block64 && reading.record.questionCount == count;
}

// Every file before is still there with its bytes, under some name, but for those that
// may go: the record of this file that was read, a cut-off save, and the record of an
// earlier edition that was carried over (its bytes kept under an "old" name).
void RequireNothingLost(const std::map<std::string, std::string>& before,
                        const std::map<std::string, std::string>& after, std::uint16_t count) {
  std::multiset<std::string> now;
  for (const auto& [path, bytes] : after) now.insert(bytes);
  for (const auto& [path, bytes] : before) {
    const std::string name = fs::path(path).filename().string();
    if (name.starts_with("." + quorvex::RecordFileName(kKey) + ".")) continue;  // a save cut off
    if (IsOwnRecord(bytes, count)) continue;
    const auto found = now.find(bytes);
    Require(found != now.end());
    now.erase(found);
  }
}

void RequireFits(const std::string& notice) {
  Require(notice.size() <= quorvex::kNoticeWidth && notice.find('\n') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  InputReader in(data, size);
  const quorvex::fuzzing::ScratchFolder scratch("record");
  const std::string folder = scratch.path + "/quorvex";
  const std::string elsewhere = scratch.path + "/dotfiles";
  const std::string questions = scratch.path + "/1A.TXT";
  fs::create_directory(folder);
  fs::create_directory(elsewhere);
  WriteFile(questions, "the question file");
  const std::uint8_t settings = in.Byte();
  const auto count = static_cast<std::uint16_t>(1 + settings % 6);
  const std::string record = folder + "/" + quorvex::RecordFileName(kKey);

  // What stands in the folder first.
  for (int n = 0; n < 6 && !in.AtEnd(); ++n) {
    std::error_code ignored;
    switch (in.Byte() % 9) {
      case 0: WriteFile(record, Bytes(in, 200)); break;
      case 1: WriteFile(record, quorvex::FormatStudyRecord(RecordFrom(in, kKey, count, questions))); break;
      case 2: {  // an earlier edition: at this file's path, or at a path that is gone
        const std::string path = in.Byte() % 2 == 0 ? questions : scratch.path + "/moved-away.TXT";
        const auto earlierCount = static_cast<std::uint16_t>(1 + in.Byte() % 6);
        WriteFile(folder + "/" + quorvex::RecordFileName(kEarlierKey),
                  quorvex::FormatStudyRecord(RecordFrom(in, kEarlierKey, earlierCount, path)));
        break;
      }
      case 3: {  // a link to a record elsewhere, or to nothing
        const std::string target = elsewhere + "/record";
        if (in.Byte() % 2 == 0) WriteFile(target, quorvex::FormatStudyRecord(RecordFrom(in, kKey, count, questions)));
        fs::remove(record, ignored);
        fs::create_symlink(target, record, ignored);
        break;
      }
      case 4: fs::remove(record, ignored); mkfifo(record.c_str(), 0600); break;
      case 5: WriteFile(folder + "/" + quorvex::SetAsideFileName(kKey, 1 + in.Byte() % 3), Bytes(in, 20)); break;
      case 6: WriteFile(folder + "/" + quorvex::ResetFileName(kKey, 1), Bytes(in, 20)); break;
      case 7: WriteFile(folder + "/." + quorvex::RecordFileName(kKey) + ".Ab3dE9", Bytes(in, 20)); break;
      default: WriteFile(folder + "/" + quorvex::OldFileName(kEarlierKey, 1), Bytes(in, 20)); break;
    }
  }
  // The folder's mode: the user's alone, or open to others to write.
  const mode_t modes[] = {0700, 0700, 0770, 0703};
  chmod(folder.c_str(), modes[settings / 6 % 4]);
  // Another session holding the lock.
  int held = -1;
  if (settings / 24 % 4 == 0) {
    held = open((folder + "/" + quorvex::LockFileName(kKey)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (held >= 0) flock(held, LOCK_EX | LOCK_NB);
  }

  quorvex::QuestionFileFacts facts;
  facts.contentKey = kKey;
  facts.questionCount = count;
  facts.path = questions;
  for (std::uint16_t k = 0; k < count; ++k) facts.digests.push_back(in.Byte() % 8);
  facts.moveAnswer = [](std::uint8_t letter, std::uint16_t, std::uint16_t to) -> std::uint8_t {
    return to % 3 == 0 ? 0 : letter;  // some letters cannot be told
  };

  const auto before = FilesUnder(scratch.path);
  {
    RecordFile file = RecordFile::Open(folder, facts);
    RequireFits(file.notice());
    Require(quorvex::StudyRecordFault(file.kept()).empty());
    auto after = FilesUnder(scratch.path);
    RequireNothingLost(before, after, count);
    if (file.recording()) {
      const auto written = after.find(file.path());
      Require(written != after.end() && quorvex::ParseStudyRecord(written->second).record == file.kept());
    }
    // Saves and a copy kept before a reset, as a session makes them.
    for (int n = 0; n < 4 && !in.AtEnd(); ++n) {
      const auto current = FilesUnder(scratch.path);
      StudyRecord next = file.kept();
      if (in.Byte() % 2 == 0) {
        next.rightCount = static_cast<std::uint16_t>(next.rightCount + in.Byte() % 3);
        next.currentQuestion = static_cast<std::uint16_t>(1 + in.Byte() % count);
        const std::string error = file.Save(next);
        RequireFits(error);
        if (!file.recording()) {
          Require(error.empty() && FilesUnder(scratch.path) == current);
        } else if (error.empty()) {
          Require(file.kept() == next && quorvex::ParseStudyRecord(FilesUnder(scratch.path)[file.path()]).record == next);
        }
      } else {
        std::string error;
        const std::optional<std::string> kept = file.KeepBeforeReset(next, error);
        if (!file.recording()) Require(!kept && error.empty() && FilesUnder(scratch.path) == current);
        if (kept) Require(FilesUnder(scratch.path)[folder + "/" + *kept] == quorvex::FormatStudyRecord(next));
      }
    }
  }
  if (held >= 0) close(held);
  // Opened again, the record is read as the last session left it.
  chmod(folder.c_str(), 0700);
  const auto last = FilesUnder(scratch.path);
  const RecordFile again = RecordFile::Open(folder, facts);
  RequireFits(again.notice());
  RequireNothingLost(last, FilesUnder(scratch.path), count);
  return 0;
}
