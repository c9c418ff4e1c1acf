#include "base/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ios>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "tests/support/temporary_folder.h"

namespace quorvex {
namespace {

TEST(ReadOnlyFile, ClosesItsDescriptorOnceWhereverItWasMoved) {
  const testing::TemporaryFolder folder;
  const std::string path = folder.Write("file", "bytes").string();
  ReadOnlyFile first(path);
  ASSERT_TRUE(first.IsOpen());
  const int fd = first.fd();
  ReadOnlyFile second(std::move(first));
  EXPECT_FALSE(first.IsOpen());
  EXPECT_EQ(second.fd(), fd);
  char byte = 0;
  EXPECT_EQ(PreadRetrying(second.fd(), &byte, 1, 4), 1);
  EXPECT_EQ(byte, 's');
  EXPECT_EQ(write(second.fd(), "x", 1), -1) << "opened for reading only";
  second = ReadOnlyFile();
  EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "closed by the assignment";
}

TEST(ReadOnlyFile, KeepsTheReasonWhenTheOpenFails) {
  const testing::TemporaryFolder folder;
  errno = 0;
  const ReadOnlyFile missing((folder.path() / "missing").string());
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(errno, ENOENT);
}

TEST(OpenRegularFile, KeepsARegularFileInBlockingModeAndNamesAnythingElse) {
  const testing::TemporaryFolder folder;
  const std::string path = folder.Write("file", "bytes").string();
  const RegularFileOpening regular = OpenRegularFile(path);
  ASSERT_TRUE(regular.file.IsOpen());
  EXPECT_EQ(regular.kind, FileKind::Regular);
  EXPECT_EQ(fcntl(regular.file.fd(), F_GETFL) & O_NONBLOCK, 0) << "back in blocking mode";
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(regular.identity, (FileIdentity{status.st_dev, status.st_ino}));
  // A FIFO without a writer opens at once, and is closed again unread.
  const RegularFileOpening fifo = OpenRegularFile(testing::MakeFifo(folder.path() / "fifo"));
  EXPECT_FALSE(fifo.file.IsOpen());
  EXPECT_EQ(fifo.kind, FileKind::Fifo);
  EXPECT_EQ(DescribeFileKind(fifo.kind), "a FIFO");
  const RegularFileOpening missing = OpenRegularFile((folder.path() / "missing").string());
  EXPECT_FALSE(missing.file.IsOpen());
  EXPECT_EQ(missing.kind, FileKind::Regular) << "nothing there to name";
  EXPECT_EQ(missing.error, ENOENT);
}

// The names a refusal gives each kind of file, from its mode: a block device is named
// here, where no test may count on one to open.
TEST(DescribeFileKind, NamesEachKindOfFileByItsMode) {
  const struct {
    unsigned mode;
    const char* name;
  } cases[] = {
      {S_IFREG | 0644, "a regular file"},  {S_IFDIR | 0755, "a directory"},
      {S_IFIFO | 0600, "a FIFO"},          {S_IFCHR | 0666, "a character device"},
      {S_IFBLK | 0660, "a block device"},  {S_IFSOCK | 0755, "a socket"},
      {S_IFLNK | 0777, "a special file"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DescribeFileKind(KindOfMode(c.mode)), c.name) << std::oct << c.mode;
  }
}

TEST(WriteAll, WritesEveryByteAndReportsAReaderThatHasGone) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_TRUE(WriteAll(ends[1], "five!"));
  char buffer[8] = {};
  EXPECT_EQ(ReadRetrying(ends[0], buffer, sizeof buffer), 5);
  EXPECT_STREQ(buffer, "five!");
  close(ends[0]);
  signal(SIGPIPE, SIG_IGN);
  errno = 0;
  EXPECT_FALSE(WriteAll(ends[1], "x"));
  EXPECT_EQ(errno, EPIPE);
  signal(SIGPIPE, SIG_DFL);
  close(ends[1]);
}

}  // namespace
}  // namespace quorvex
