// The program's one top-level flow: start-up, the quiz session, shutdown, and the ends a
// run can come to on the way; and the full screen as its front end.
#include "app/run_program.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/plain_front_end.h"
#include "app/startup.h"
#include "bank/answer_key.h"
#include "bank/record_digest.h"
#include "base/program_exit.h"
#include "quiz/exam_review.h"
#include "quiz/run_quiz.h"
#include "quiz/score_line.h"
#include "quiz/standing_view.h"
#include "record/content_key.h"
#include "record/record_file.h"
#include "session/choose_session.h"
#include "session/session_core.h"
#include "session/session_record.h"
#include "windows/info_windows.h"

namespace quorvex {
namespace {

constexpr int kOutOfMemoryError = 203;

// A seed for a run without --seed: the clock's nanoseconds, whose low 32 bits differ
// from one start to the next.
std::uint32_t SeedFromClock() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

// The study record of the question file the session reads, by the content key its scan
// made, with the file's path and its questions' digests: a record kept under the file's
// FNV-1a key is carried over, its byte-by-byte pass minding Ctrl+C, Ctrl+Z, a resize and
// the ending signals as the scan does; the record of an earlier edition of the file gives
// the answers of the questions that did not change, each letter moved with its choice.
RecordFile OpenStudyRecord(FrontEnd& frontEnd, const std::optional<std::string>& recordFolder) {
  QuestionBank& bank = frontEnd.bank();
  const std::optional<std::uint64_t> key = bank.ContentKey();
  if (!key) throw std::logic_error("the question file was indexed without its content key");
  QuestionFileFacts facts;
  facts.contentKey = *key;
  facts.questionCount = bank.QuestionCount;
  facts.path = frontEnd.questionFilePath();
  facts.digests = RecordDigests(bank);
  facts.oldKey = [&bank, &frontEnd] {
    return Fnv1aKeyOfFile(bank.QuestionFileDescriptor(), [&frontEnd] { frontEnd.CheckSignals(); });
  };
  facts.moveAnswer = [](std::uint8_t letter, std::uint16_t from, std::uint16_t to) -> std::uint8_t {
    if (from < 1 || from > kMaxQuestions || to < 1 || to > kMaxQuestions) return 0;
    return MovedAnswerLetter(letter, AnswerKey[from], AnswerKey[to]);
  };
  return RecordFile::Open(recordFolder, facts);
}

// The session in the core, up to its end. A session that ends other than by itself (a
// terminating signal, Ctrl+C, a run-time error) saves its study record once more on its
// way out.
void RunCore(FrontEnd& frontEnd, SessionCore& core) {
  try {
    frontEnd.Run(core);
  } catch (const ProgramExit&) {
    core.SaveQuietly(frontEnd.NowMs());
    throw;
  } catch (const RuntimeError&) {
    core.SaveQuietly(frontEnd.NowMs());
    throw;
  }
}

// A handed-in exam: added to the study record, when there is one, then its result, which
// lists the last exams the record keeps and says when it could not keep this one, and its
// review; the session's history takes the exam's answers, so that the readiness and the
// review's progress count them.
void ReviewHandedIn(FrontEnd& frontEnd, const ExamResult& result, RecordFile* record) {
  if (record == nullptr) return frontEnd.ReviewExam(result, nullptr);
  const KeptExamRecord kept = KeepExamInRecord(*record, result);
  frontEnd.session().history = kept.withExam.history;
  frontEnd.ReviewExam(result, &kept);
}

// The session the options choose (ChooseSession), up to what the run shows last. With
// --resume, --missed or --study the study record of the question file is kept: the
// practice starts from it and saves it as it goes, a handed-in exam is added to it.
void RunSession(FrontEnd& frontEnd, const Options& options, const std::optional<std::string>& recordFolder) {
  const std::uint32_t seed = options.seed ? *options.seed : SeedFromClock();
  std::optional<RecordFile> record;
  if (options.Recorded()) {
    record.emplace(OpenStudyRecord(frontEnd, recordFolder));
  }
  RecordFile* recordFile = record ? &*record : nullptr;
  const std::uint16_t questionCount = frontEnd.bank().QuestionCount;
  const ChosenSession chosen =
      ChooseSession(SessionChoice{.exam = options.exam, .shuffle = options.shuffle, .missed = options.missed,
                                  .study = options.study, .seed = seed},
                    questionCount, record ? &record->kept() : nullptr);
  SessionCore core(*chosen.mode, frontEnd.session(), questionCount, recordFile, &frontEnd.notes());
  RunCore(frontEnd, core);
  if (chosen.exam != nullptr) ReviewHandedIn(frontEnd, *chosen.exam->Result(), recordFile);
  frontEnd.Close();
}

// The full screen: the PC's main screen, its windows and its key loop.
class FullScreenFrontEnd final : public FrontEnd {
 public:
  explicit FullScreenFrontEnd(TextScreen& screen) : program_(screen) {}

  void StartUp(const ParsedCommandLine& commandLine, const QuestionLookupInputs& places) override {
    quorvex::StartUp(program_, commandLine, places);
  }
  QuestionBank& bank() override { return program_.bank; }
  Session& session() override { return program_.session; }
  const SessionNotes& notes() override { return program_.notes; }
  const std::string& questionFilePath() override { return program_.questionFilePath; }
  std::int64_t NowMs() override { return program_.screen.NowMs(); }
  void CheckSignals() override { program_.screen.CheckSignals(); }
  // The key loop, after the About window of start-up and the window that offers back an
  // exam an earlier session left.
  void Run(SessionCore& core) override {
    BeginSession(program_, core);
    ShowAbout(program_.screen, program_.aboutSource);
    TakeUpOrDecline(program_, core);
    RunQuiz(program_, core);
  }
  // With a record, the exams it keeps, the readiness now (this exam's answers counted)
  // and, when it could not keep this one, why.
  void ReviewExam(const ExamResult& result, const KeptExamRecord* kept) override {
    if (kept == nullptr) return quorvex::ReviewExam(program_, result);
    quorvex::ReviewExam(program_, result, LastExamsOf(kept->record),
                        ReadinessFiguresOf(ReadinessTextOf(kept->withExam.history, SystemSeconds())),
                        kept->kept ? std::string() : kept->why);
  }
  // The About window once more.
  void Close() override { ShowAbout(program_.screen, program_.aboutSource); }
  // The question file closed and the display reset: the mode in force selected again,
  // which blanks it.
  void ShutDown() override {
    program_.bank.CloseQuestionFile();
    program_.screen.SetVideoMode(program_.screen.CurrentVideoMode());
  }
  // At the cursor.
  void ReportRuntimeError(const RuntimeError& error) override {
    try {
      program_.screen.ConsoleWrite("Runtime error " + std::to_string(error.code) + " at " + error.location + ".");
      program_.screen.ConsoleNewLine();
    } catch (const ProgramExit&) {
    }
  }
 private:
  Program program_;
};

}  // namespace

std::optional<std::string> StudyRecordFolderOfEnvironment() {
  const char* xdgStateHome = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  // An empty or relative HOME counts as unset, as an empty or relative XDG_STATE_HOME
  // does: the home folder is then the password database's.
  if (home == nullptr || *home != '/') {
    const passwd* user = getpwuid(geteuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  return StudyRecordFolder(xdgStateHome != nullptr ? xdgStateHome : "", home != nullptr ? home : "");
}

int RunProgramIn(FrontEnd& frontEnd, const ParsedCommandLine& commandLine, const QuestionLookupInputs& places,
                 const std::optional<std::string>& recordFolder) {
  int code = 0;
  try {
    frontEnd.StartUp(commandLine, places);
    RunSession(frontEnd, commandLine.options, recordFolder);
    frontEnd.ShutDown();
  } catch (const ProgramExit& exit) {
    code = exit.code;
  } catch (const RuntimeError& error) {
    frontEnd.ReportRuntimeError(error);
    code = error.code;
  } catch (const std::bad_alloc&) {
    frontEnd.ReportRuntimeError(RuntimeError{kOutOfMemoryError, "memory allocation"});
    code = kOutOfMemoryError;
  }
  return code;
}

int RunProgram(TextScreen& screen, const ParsedCommandLine& commandLine, const QuestionLookupInputs& places,
               const std::optional<std::string>& recordFolder) {
  int code = 0;
  {
    FullScreenFrontEnd frontEnd(screen);
    code = RunProgramIn(frontEnd, commandLine, places, recordFolder);
  }
  screen.Flush();
  return code;
}

int RunPlainProgram(LineDevice& lines, const ParsedCommandLine& commandLine, const QuestionLookupInputs& places,
                    const std::optional<std::string>& recordFolder) {
  PlainFrontEnd frontEnd(lines);
  return RunProgramIn(frontEnd, commandLine, places, recordFolder);
}

}  // namespace quorvex
