#include "record/content_key.h"

#include <string>
#include <vector>

#include "base/file_io.h"

namespace quorvex {

std::optional<std::uint64_t> ContentKeyOfFile(int fd) {
  std::vector<char> buffer(1 << 17);
  std::uint64_t hash = kFnv1a64Offset;
  std::int64_t offset = 0;
  for (;;) {
    const ssize_t got = PreadRetrying(fd, buffer.data(), buffer.size(), offset);
    if (got < 0) return std::nullopt;
    if (got == 0) return hash;
    hash = Fnv1a64(std::string_view(buffer.data(), static_cast<std::size_t>(got)), hash);
    offset += got;
  }
}

}  // namespace quorvex
