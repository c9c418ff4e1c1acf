#include "quiz/main_screen.h"

#include <algorithm>

namespace quorvex {

void SetupScreen(TextScreen& screen, const ColourSettings& settings) {
  const bool colour = screen.ColourInUse();
  const auto foreground = static_cast<std::uint8_t>(settings.ForegroundColor);
  const auto background = static_cast<std::uint8_t>(settings.BackgroundColor);
  if (colour) {
    screen.SetVideoMode(kColourTextMode);
    screen.SetTextColour(15);
  } else {
    screen.SetTextColour(7);
  }
  screen.SetTextBackground(colour ? background : 0);
  screen.ClearWindow();
  screen.SetTextBackground(colour ? 7 : 0);
  screen.SetWindow(1, 1, screen.ScreenWidth(), 1);
  screen.ClearWindow();
  if (colour) {
    screen.WriteLettered(kTopBarText, 1, 3, screen.TextAttribute(), 0x78);
  } else {
    screen.WriteLettered(kTopBarText, 1, 3, 0x07, 0x0F);
  }
  screen.SetTextBackground(colour ? background : 0);
  screen.SetWindow(3, 3, static_cast<std::uint8_t>(screen.ScreenWidth() - 1),
                   static_cast<std::uint8_t>(screen.ScreenHeight() - 1));
  if (colour) screen.SetTextColour(foreground);
}

void ShowNotice(TextScreen& screen, const ColourSettings& settings, std::string_view notice) {
  constexpr std::uint8_t kRow = 2;
  const bool colour = screen.ColourInUse();
  // The margin as SetupScreen cleared it: bright white on the background, or plain.
  const auto margin = static_cast<std::uint8_t>(
      colour ? ((settings.BackgroundColor & 7) << 4) | 0x0F : 0x07);
  const std::uint8_t label = colour ? 0x7F : 0x0F;
  const int right = screen.ScreenWidth() - 1;  // the question area's right column
  const int last = notice.empty() ? 0 : std::min<int>(right, 3 + int(notice.size()));
  for (int column = 1; column <= screen.ScreenWidth(); ++column) {
    Cell cell{' ', margin};
    if (column >= 2 && column <= last) {
      const std::size_t at = std::size_t(column - 3);
      const char c = column >= 3 && at < notice.size() ? notice[at] : ' ';
      cell = Cell{static_cast<std::uint8_t>(c >= 32 && c <= 126 ? c : '?'), label};
    }
    screen.PutCell(column, kRow, cell);
  }
}

}  // namespace quorvex
