#pragma once
// Small pieces of the texts the program shows: a field padded to its width, a name in
// quotes, a word echoed safely, a decimal count read, a hash in hexadecimal and back, a
// share in percent, a date, a notice fitted to the row under the top bar.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace quorvex {

// `text` right-aligned in a field of `width`: blanks before it; a longer text as it is.
inline std::string PadLeft(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// `text` in double quotes: "1A.TXT".
inline std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// `text` with each byte that `keep` refuses written as `mark` and two upper-case
// hexadecimal digits ("\x1B", "%20"), every other byte as it is.
template <typename Keep>
std::string EscapedBytes(std::string_view text, std::string_view mark, Keep keep) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (keep(byte)) {
      shown += c;
    } else {
      shown += mark;
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0x0F];
    }
  }
  return shown;
}

// `text` with every byte outside printable ASCII written as \xNN (ESC as \x1B), so that
// what a user typed, echoed in a message, cannot command the terminal it is shown on.
inline std::string Printable(std::string_view text) {
  return EscapedBytes(text, "\\x", [](unsigned char byte) { return byte >= 0x20 && byte < 0x7F; });
}

// `text` with every byte outside printable ASCII as "?": outside text (a path, a note, a
// file name) where it stands among the program's own words on the screen or in a line.
inline std::string PrintableText(std::string_view text) {
  std::string printable(text);
  for (char& c : printable) {
    if (c < 0x20 || c > 0x7E) c = '?';
  }
  return printable;
}

// The longest notice: the row under the top bar shows columns 3 to 79.
inline constexpr std::size_t kNoticeWidth = 77;

// Where a part too long for its notice is cut: a path or a file name loses its start, so
// that its last names show; a reason loses its end.
enum class NoticeCut { Start, End };
// `head`, `cuttable` and `tail` as one notice of at most kNoticeWidth characters: when
// they are longer together, `cuttable` is cut and "..." stands for what it lost, so that
// `head` and `tail` (which names a file set aside, or says what follows) show whole.
std::string FittedNotice(std::string_view head, std::string_view cuttable, std::string_view tail = {},
                         NoticeCut cut = NoticeCut::End);

// A decimal number written without sign or leading zeros ("0", "170"), of at most `most`;
// nothing for any other text, as the study record and the notes file write their counts.
template <typename Number>
std::optional<Number> ReadDecimal(std::string_view text, Number most) {
  static_assert(std::is_unsigned_v<Number>);
  if (text.empty() || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value > most) return std::nullopt;
  return value;
}

// A 64-bit value as 16 lowercase hexadecimal digits ("00000000075bcd15"), as the study
// record and the notes file write a hash; and back, from exactly such 16 digits (nothing
// for any other text).
std::string Hex64Text(std::uint64_t value);
std::optional<std::uint64_t> ReadHex64(std::string_view text);

// `part` of `whole` in percent with one decimal, rounded half up exactly: "70.8" for 17
// of 24; "0.0" for a whole of 0.
std::string PercentTenthsText(std::uint64_t part, std::uint64_t whole);

// A time (seconds since 1970-01-01 00:00 UTC) in the local time zone: "2026-05-01 14:05";
// "(date unknown)  ", as wide, when it cannot be told.
std::string LocalTimeText(std::int64_t seconds);

}  // namespace quorvex
