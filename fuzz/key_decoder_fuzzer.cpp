// The key decoder on arbitrary bytes arriving with arbitrary gaps: every key it reports is
// one the PC keyboard BIOS reports; a character key comes only from that byte itself or
// from a well-formed UTF-8 spelling of its glyph (so no overlong or broken form passes for
// a letter that answers a question); bytes that arrive one at a time decode as when they
// arrive together; once every byte has waited out the longest wait (a report's pause),
// none is left; and a report the terminal sends (mouse, focus, a control string, a paste,
// a reply), whole or cut at any byte, never makes a key nor changes the keys around it:
// the keys are those of the same input without the reports.
//
// Input: one byte of settings (bit 0: the terminal speaks UTF-8), then bursts, each a gap
// in milliseconds, a form byte (low four bits: the length; high four bits: 0 for the bytes
// as they are, 1 to 10 for a report made of them, ReportOf) and that many bytes; a report
// has one byte more before them, where to cut it (0: not at all). A report comes when
// every byte before it is decided (a report's pause and the Esc timeout later), and so
// does the burst after it.
// libFuzzer options: -max_len=256

#include <algorithm>
#include <iterator>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "screen/cp437.h"
#include "screen/key_decoder.h"

namespace {

using quorvex::BiosKey;
using quorvex::fuzzing::Require;

struct Burst {
  std::int64_t arrived;
  std::vector<std::uint8_t> bytes;
  bool report = false;
};

// Text a control string may hold: any byte but the C0 controls, which end or cut it.
std::string StringText(std::span<const std::uint8_t> content) {
  std::string text;
  for (const std::uint8_t byte : content) text += static_cast<char>(byte < 0x20 ? byte + 0x20 : byte);
  return text;
}

// Each byte as one of `alphabet`'s.
std::string Spelled(std::span<const std::uint8_t> content, std::string_view alphabet) {
  std::string text;
  for (const std::uint8_t byte : content) text += alphabet[byte % alphabet.size()];
  return text;
}

constexpr int kReportForms = 10;
constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr std::string_view kStringTerminator = "\x1b\\";

// Report form `form` (1 to kReportForms) made of the content bytes.
std::string ReportOf(int form, std::span<const std::uint8_t> content) {
  switch (form) {
    case 1: {  // X10 mouse: three bytes of 32 and a value
      std::string report = "\x1b[M";
      for (std::size_t i = 0; i < 3; ++i) {
        report += static_cast<char>(32 + (i < content.size() ? content[i] : 0) % 224);
      }
      return report;
    }
    case 2:  // SGR mouse: a press or a release
      return "\x1b[<" + Spelled(content, "0123456789;") + (content.size() % 2 == 0 ? "M" : "m");
    case 3:  // focus in or out
      return content.size() % 2 == 0 ? "\x1b[I" : "\x1b[O";
    case 4:
      return "\x1b]" + StringText(content) + "\a";  // OSC ended by BEL
    case 5:
      return "\x1b]" + StringText(content) + std::string(kStringTerminator);  // OSC, ST
    case 6:
      return "\x1bP" + StringText(content) + std::string(kStringTerminator);  // DCS
    case 7:
      return "\x1b_" + StringText(content) + std::string(kStringTerminator);  // APC
    case 8:
      return "\x1b^" + StringText(content) + std::string(kStringTerminator);  // PM
    case 9: {  // a bracketed paste of any bytes but its end
      std::string text(content.begin(), content.end());
      for (std::size_t at; (at = text.find(kPasteEnd)) != std::string::npos;) text.erase(at, 1);
      return "\x1b[200~" + text + std::string(kPasteEnd);
    }
    default: {  // a reply: a CSI with a private marker, parameters and a final byte
      const std::uint8_t first = content.empty() ? 0 : content[0];
      const std::uint8_t last = content.empty() ? 0 : content.back();
      return std::string("\x1b[") + "<=>?"[first % 4] + Spelled(content, "0123456789;$") +
             static_cast<char>(0x40 + last % 0x3F);
    }
  }
}

// The scan codes an extended key may have: the 84-key keyboard's cursor, editing and
// function keys with their Shift, Ctrl and Alt forms, Alt with a letter or digit, Shift+Tab
// and Ctrl+2.
std::array<bool, 256> ExtendedScanCodes() {
  std::array<bool, 256> codes{};
  for (const int code : {71, 72, 73, 75, 77, 79, 80, 81, 82, 83,  // cursor and editing keys
                         115, 116, 117, 118, 119, 132,            // with Ctrl
                         15, 3}) {                                // Shift+Tab, Ctrl+2
    codes[static_cast<std::size_t>(code)] = true;
  }
  const auto range = [&codes](int first, int last) {
    for (int code = first; code <= last; ++code) codes[static_cast<std::size_t>(code)] = true;
  };
  range(59, 68);    // F1-F10
  range(84, 113);   // F1-F10 with Shift, Ctrl, Alt
  range(16, 25);    // Alt+Q..P
  range(30, 38);    // Alt+A..L
  range(44, 50);    // Alt+Z..M
  range(120, 131);  // Alt+1..=
  return codes;
}

bool InKeyTable(BiosKey key) {
  static const std::array<bool, 256> extended = ExtendedScanCodes();
  if (key.character == 0) return extended[key.scanCode];
  if (key.scanCode == 0) return true;  // a character key
  return (key.character == 27 && key.scanCode == 1) ||   // Esc
         (key.character == 8 && key.scanCode == 14) ||   // Backspace
         (key.character == 13 && key.scanCode == 28);    // the keypad's Enter
}

// The length of the well-formed UTF-8 sequence of two to four bytes at `at`, or 0
// (Unicode's table of well-formed byte sequences, written out here on its own).
std::size_t WellFormedLength(std::span<const std::uint8_t> bytes, std::size_t at) {
  const auto inRange = [&](std::size_t i, std::uint8_t low, std::uint8_t high) {
    return at + i < bytes.size() && bytes[at + i] >= low && bytes[at + i] <= high;
  };
  const std::uint8_t lead = bytes[at];
  if (lead >= 0xC2 && lead <= 0xDF) return inRange(1, 0x80, 0xBF) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const std::uint8_t low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    return inRange(1, low, high) && inRange(2, 0x80, 0xBF) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const std::uint8_t low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    return inRange(1, low, high) && inRange(2, 0x80, 0xBF) && inRange(3, 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

char32_t CodePointAt(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t length) {
  char32_t value = bytes[at] & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (bytes[at + i] & 0x3F);
  return value;
}

// Below the highest code point of a CP437 glyph (U+266B).
constexpr char32_t kGlyphsEnd = 0x2700;

// The CP437 byte of each glyph's code point; 0 for none.
std::vector<std::uint8_t> ByteOfGlyph() {
  std::vector<std::uint8_t> bytes(kGlyphsEnd, 0);
  for (int b = 255; b >= 1; --b) bytes[quorvex::kCp437Glyphs[static_cast<std::size_t>(b)]] = static_cast<std::uint8_t>(b);
  return bytes;
}

// How many keys of each character the input could spell at most: each byte its own, each
// well-formed UTF-8 sequence the CP437 byte of its glyph.
std::array<int, 256> SpellableCharacters(std::span<const std::uint8_t> bytes, bool utf8) {
  static const std::vector<std::uint8_t> byteOfGlyph = ByteOfGlyph();
  std::array<int, 256> most{};
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    ++most[bytes[at]];
    if (!utf8) continue;
    if (const std::size_t length = WellFormedLength(bytes, at); length != 0) {
      const char32_t codePoint = CodePointAt(bytes, at, length);
      if (codePoint < kGlyphsEnd && byteOfGlyph[codePoint] != 0) ++most[byteOfGlyph[codePoint]];
    }
  }
  return most;
}

// Decodes the bursts as the text screen does: before the next burst arrives the decoder is
// asked again at its deadline, if that comes first; after each burst, at its arrival.
std::vector<BiosKey> Decode(const std::vector<Burst>& bursts, bool utf8, bool oneByteAtATime) {
  quorvex::KeyDecoder decoder(utf8);
  std::vector<BiosKey> keys;
  const auto takeKeys = [&](std::int64_t now) {
    while (const std::optional<BiosKey> key = decoder.Next(now)) keys.push_back(*key);
  };
  for (const Burst& burst : bursts) {
    for (int guard = 0; guard < 10000; ++guard) {
      const std::optional<std::int64_t> deadline = decoder.Deadline();
      if (!deadline || *deadline > burst.arrived) break;
      takeKeys(*deadline);
    }
    if (oneByteAtATime) {
      for (const std::uint8_t byte : burst.bytes) decoder.Feed(std::span(&byte, 1), burst.arrived);
    } else {
      decoder.Feed(burst.bytes, burst.arrived);
    }
    takeKeys(burst.arrived);
  }
  const std::int64_t last = bursts.empty() ? 0 : bursts.back().arrived;
  takeKeys(last + quorvex::kReportPauseMs);
  Require(!decoder.Deadline());  // every byte has been decided
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool utf8 = (data[0] & 1) != 0;
  // Long enough for every byte before a report to be decided, and for a cut report to end.
  constexpr std::int64_t kSettleMs = quorvex::kReportPauseMs + quorvex::kEscapeTimeoutMs;
  std::vector<Burst> bursts;
  std::vector<std::uint8_t> all;
  std::int64_t now = 0;
  bool afterReport = false;
  for (std::size_t at = 1; at + 1 < size;) {
    const int form = data[at + 1] >> 4;
    const bool report = form >= 1 && form <= kReportForms;
    const std::size_t header = report ? 3 : 2;
    if (at + header > size) break;
    now += data[at] + (report || afterReport ? kSettleMs : 0);
    const std::size_t length = std::min<std::size_t>(data[at + 1] & 0x0F, size - at - header);
    const std::span<const std::uint8_t> content(data + at + header, length);
    std::vector<std::uint8_t> bytes(content.begin(), content.end());
    if (report) {
      const std::string made = ReportOf(form, content);
      std::size_t kept = made.size();
      if (const std::uint8_t cut = data[at + 2]; cut != 0 && kept > 2) kept = 2 + (cut - 1u) % (kept - 2);
      bytes.assign(made.begin(), made.begin() + static_cast<std::ptrdiff_t>(kept));
    }
    bursts.push_back({now, bytes, report});
    all.insert(all.end(), bytes.begin(), bytes.end());
    afterReport = report;
    at += header + length;
  }
  const std::vector<BiosKey> keys = Decode(bursts, utf8, false);
  Require(Decode(bursts, utf8, true) == keys);
  std::vector<Burst> withoutReports;
  std::copy_if(bursts.begin(), bursts.end(), std::back_inserter(withoutReports),
               [](const Burst& burst) { return !burst.report; });
  Require(Decode(withoutReports, utf8, false) == keys);

  std::array<int, 256> characters{};
  for (const BiosKey key : keys) {
    Require(InKeyTable(key));
    if (key.character != 0 && key.scanCode == 0) ++characters[key.character];
  }
  const std::array<int, 256> spellable = SpellableCharacters(all, utf8);
  for (std::size_t c = 0; c < characters.size(); ++c) Require(characters[c] <= spellable[c]);
  return 0;
}
