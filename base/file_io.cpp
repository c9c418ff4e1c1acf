#include "base/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace quorvex {

FileKind KindOfMode(unsigned mode) {
  switch (mode & S_IFMT) {
    case S_IFREG: return FileKind::Regular;
    case S_IFDIR: return FileKind::Directory;
    case S_IFIFO: return FileKind::Fifo;
    case S_IFCHR: return FileKind::CharacterDevice;
    case S_IFBLK: return FileKind::BlockDevice;
    case S_IFSOCK: return FileKind::Socket;
    default: return FileKind::Other;
  }
}

std::string_view DescribeFileKind(FileKind kind) {
  switch (kind) {
    case FileKind::Regular: return "a regular file";
    case FileKind::Directory: return "a directory";
    case FileKind::Fifo: return "a FIFO";
    case FileKind::CharacterDevice: return "a character device";
    case FileKind::BlockDevice: return "a block device";
    case FileKind::Socket: return "a socket";
    case FileKind::Other: break;
  }
  return "a special file";
}

ReadOnlyFile::ReadOnlyFile(const std::string& path)
    : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}

ReadOnlyFile::ReadOnlyFile(int fd) : fd_(fd) {}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

ReadOnlyFile::~ReadOnlyFile() { Close(); }

void ReadOnlyFile::Close() {
  if (fd_ < 0) return;
  const int savedErrno = errno;
  close(fd_);
  fd_ = -1;
  errno = savedErrno;
}

RegularFileOpening OpenRegularFile(const std::string& path) {
  RegularFileOpening opening;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat status {};
  if (fd < 0) {
    opening.error = errno;
    // A socket refuses every open; stat still tells what it is.
    if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
      opening.kind = KindOfMode(status.st_mode);
      opening.error = 0;
    }
    errno = opening.error;
    return opening;
  }
  ReadOnlyFile file(fd);
  if (fstat(fd, &status) != 0) {
    opening.error = errno;
    return opening;
  }
  opening.kind = KindOfMode(status.st_mode);
  if (opening.kind != FileKind::Regular) return opening;
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    opening.error = errno;
    return opening;
  }
  opening.identity = {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
  opening.file = std::move(file);
  return opening;
}

ssize_t ReadRetrying(int fd, void* buffer, std::size_t count) {
  for (;;) {
    const ssize_t got = read(fd, buffer, count);
    if (got >= 0 || errno != EINTR) return got;
  }
}

ssize_t PreadRetrying(int fd, void* buffer, std::size_t count, std::int64_t offset) {
  for (;;) {
    const ssize_t got = pread(fd, buffer, count, static_cast<off_t>(offset));
    if (got >= 0 || errno != EINTR) return got;
  }
}

bool ReadToEnd(int fd, std::string& bytes) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ReadRetrying(fd, buffer, sizeof buffer);
    if (got < 0) return false;
    if (got == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

bool ReadUpTo(int fd, std::size_t limit, std::string& bytes) {
  char buffer[1 << 16];
  for (std::size_t left = limit; left > 0;) {
    const ssize_t got = ReadRetrying(fd, buffer, std::min(left, sizeof buffer));
    if (got < 0) return false;
    if (got == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(got));
    left -= static_cast<std::size_t>(got);
  }
  return true;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool SyncRetrying(int fd) {
  for (;;) {
    if (fsync(fd) == 0) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace quorvex
