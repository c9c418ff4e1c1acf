#pragma once
// The notes that serve a question file: its notes file (notes_file.h), read from beside it
// and matched against it. A note serves only the question whose bytes it was written for
// (an edited question drops its note alone); a notes file written for another question
// file (another name, another question count) serves none. A notes file that is missing
// changes nothing; one that cannot serve says so in one line, never more.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bank/notes_file.h"
#include "base/file_io.h"

namespace quorvex {

// What became of the notes file beside a question file.
struct NotesOutcome {
  enum class Kind {
    Missing,         // there is none
    Used,            // read and matched: `dropped` lists the notes whose questions changed
    NotRegularFile,  // a FIFO, a device, a folder: refused before a byte is read (`fileKind`)
    CannotRead,      // it could not be opened or read (`systemError`)
    TooLarge,        // more than kMaxNotesBytes
    NotNotes,        // its bytes do not begin as a notes file does
    NewerVersion,    // written by a newer version of the tools
    Damaged,         // it breaks its format at `line` (`problem` says how)
    OtherFile,       // written for a question file of another name (`problem`: that name)
    OtherCount,      // written for a question file of another question count
  };
  Kind kind = Kind::Missing;
  std::size_t line = 0;
  std::string problem;
  FileKind fileKind = FileKind::Regular;
  int systemError = 0;
  std::vector<std::uint16_t> dropped;  // by increasing question

  // True when the file's notes serve, all of them or all but the dropped ones.
  bool Serves() const { return kind == Kind::Used; }
  // True for a question whose note was dropped.
  bool Dropped(std::uint16_t question) const;
};

// The notes that serve the questions of one question file, with the topic names.
class QuestionNotes {
 public:
  QuestionNotes() = default;
  // `file`'s topic names, and those of its notes whose question `serves` says they serve.
  QuestionNotes(NotesFile file, const std::function<bool(const Note&)>& serves);

  // The note of `question`, or nothing.
  const Note* Of(std::uint16_t question) const;
  // The name of topic `number`; empty when the notes give none.
  std::string_view TopicName(unsigned number) const;
  const std::vector<NoteTopic>& Topics() const { return file_.topics; }
  bool Empty() const { return file_.notes.empty(); }

 private:
  NotesFile file_;
};

// The notes of a question file and what became of its notes file.
struct LoadedNotes {
  QuestionNotes notes;
  NotesOutcome outcome;
};

// Matches a notes file read from beside the question file named `questionFileName` whose
// question k has the digest `digests[k - 1]`: a file of another name or question count
// serves not at all; otherwise each note serves when its digest is its question's, and
// is dropped when it is not.
LoadedNotes MatchNotes(NotesFile file, std::string_view questionFileName,
                       const std::vector<std::uint64_t>& digests);

// The notes file beside the question file at `questionPath` (NotesPathOf) read, parsed and
// matched. Only a regular file is read (never a FIFO, which could hold the read up), and
// no more of it than kMaxNotesBytes and one byte. `digests` gives the digest of every
// question of the question file, in order; it is called only once a notes file has been
// read, so a question file without one costs nothing more.
LoadedNotes LoadNotes(const std::string& questionPath,
                      const std::function<std::vector<std::uint64_t>()>& digests);

// What the notes file `notesName` gave, in one line for the user: "1A.TXT.notes is damaged
// (line 7); no notes are shown.", "2 notes were dropped: their questions changed since
// 1A.TXT.notes was written."; empty when it is missing or every note serves. A name too
// long for the row under the top bar loses its start ("...ion.TXT.notes is damaged ...").
std::string NotesNotice(const NotesOutcome& outcome, std::string_view notesName);

}  // namespace quorvex
