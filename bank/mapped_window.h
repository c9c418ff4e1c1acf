#pragma once
// A window of a regular file mapped read-only, and the guard that turns a fault in it
// (the file was cut shorter while it was mapped: SIGBUS) into a return to the reader
// instead of the end of the program.

#include <csetjmp>
#include <cstddef>
#include <cstdint>

namespace quorvex {

// Bytes [offset, offset + length) of the file open as `fd`, mapped private and
// read-only; unmapped when the object goes.
// `offset` is a multiple of the page size.
class MappedWindow {
 public:
  MappedWindow(int fd, std::int64_t offset, std::size_t length);
  ~MappedWindow();
  MappedWindow(const MappedWindow&) = delete;
  MappedWindow& operator=(const MappedWindow&) = delete;

  // False when the file could not be mapped (a file system without mappings, no
  // address space left...): read it instead.
  bool IsMapped() const { return bytes_ != nullptr; }
  const char* Bytes() const { return bytes_; }
  std::size_t Length() const { return length_; }
  // Gives back the pages of the first `length` bytes (a multiple of the page size), which
  // are read no more, so that they no longer count as this process's memory.
  void Release(std::size_t length);

 private:
  const char* bytes_ = nullptr;
  std::size_t length_ = 0;
  std::size_t released_ = 0;  // bytes from the start already given back
};

// While one exists, a SIGBUS from reading a guarded window on this thread jumps back to
// the sigsetjmp of that window's guard. Every other SIGBUS gets the action there was
// before: a fault is met by it when the faulting instruction runs again, a signal sent
// by kill() is passed to it. The action before is back once the last handler goes, also
// when an exception passes.
class BusErrorHandler {
 public:
  BusErrorHandler();
  ~BusErrorHandler();
  BusErrorHandler(const BusErrorHandler&) = delete;
  BusErrorHandler& operator=(const BusErrorHandler&) = delete;

  // False when the handler could not be installed: map nothing then.
  bool IsInstalled() const { return installed_; }

 private:
  bool installed_ = false;
};

// Marks `window` as the one this thread is reading, with `jump` (set by the caller's
// sigsetjmp) as where a fault in it returns to; the window marked before is marked
// again when the guard goes.
class FaultGuard {
 public:
  FaultGuard(const MappedWindow& window, sigjmp_buf* jump);
  ~FaultGuard();
  FaultGuard(const FaultGuard&) = delete;
  FaultGuard& operator=(const FaultGuard&) = delete;

  struct Range {
    const char* begin;
    const char* end;
    sigjmp_buf* jump;
    const Range* outer;
  };

 private:
  Range range_;
};

}  // namespace quorvex
