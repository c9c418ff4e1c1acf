// The program as cmake --install puts it in a prefix of its own: started from an empty
// folder, with a home and data folders that hold nothing, it finds the pool installed
// with it and shows its first question.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/e2e/screen_checks.h"

namespace quorvex::e2e {
namespace {

// The first line of the installed pool, as the question area shows it from column 3.
std::string FirstLineOfInstalledPool() {
  std::ifstream pool(std::string(QUORVEX_INSTALL_TEST_PREFIX) + "/share/quorvex/1A.TXT");
  std::string line;
  std::getline(pool, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Some row is the bare prompt "  >", with the cursor after it.
bool AtAPrompt(const VirtualTerminal& screen) {
  return screen.CursorVisible() && screen.CursorColumn() == 4 &&
         screen.RowText(screen.CursorRow()) == "  >";
}

TEST(InstalledProgram, StartsFromAnEmptyFolderAndShowsTheInstalledPoolsFirstQuestion) {
  const std::string firstLine = FirstLineOfInstalledPool();
  ASSERT_TRUE(firstLine.starts_with("1A-1 ")) << firstLine;
  TerminalSession session({.program = std::string(QUORVEX_INSTALL_TEST_PREFIX) + "/bin/quorvex",
                           .questionFile = std::nullopt});
  ASSERT_TRUE(session.WaitFor(
      [](const VirtualTerminal& s) {
        return WholeAboutWindow(s) && ShowsAt(s, 13, 10, "Questions come from the pool") &&
               ShowsAt(s, 13, 11, "installed on this system.");
      },
      "the About window naming the installed pool"));
  session.Send("x");
  ASSERT_TRUE(session.WaitFor(
      [&firstLine](const VirtualTerminal& s) {
        return !AboutShown(s) && s.RowText(3) == "  " + firstLine && AtAPrompt(s);
      },
      "the installed pool's first question at its prompt"));
  QuitThroughAbout(session);
  ExpectTerminalGivenBack(session);
}

}  // namespace
}  // namespace quorvex::e2e
