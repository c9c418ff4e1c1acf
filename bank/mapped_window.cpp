#include "bank/mapped_window.h"

#include <signal.h>
#include <sys/mman.h>

#include <atomic>
#include <mutex>

namespace quorvex {
namespace {

// The window this thread reads now, innermost first; null when none.
thread_local const FaultGuard::Range* tGuardedRange = nullptr;

std::mutex gHandlerMutex;
int gHandlerUsers = 0;               // BusErrorHandler objects alive, on any thread
struct sigaction gActionBefore {};   // SIGBUS's action before the first of them

// Gives a SIGBUS that is not a fault in a guarded window to the action there was before.
void PassOn(int signal, siginfo_t* info, void* context) {
  const bool sent = info->si_code <= 0;  // by kill(), sigqueue() or tgkill(), not a fault
  if (sent && (gActionBefore.sa_flags & SA_SIGINFO) != 0) {
    gActionBefore.sa_sigaction(signal, info, context);
    return;
  }
  if (sent && gActionBefore.sa_handler == SIG_IGN) return;
  if (sent && gActionBefore.sa_handler != SIG_DFL) {
    gActionBefore.sa_handler(signal);
    return;
  }
  // A fault, or a signal whose action is the default: that action from now on. A fault
  // meets it when the faulting instruction runs again on return; a sent signal is sent
  // again, and arrives once this handler returns.
  sigaction(SIGBUS, &gActionBefore, nullptr);
  if (sent) raise(SIGBUS);
}

void OnBusError(int signal, siginfo_t* info, void* context) {
  const FaultGuard::Range* range = tGuardedRange;
  const auto* address = static_cast<const char*>(info->si_addr);
  if (info->si_code > 0 && range != nullptr && address >= range->begin && address < range->end) {
    siglongjmp(*range->jump, 1);
  }
  PassOn(signal, info, context);
}

}  // namespace

MappedWindow::MappedWindow(int fd, std::int64_t offset, std::size_t length) {
  // Pages are filled in as they are first read, a few at a time (the kernel maps the
  // cached pages around each fault): filling a whole window at once would make it all
  // resident, and measured no faster.
  void* mapped = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, static_cast<off_t>(offset));
  if (mapped == MAP_FAILED) return;
  bytes_ = static_cast<const char*>(mapped);
  length_ = length;
}

MappedWindow::~MappedWindow() {
  if (bytes_ != nullptr) munmap(const_cast<char*>(bytes_), length_);
}

void MappedWindow::Release(std::size_t length) {
  if (length <= released_) return;
  madvise(const_cast<char*>(bytes_) + released_, length - released_, MADV_DONTNEED);
  released_ = length;
}

BusErrorHandler::BusErrorHandler() {
  const std::lock_guard<std::mutex> lock(gHandlerMutex);
  if (gHandlerUsers == 0) {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    if (sigaction(SIGBUS, &action, &gActionBefore) != 0) return;
  }
  ++gHandlerUsers;
  installed_ = true;
}

BusErrorHandler::~BusErrorHandler() {
  if (!installed_) return;
  const std::lock_guard<std::mutex> lock(gHandlerMutex);
  if (--gHandlerUsers == 0) sigaction(SIGBUS, &gActionBefore, nullptr);
}

FaultGuard::FaultGuard(const MappedWindow& window, sigjmp_buf* jump)
    : range_{window.Bytes(), window.Bytes() + window.Length(), jump, tGuardedRange} {
  tGuardedRange = &range_;
  std::atomic_signal_fence(std::memory_order_seq_cst);  // marked before the window is read
}

FaultGuard::~FaultGuard() {
  std::atomic_signal_fence(std::memory_order_seq_cst);  // read before the mark goes
  tGuardedRange = range_.outer;
}

}  // namespace quorvex
