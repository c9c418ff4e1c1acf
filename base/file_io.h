#pragma once
// The file operations the program and its tools share: a read-only descriptor that
// closes itself, an open that takes regular files only and never waits, and read, pread
// and write loops that ride out interrupting signals.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvex {

// What a path names, as stat tells it.
enum class FileKind { Regular, Directory, Fifo, CharacterDevice, BlockDevice, Socket, Other };

// The kind of a stat mode's file type.
FileKind KindOfMode(unsigned mode);
// The kind with its article, as a message names it: "a FIFO", "a directory", "a
// character device", "a block device", "a socket"; "a regular file" and "a special file".
std::string_view DescribeFileKind(FileKind kind);

// The file a descriptor or path leads to, so that two opens can be told apart.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct RegularFileOpening;

// A file opened read-only (and closed on exec), closed when the object goes. The file is
// never written, so a file the user may only read serves as well as any.
class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  // Opens `path`; IsOpen() is false, with errno set, when that fails.
  explicit ReadOnlyFile(const std::string& path);
  ReadOnlyFile(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  ~ReadOnlyFile();

  bool IsOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // Closes the file now; errno is left as it was.
  void Close();

 private:
  friend RegularFileOpening OpenRegularFile(const std::string& path);
  // Takes over a descriptor already open.
  explicit ReadOnlyFile(int fd);

  int fd_ = -1;
};

// One read(2) of up to `count` bytes, made again only when a signal interrupts it: the
// bytes read, 0 at the end of the file, or -1 with errno set.
ssize_t ReadRetrying(int fd, void* buffer, std::size_t count);

// What OpenRegularFile found.
struct RegularFileOpening {
  ReadOnlyFile file;                  // open when `path` is a regular file that could be opened
  FileKind kind = FileKind::Regular;  // what `path` is, when that is known
  int error = 0;  // errno of a failed open (or fstat) of what is not known to be special
  FileIdentity identity{};            // of the file opened
};

// Opens `path` read-only without ever waiting: with O_NONBLOCK, so that a FIFO without a
// writer or a device that waits for a carrier cannot hold the open up, and with
// O_NOCTTY, so that a terminal is never taken as the controlling one. The file is kept
// only when fstat says it is a regular file (and is then put back in blocking mode);
// anything else is closed again before a byte of it is read, and its kind reported. An
// open that fails (a socket cannot be opened at all) names the kind when stat can tell
// it is not a regular file, and otherwise leaves the error.
RegularFileOpening OpenRegularFile(const std::string& path);
// One pread(2) of up to `count` bytes at `offset`, likewise.
ssize_t PreadRetrying(int fd, void* buffer, std::size_t count, std::int64_t offset);
// Appends what `fd` holds from its position to its end; false, with errno set, when a read
// fails (what was read before stays appended).
bool ReadToEnd(int fd, std::string& bytes);
// The same, but no more than `limit` bytes in all: asked for one byte more than a file
// may hold, a larger file shows itself by its size without being read whole.
bool ReadUpTo(int fd, std::size_t limit, std::string& bytes);
// Writes every byte, with as many write(2) calls as it takes; false, with errno set, when
// one fails (or writes nothing).
bool WriteAll(int fd, std::string_view bytes);
// fsync(2), made again when a signal interrupts it (the program's handlers do not
// restart calls); false, with errno set, when it fails.
bool SyncRetrying(int fd);

}  // namespace quorvex
