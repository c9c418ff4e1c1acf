// The program's one top-level flow: start-up, the quiz session, shutdown, and the ends a
// run can come to on the way.
#include "app/run_program.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "base/program_exit.h"
#include "quiz/exam.h"
#include "quiz/missed_practice.h"
#include "quiz/practice_modes.h"
#include "quiz/recorded_exam.h"
#include "quiz/recorded_mode.h"
#include "quiz/run_quiz.h"
#include "quiz/seeded_draw.h"
#include "record/content_key.h"
#include "record/record_file.h"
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

// The key loop in `mode`, after the About window of start-up; returns when the mode ends
// the session.
void RunMode(Program& program, QuizMode& mode) {
  mode.Begin(program);
  ShowAbout(program.screen, program.aboutSource);
  RunQuiz(program, mode);
}

// The content key of the question file the session reads, from its open descriptor; a
// read that fails is a run-time error.
std::uint64_t QuestionFileKey(const Program& program) {
  const std::optional<std::uint64_t> key = ContentKeyOfFile(program.bank.QuestionFileDescriptor());
  if (!key) throw RuntimeError{errno, "reading the question file"};
  return *key;
}

// Where `order` holds `question`; its first place when it does not hold it.
std::size_t PlaceOf(const std::vector<std::uint16_t>& order, std::uint16_t question) {
  const auto place = std::find(order.begin(), order.end(), question);
  return place == order.end() ? 0 : static_cast<std::size_t>(place - order.begin());
}

// Practice kept in the study record: in file order, in a shuffled order (going on from
// the record's question), or of the missed questions (in either order); it starts from
// the record and saves it as it goes. A session that ends other than by the loop (a
// terminating signal, Ctrl+C, a run-time error) saves it once more on its way out.
void RunRecordedPractice(Program& program, const Options& options, std::uint32_t seed,
                         RecordFile& file) {
  std::vector<std::uint16_t> order;  // empty: file order
  if (options.shuffle) {
    SeededDraw draw(seed);
    order = ShuffledQuestions(program.bank.QuestionCount, draw);
  }
  PracticeMode practice;
  std::optional<MissedPracticeMode> missed;
  std::optional<ListedPracticeMode> shuffled;
  QuizMode* chosen = &practice;
  if (options.missed) {
    chosen = &missed.emplace(std::move(order));
  } else if (!order.empty()) {
    const std::size_t start = PlaceOf(order, file.kept().currentQuestion);
    chosen = &shuffled.emplace(std::move(order), start);
  }
  RecordedMode recorded(*chosen, file);
  try {
    RunMode(program, recorded);
  } catch (const ProgramExit&) {
    recorded.SaveQuietly(program);
    throw;
  } catch (const RuntimeError&) {
    recorded.SaveQuietly(program);
    throw;
  }
}

// The session the options choose, up to the closing About window: the PC program's
// practice; practice in a shuffled order; an exam, then its result and its review. With
// --resume or --missed the study record of the question file is kept: the practice
// starts from it and saves it as it goes, a handed-in exam is added to it.
void RunSession(Program& program, const Options& options,
                const std::optional<std::string>& recordFolder) {
  const std::uint32_t seed = options.seed ? *options.seed : SeedFromClock();
  std::optional<RecordFile> record;
  if (options.Recorded()) {
    record.emplace(RecordFile::Open(recordFolder, QuestionFileKey(program), program.bank.QuestionCount));
  }
  if (options.exam) {
    ExamMode exam(seed);
    if (record) ShowNotice(program.screen, program.settings, record->notice());
    RunMode(program, exam);
    const ExamResult& result = *exam.Result();
    ReviewExam(program, result, record ? KeepExamInRecord(program, *record, result)
                                       : std::vector<KeptExamFigures>{});
  } else if (record) {
    RunRecordedPractice(program, options, seed, *record);
  } else if (options.shuffle) {
    SeededDraw draw(seed);
    ListedPracticeMode shuffled(ShuffledQuestions(program.bank.QuestionCount, draw));
    RunMode(program, shuffled);
  } else {
    PracticeMode practice;
    RunMode(program, practice);
  }
  ShowAbout(program.screen, program.aboutSource);
}

// The question file closed and the display reset: the mode in force selected again,
// which blanks it.
void ShutDown(Program& program) {
  program.bank.CloseQuestionFile();
  program.screen.SetVideoMode(program.screen.CurrentVideoMode());
}

// "Runtime error N at WHERE." at the cursor; a Ctrl-Break meanwhile changes nothing.
void ReportRuntimeError(TextScreen& screen, const RuntimeError& error) {
  try {
    screen.ConsoleWrite("Runtime error " + std::to_string(error.code) + " at " +
                        error.location + ".");
    screen.ConsoleNewLine();
  } catch (const ProgramExit&) {
  }
}

}  // namespace

std::optional<std::string> StudyRecordFolderOfEnvironment() {
  const char* xdgStateHome = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    const passwd* user = getpwuid(geteuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  return StudyRecordFolder(xdgStateHome != nullptr ? xdgStateHome : "", home != nullptr ? home : "");
}

int RunProgram(TextScreen& screen, const ParsedCommandLine& commandLine,
               const QuestionLookupInputs& places, const std::optional<std::string>& recordFolder) {
  int code = 0;
  {
    Program program(screen);
    try {
      StartUp(program, commandLine, places);
      RunSession(program, commandLine.options, recordFolder);
      ShutDown(program);
    } catch (const ProgramExit& exit) {
      code = exit.code;
    } catch (const RuntimeError& error) {
      ReportRuntimeError(screen, error);
      code = error.code;
    } catch (const std::bad_alloc&) {
      ReportRuntimeError(screen, RuntimeError{kOutOfMemoryError, "memory allocation"});
      code = kOutOfMemoryError;
    }
  }
  screen.Flush();
  return code;
}

}  // namespace quorvex
