#include "quiz/main_screen.h"

#include <string>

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
  const bool colour = screen.ColourInUse();
  const std::uint8_t row = screen.ScreenHeight();
  const std::uint8_t width = screen.ScreenWidth();
  // The margin as SetupScreen cleared it: bright white on the background, or plain.
  const auto margin = static_cast<std::uint8_t>(
      colour ? ((settings.BackgroundColor & 7) << 4) | 0x0F : 0x07);
  const std::uint8_t bar = colour ? 0x7F : 0x07;
  std::string text(width, ' ');
  if (!notice.empty()) {
    for (std::size_t i = 0; i < notice.size() && i + 3 < width; ++i) {
      const char c = notice[i];
      text[i + 2] = c >= 32 && c <= 126 ? c : '?';
    }
  }
  const std::uint8_t attribute = notice.empty() ? margin : bar;
  for (std::uint8_t column = 1; column <= width; ++column) {
    screen.PutCell(column, row, Cell{static_cast<std::uint8_t>(text[column - 1]), attribute});
  }
}

}  // namespace quorvex
