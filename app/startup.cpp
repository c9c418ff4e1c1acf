// Start-up: from the blank screen to the main screen, with the notice, the command line,
// the question file indexed and opened, and the score cleared.
#include "app/startup.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/question_file_refusal.h"
#include "bank/notes_file.h"
#include "bank/question_notes.h"
#include "base/ascii.h"
#include "base/program_exit.h"
#include "base/text_format.h"
#include "quiz/main_screen.h"
#include "quiz/run_quiz.h"
#include "windows/about_lines.h"

namespace quorvex {
namespace {

constexpr int kRefusedExitCode = 1;

// One line at the cursor through the console, then the process ends with `code`.
[[noreturn]] void Refuse(TextScreen& screen, std::string_view line, int code = kRefusedExitCode) {
  screen.ConsoleWrite(line);
  screen.ConsoleNewLine();
  throw ProgramExit{code};
}

// The name of a file --file gave, as the About window shows it: its last part, a byte
// that is not printable ASCII as "?", cut with "..." to the window's width.
std::string ShownFileName(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  std::string name = PrintableText(slash == std::string_view::npos ? path : path.substr(slash + 1));
  if (name.size() > kAboutSourceWidth) name = name.substr(0, kAboutSourceWidth - 3) + "...";
  return name;
}

// Colour parameter n (1 or 2) refused for lying outside `range`.
std::string ColourRefusal(int n, std::string_view range) {
  return "Parameter " + std::to_string(n) + (n == 1 ? " (foreground colour)" : " (background colour)") +
         " must lie in " + std::string(range) + ".";
}

// The positional parameters into the settings and the screen's two switches; a colour
// out of the 16-bit range is refused.
void ReadCommandLine(Program& program, std::span<const std::string> arguments) {
  const PositionalSettings settings = ReadPositionalParameters(arguments);
  if (const std::optional<std::string> refusal = ParameterRefusal(settings)) Refuse(program.screen, *refusal);
  program.settings = settings.colours;
  if (settings.directWritesOff) program.screen.DirectScreenWrites = false;
  if (settings.retraceWaitOn) program.screen.RetraceWait = true;
}

// On a colour display both colours are used as 0..255.
void CheckColourRange(Program& program) {
  if (!program.screen.ColourInUse()) return;
  const std::int16_t values[] = {program.settings.ForegroundColor, program.settings.BackgroundColor};
  for (int n = 1; n <= 2; ++n) {
    if (values[n - 1] < 0 || values[n - 1] > 255) {
      Refuse(program.screen, ColourRefusal(n, "0..255 on a colour display"));
    }
  }
}

// Several lines at the cursor, each ended by a line end, then the process ends with 1.
[[noreturn]] void RefuseWith(TextScreen& screen, const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    screen.ConsoleWrite(lines[i]);
    screen.ConsoleNewLine();
  }
  Refuse(screen, lines.back());
}

// What the About window says of the question file's origin.
AboutSource AboutSourceFor(const QuestionLookup& lookup) {
  switch (lookup.origin) {
    case QuestionOrigin::CurrentFolder:
      return {};
    case QuestionOrigin::UserData:
      return {"Questions come from 1A.TXT", "in your data folder."};
    case QuestionOrigin::SharedData:
    case QuestionOrigin::InstalledPool:
      return {"Questions come from the pool", "installed on this system."};
    case QuestionOrigin::GivenFile:
      break;
  }
  return {"Questions come from the file", ShownFileName(lookup.typedPath)};
}

}  // namespace

std::optional<std::string> ParameterRefusal(const PositionalSettings& settings) {
  if (settings.refusedColour == 0) return std::nullopt;
  return ColourRefusal(settings.refusedColour, "-32768..32767");
}

SessionNotes ReadNotes(QuestionBank& bank, const std::string& path, bool explain) {
  SessionNotes notes;
  notes.loaded = LoadNotes(path, [&bank] {
    std::vector<std::uint64_t> digests;
    for (std::uint16_t k = 1; k <= bank.QuestionCount; ++k) {
      bank.LoadQuestion(k);
      digests.push_back(QuestionDigest(
          std::string_view(reinterpret_cast<const char*>(bank.QuestionText.data()), bank.QuestionLength)));
    }
    return digests;
  });
  notes.notice = NotesNotice(notes.loaded.outcome, LastPathPart(NotesPathOf(path)));
  notes.explain = explain;
  return notes;
}

OpenedQuestionFile FindAndOpenQuestionFile(QuestionBank& bank, const QuestionLookupInputs& inputs,
                                           const Options& options, const std::function<void()>& checkSignals) {
  const QuestionLookup lookup = FindQuestionFile(inputs);
  if (lookup.kind != QuestionLookup::Kind::Found) return {LookupRefusal(lookup)};
  const IndexOutcome indexed = bank.BuildQuestionIndex(
      lookup.path, kQuestionMarker, checkSignals,
      options.Recorded() ? QuestionBank::WithContentKey::Yes : QuestionBank::WithContentKey::No);
  if (indexed.kind != IndexOutcome::Kind::Ok) return {OpenOrIndexRefusal(lookup, indexed, inputs)};
  const IndexOutcome opened = bank.OpenQuestionFile(lookup.path);
  if (opened.kind != IndexOutcome::Kind::Ok) return {OpenOrIndexRefusal(lookup, opened, inputs)};
  // Absolute, but with its links left as they are: the study record knows the file by the
  // name it was found under, so that a link pointed at a new edition is that file edited.
  std::error_code unknown;
  return {{}, AboutSourceFor(lookup), ReadNotes(bank, lookup.path, options.explain),
          std::filesystem::absolute(lookup.path, unknown).lexically_normal().string()};
}

void StartUp(Program& program, const ParsedCommandLine& commandLine,
             const QuestionLookupInputs& places) {
  TextScreen& screen = program.screen;
  screen.ClearWindow();
  screen.ConsoleWrite("Please wait ...");
  screen.ConsoleWrite(ascii::kCarriageReturn);
  screen.ConsoleWrite(ascii::kLineFeed);
  screen.ConsoleNewLine();
  screen.Flush();  // the notice is on the terminal before the scan, however long it takes
  ReadCommandLine(program, commandLine.parameters);
  program.session.RightCount = 0;
  program.session.WrongCount = 0;
  QuestionLookupInputs inputs = places;
  inputs.givenFile = commandLine.options.questionFile;
  // A long scan minds Ctrl+C, Ctrl+Z, a resize and the ending signals between its buffers.
  OpenedQuestionFile opened =
      FindAndOpenQuestionFile(program.bank, inputs, commandLine.options, [&screen] { screen.CheckSignals(); });
  if (!opened.refusal.empty()) RefuseWith(screen, opened.refusal);
  program.aboutSource = opened.source;
  program.notes = std::move(opened.notes);
  program.questionFilePath = opened.path;
  CheckColourRange(program);
  SetupScreen(screen, program.settings);
  program.session.CurrentQuestion = 1;
  program.DisplayedQuestion = 2;
  ResetScore(program);
}

}  // namespace quorvex
