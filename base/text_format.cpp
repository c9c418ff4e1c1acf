#include "base/text_format.h"

#include <time.h>

#include <cstdio>

#include "base/ascii.h"

namespace quorvex {

std::string Hex64Text(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::optional<std::uint64_t> ReadHex64(std::string_view text) {
  if (text.size() != 16) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    const int digit = ascii::HexDigitValue(c);
    if (digit < 0 || ascii::IsUpper(c)) return std::nullopt;
    value = value << 4 | static_cast<std::uint64_t>(digit);
  }
  return value;
}

std::string PercentTenthsText(std::uint64_t part, std::uint64_t whole) {
  if (whole == 0) return "0.0";
  // Tenths of a percent, rounded half up: (1000 part / whole) + 1/2, in whole numbers.
  const std::uint64_t tenths = (2000 * part + whole) / (2 * whole);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string LocalTimeText(std::int64_t seconds) {
  const time_t time = static_cast<time_t>(seconds);
  tm local{};
  char text[32];
  if (localtime_r(&time, &local) == nullptr || strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) != 16) {
    return "(date unknown)  ";
  }
  return text;
}

std::string FittedNotice(std::string_view head, std::string_view cuttable, std::string_view tail, NoticeCut cut) {
  const std::size_t fixed = head.size() + tail.size();
  std::string text(head);
  if (fixed + cuttable.size() <= kNoticeWidth) {
    text += cuttable;
  } else if (fixed + 3 < kNoticeWidth) {
    const std::size_t room = kNoticeWidth - fixed - 3;
    text += cut == NoticeCut::Start ? "..." + std::string(cuttable.substr(cuttable.size() - room))
                                    : std::string(cuttable.substr(0, room)) + "...";
  }
  text += tail;
  return text.substr(0, kNoticeWidth);
}

}  // namespace quorvex
