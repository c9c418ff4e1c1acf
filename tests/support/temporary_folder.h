#pragma once
// The temporary folder every test that needs files makes its files in.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::testing {

// A fresh empty folder under the system's temporary folder (TMPDIR, or /tmp), removed
// with its contents when the object goes.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes `bytes` to the file `name` in the folder, replacing it, and returns its path.
  std::filesystem::path Write(const std::string& name, std::string_view bytes) const;

 private:
  std::filesystem::path path_;
};

// Makes `path` a FIFO, or a Unix socket left bound (no one listens), and returns it.
std::filesystem::path MakeFifo(const std::filesystem::path& path);
std::filesystem::path MakeSocket(const std::filesystem::path& path);
// The bytes of a file; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);
// The names in a folder, sorted; with `recursive`, every entry below it as its path
// relative to the folder.
std::vector<std::string> NamesIn(const std::filesystem::path& folder, bool recursive = false);

}  // namespace quorvex::testing
