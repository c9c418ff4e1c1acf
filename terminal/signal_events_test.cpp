// The signal handlers, each signal raised for real in a child process of its own, so that
// the test process keeps its own handlers whatever happens.

#include "terminal/signal_events.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace quorvex {
namespace {

// Runs `check` in a child with the handlers installed; the child's exit status is the
// number of the first failed step, 0 when all held, or the signal that ended it.
struct ChildResult {
  bool exited;
  int value;  // the exit status, or the signal that ended the child
};

ChildResult InChild(const std::function<int()>& check) {
  const pid_t child = fork();
  if (child == 0) {
    if (!signal_events::Prepare()) _exit(90);
    signal_events::Install();
    _exit(check());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return {true, -1};
  if (WIFSIGNALED(status)) return {false, WTERMSIG(status)};
  return {true, WEXITSTATUS(status)};
}

// True when the wake-up pipe holds a byte.
bool WakePipeReadable() {
  pollfd wake{signal_events::WakeFd(), POLLIN, 0};
  return poll(&wake, 1, 0) == 1;
}

TEST(SignalEvents, EachSignalIsNotedOnceAndWakesThePipe) {
  const struct {
    const char* name;
    int signal;
    std::function<bool()> take;
  } cases[] = {
      {"Ctrl+C", SIGINT, signal_events::TakeBreak},
      {"resize", SIGWINCH, signal_events::TakeResize},
      {"Ctrl+Z", SIGTSTP, signal_events::TakeStopRequest},
      {"continue", SIGCONT, signal_events::TakeResume},
  };
  for (const auto& c : cases) {
    const ChildResult result = InChild([&c] {
      if (WakePipeReadable()) return 1;
      raise(c.signal);
      if (!WakePipeReadable()) return 2;
      if (!c.take()) return 3;
      if (c.take()) return 4;  // taken once
      signal_events::Drain();
      if (WakePipeReadable()) return 5;
      return signal_events::TakeEndingSignal() == 0 ? 0 : 6;
    });
    EXPECT_TRUE(result.exited) << c.name << ": ended by signal " << result.value;
    EXPECT_EQ(result.value, 0) << c.name << ": failed at step " << result.value;
  }
}

TEST(SignalEvents, AnEndingSignalIsNotedAndDoesNotEndTheProcess) {
  for (const int ending : {SIGTERM, SIGHUP, SIGQUIT}) {
    const ChildResult result = InChild([ending] {
      raise(ending);
      if (signal_events::TakeBreak()) return 1;
      if (signal_events::TakeEndingSignal() != ending) return 2;
      return signal_events::TakeEndingSignal() == 0 ? 0 : 3;
    });
    EXPECT_TRUE(result.exited) << "signal " << ending;
    EXPECT_EQ(result.value, 0) << "signal " << ending;
  }
}

TEST(SignalEvents, ABreakStaysNotedUntilTaken) {
  const ChildResult result = InChild([] {
    raise(SIGINT);
    if (!signal_events::BreakNoted() || !signal_events::BreakNoted()) return 1;
    if (!signal_events::TakeBreak()) return 2;
    return signal_events::BreakNoted() ? 3 : 0;
  });
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.value, 0);
}

// The state letter of a process in /proc/PID/stat: 'T' when stopped.
char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t end = text.rfind(')');
  return end == std::string::npos || end + 2 >= text.size() ? '?' : text[end + 2];
}

// A stop for Ctrl+Z stops the whole process group by the default action (as a shell's job
// stops, wrapper and all), the handlers staying: a Ctrl+C sent meanwhile is a break when
// the process continues, and a later Ctrl+Z is noted again.
TEST(SignalEvents, StoppingTheProcessGroupStopsEveryMemberAndKeepsTheHandlers) {
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);  // a group of its own, with its parent outside it: not orphaned
    const pid_t member = fork();
    if (member == 0) {
      for (;;) pause();
    }
    if (write(report[1], &member, sizeof member) != sizeof member) _exit(90);
    if (!signal_events::Prepare()) _exit(91);
    signal_events::Install();
    signal_events::StopProcessGroup(SIGTSTP);
    int failed = 0;
    if (!signal_events::TakeResume()) failed = 1;
    else if (!signal_events::TakeBreak()) failed = 2;
    else if (raise(SIGTSTP) != 0 || !signal_events::TakeStopRequest()) failed = 3;
    kill(member, SIGKILL);
    _exit(failed);
  }
  ASSERT_GT(child, 0);
  pid_t member = -1;
  ASSERT_EQ(read(report[0], &member, sizeof member), ssize_t(sizeof member));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_EQ(WSTOPSIG(status), SIGTSTP);
  // The stop reaches the other member at once on an idle machine; a loaded one is given
  // up to 30 s.
  for (int tries = 0; tries < 6000 && ProcessState(member) != 'T'; ++tries) usleep(5000);
  EXPECT_EQ(ProcessState(member), 'T') << "the other member of the group is stopped too";
  kill(child, SIGINT);  // held while it is stopped
  kill(-child, SIGCONT);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "failed at step " << WEXITSTATUS(status);
  close(report[0]);
  close(report[1]);
}

TEST(SignalEvents, RemovedHandlersLeaveTheDefaultActions) {
  const ChildResult result = InChild([] {
    signal_events::Remove();
    raise(SIGTERM);
    return 1;  // not reached: the default action ends the process
  });
  EXPECT_FALSE(result.exited);
  EXPECT_EQ(result.value, SIGTERM);
}

}  // namespace
}  // namespace quorvex
