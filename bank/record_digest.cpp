// The digest of a question, with its number and its choices' order taken out.
#include "bank/record_digest.h"

#include <array>
#include <optional>
#include <string>

#include "bank/answer_key.h"
#include "bank/content_hash.h"

namespace quorvex {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfText = 26;
constexpr std::string_view kLetters = "ABCD";

// The bytes as far as the question goes: up to a byte 26, without the line ends after
// its last line.
std::string_view QuestionProper(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find(kEndOfText));
  while (!bytes.empty() && (bytes.back() == kCarriageReturn || bytes.back() == kLineFeed)) bytes.remove_suffix(1);
  return bytes;
}

// The marker line's number taken out: "1A" followed by "-" and digits loses the "-" and
// the digits.
std::string WithoutNumber(std::string_view bytes) {
  std::string text(bytes);
  if (!text.starts_with(kQuestionMarker)) return text;
  std::size_t end = kQuestionMarker.size();
  if (end < text.size() && text[end] == '-') {
    std::size_t digits = end + 1;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits > end + 1) text.erase(end, digits - end);
  }
  return text;
}

// Where each choice line "A. " to "D. " begins, when the question has exactly these four,
// in this order, each at a line's start after the first line (a line begins after a CR,
// an LF straight after it belonging to the line end, as the scan has it).
std::optional<std::array<std::size_t, 4>> ChoiceStarts(std::string_view text) {
  std::array<std::size_t, 4> starts{};
  std::size_t found = 0;
  for (std::size_t at = text.find(kCarriageReturn); at != std::string_view::npos;
       at = text.find(kCarriageReturn, at + 1)) {
    std::size_t line = at + 1;
    if (line < text.size() && text[line] == kLineFeed) ++line;
    if (line + 3 > text.size() || text[line + 1] != '.' || text[line + 2] != ' ') continue;
    const std::size_t letter = kLetters.find(text[line]);
    if (letter == std::string_view::npos) continue;
    if (letter != found) return std::nullopt;  // a letter out of its order, or twice
    starts[found++] = line;
    if (found == 4) {
      // No fifth choice line may follow.
      for (std::size_t rest = text.find(kCarriageReturn, line); rest != std::string_view::npos;
           rest = text.find(kCarriageReturn, rest + 1)) {
        std::size_t next = rest + 1;
        if (next < text.size() && text[next] == kLineFeed) ++next;
        if (next + 3 <= text.size() && kLetters.find(text[next]) != std::string_view::npos &&
            text[next + 1] == '.' && text[next + 2] == ' ') {
          return std::nullopt;
        }
      }
      return starts;
    }
  }
  return std::nullopt;
}

// A part of what is hashed: its length as 8 bytes, lowest first, then its bytes, so that
// no sequence of parts reads as another.
void AddPart(ContentHasher& hasher, std::string_view part) {
  std::array<char, 8> length{};
  std::uint64_t size = part.size();
  for (char& byte : length) {
    byte = static_cast<char>(size & 0xFF);
    size >>= 8;
  }
  hasher.Add(std::string_view(length.data(), length.size()));
  hasher.Add(part);
}

// A part without the line ends at its end.
std::string_view WithoutLineEnds(std::string_view part) {
  while (!part.empty() && (part.back() == kCarriageReturn || part.back() == kLineFeed)) part.remove_suffix(1);
  return part;
}

}  // namespace

std::uint64_t RecordDigest(std::string_view bytes, std::uint8_t keyLetter) {
  const std::string text = WithoutNumber(QuestionProper(bytes));
  const std::string_view view(text);
  ContentHasher hasher;
  const auto starts = ChoiceStarts(view);
  if (!starts || !IsAnswerLetter(keyLetter)) {
    AddPart(hasher, view);
    AddPart(hasher, std::string_view(reinterpret_cast<const char*>(&keyLetter), 1));
    return hasher.Digest();
  }
  std::array<std::string_view, 4> choices;
  for (std::size_t i = 0; i < 4; ++i) {
    const std::size_t end = i + 1 < 4 ? (*starts)[i + 1] : view.size();
    choices[i] = WithoutLineEnds(view.substr((*starts)[i] + 3, end - (*starts)[i] - 3));
  }
  AddPart(hasher, WithoutLineEnds(view.substr(0, (*starts)[0])));
  const std::size_t key = std::size_t(keyLetter - 'A');
  AddPart(hasher, choices[key]);
  for (std::size_t i = 0; i < 4; ++i) {
    if (i != key) AddPart(hasher, choices[i]);
  }
  return hasher.Digest();
}

std::vector<std::uint64_t> RecordDigests(QuestionBank& bank) {
  std::vector<std::uint64_t> digests;
  digests.reserve(bank.QuestionCount);
  for (std::uint16_t k = 1; k <= bank.QuestionCount; ++k) {
    bank.LoadQuestion(k);
    const std::string_view bytes(reinterpret_cast<const char*>(bank.QuestionText.data()), bank.QuestionLength);
    digests.push_back(RecordDigest(bytes, AnswerKey[k]));
  }
  return digests;
}

std::uint8_t MovedAnswerLetter(std::uint8_t letter, std::uint8_t fromKey, std::uint8_t toKey) {
  if (!IsAnswerLetter(letter) || !IsAnswerLetter(fromKey) || !IsAnswerLetter(toKey)) return 0;
  if (letter == fromKey) return toKey;
  // Its rank among the letters that are not the key, kept among those of the new key.
  const int rank = letter - 'A' - (letter > fromKey ? 1 : 0);
  int moved = rank;
  if ('A' + moved >= toKey) ++moved;
  return static_cast<std::uint8_t>('A' + moved);
}

}  // namespace quorvex
