#pragma once
// Frames as the program presents them, grouped by the key press that caused them, and
// a file of them, so that a presenter built from another revision can be given the very
// same frames (wire-bytes.sh --baseline).

#include <cstdint>
#include <string>
#include <vector>

#include "screen/cell.h"
#include "screen/device.h"

namespace quorvex::bench {

// One frame, owning its cells. Not screen's OwnedFrame: wire-bytes.sh --baseline builds this
// folder in older revisions' trees, so it uses only what every revision's screen/ has.
struct RecordedFrame {
  int width = 0, height = 0;
  std::vector<Cell> cells;
  int cursorColumn = 1, cursorRow = 1;
  bool cursorVisible = true;
  bool terminalColours = true;
  bool synchronized = false;
  int action = -1;  // the key press it belongs to; -1 for the frames before the first

  static RecordedFrame From(const Frame& frame, int action);
  // A view of it, valid while it lives.
  Frame View() const;
};

// Writes the frames to `path`; false when that fails.
bool WriteFrames(const std::string& path, const std::vector<RecordedFrame>& frames);
// Reads frames written by WriteFrames; false when the file is missing or malformed.
bool ReadFrames(const std::string& path, std::vector<RecordedFrame>& frames);

}  // namespace quorvex::bench
