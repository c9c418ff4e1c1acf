// The settings file: where it is, its lines, and its options under the command line's.
#include "app/settings_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/file_io.h"
#include "base/xdg_folders.h"

namespace quorvex {
namespace {

constexpr std::size_t kMaxSettingsBytes = 64 * 1024;
constexpr std::string_view kFileName = "options";

// The line holds nothing but blanks, or a comment.
bool Ignored(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r");
  return first == std::string_view::npos || line[first] == '#';
}

}  // namespace

std::optional<std::string> SettingsFilePath(std::string_view xdgConfigHome, std::string_view home) {
  const std::optional<std::string> config = xdg::UserFolder(xdgConfigHome, home, xdg::kConfigHomeUnderHome);
  if (!config) return std::nullopt;
  return xdg::JoinPath(xdg::JoinPath(*config, xdg::kProgramSubfolder), kFileName);
}

std::optional<std::string> SettingsFileOfEnvironment() {
  const char* xdgConfigHome = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  return SettingsFilePath(xdgConfigHome != nullptr ? xdgConfigHome : "", home != nullptr ? home : "");
}

SettingsReading ReadSettingsText(std::string_view text, const std::string& path) {
  SettingsReading reading;
  for (int number = 1; !text.empty(); ++number) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (Ignored(line)) continue;
    SettingsLine taken = TakeSettingsLine(line, reading.uses);
    if (!taken.error.empty()) {
      reading.uses.clear();
      reading.error = path + ":" + std::to_string(number) + ": " + taken.error;
      return reading;
    }
    reading.uses = std::move(taken.uses);
  }
  return reading;
}

SettingsReading ReadSettingsFile(const std::string& path) {
  SettingsReading reading;
  const RegularFileOpening opening = OpenRegularFile(path);
  if (!opening.file.IsOpen()) {
    if (opening.kind != FileKind::Regular) {
      reading.error = path + ": not a regular file (" + std::string(DescribeFileKind(opening.kind)) + ")";
    } else if (opening.error != ENOENT && opening.error != ENOTDIR) {
      reading.error = path + ": cannot be read (" + std::strerror(opening.error) + ")";
    }
    return reading;
  }
  // One byte more than a settings file may hold tells that it is too large.
  std::string text;
  if (!ReadUpTo(opening.file.fd(), kMaxSettingsBytes + 1, text)) {
    reading.error = path + ": cannot be read (" + std::strerror(errno) + ")";
    return reading;
  }
  if (text.size() > kMaxSettingsBytes) {
    reading.error = path + ": larger than a settings file can be (64 KiB)";
    return reading;
  }
  return ReadSettingsText(text, path);
}

std::string ApplySettingsFile(ParsedCommandLine& commandLine, const std::optional<std::string>& path) {
  if (commandLine.options.noSettings || !path) return "";
  const SettingsReading settings = ReadSettingsFile(*path);
  if (!settings.error.empty()) return settings.error;
  CombineWithSettings(commandLine, settings.uses);
  return "";
}

}  // namespace quorvex
