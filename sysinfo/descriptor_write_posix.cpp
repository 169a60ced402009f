/*
 * Opens and writes a descriptor in short waits, so that a missing or slow reader cannot hold the
 * caller past a cancel request or the stall limit. Both functions repeat one cycle: try, ask for
 * cancellation, check the time, wait a slice. Time is taken from the steady clock, so setting the
 * system's clock does not shift the limit.
 */
#include "sysinfo/descriptor_write.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <limits.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace {

constexpr int kSliceMs = 50;

using Clock = std::chrono::steady_clock;

bool Expired(Clock::time_point since, int stalledMs) {
  return Clock::now() - since >= std::chrono::milliseconds(stalledMs);
}

}  // namespace

int OpenForWriting(const char* path, const DescriptorCancel& cancelled, DescriptorWrite& outcome,
                   int& error, int stalledMs) {
  const Clock::time_point start = Clock::now();
  for (;;) {
    // O_NONBLOCK makes a FIFO without a reader fail with ENXIO instead of waiting inside open.
    // Without O_CREAT, a path that does not exist is a failure.
    const int fd = open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0) {
      outcome = DescriptorWrite::kWritten;
      return fd;
    }
    // ENXIO: a FIFO that no one reads yet.
    if (errno != ENXIO && errno != EINTR) {
      error = errno;
      outcome = DescriptorWrite::kFailed;
      return -1;
    }
    // Cancellation is asked before the limit, so it wins when both apply.
    if (cancelled && cancelled()) {
      outcome = DescriptorWrite::kCancelled;
      return -1;
    }
    if (Expired(start, stalledMs)) {
      outcome = DescriptorWrite::kStalled;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kSliceMs));
  }
}

DescriptorWrite WriteToDescriptor(int fd, const char* data, std::size_t size,
                                  const DescriptorCancel& cancelled, int& error, int stalledMs) {
  const int flags = fcntl(fd, F_GETFL);
  const bool blocking = flags >= 0 && (flags & O_NONBLOCK) == 0;
  // Restarted after each successful write: the limit bounds a pause, not the whole transfer.
  Clock::time_point progress = Clock::now();
  while (size > 0) {
    if (cancelled && cancelled()) {
      return DescriptorWrite::kCancelled;
    }
    pollfd ready{fd, POLLOUT, 0};
    const int polled = poll(&ready, 1, kSliceMs);
    if (polled < 0 && errno != EINTR) {
      error = errno;
      return DescriptorWrite::kFailed;
    }
    if (polled <= 0) {
      if (Expired(progress, stalledMs)) {
        return DescriptorWrite::kStalled;
      }
      continue;
    }
    // A pipe that polls writable has room for PIPE_BUF bytes at least.
    const std::size_t piece = blocking ? std::min<std::size_t>(size, PIPE_BUF) : size;
    const ssize_t written = write(fd, data, piece);
    if (written < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
        continue;
      }
      error = errno;
      return DescriptorWrite::kFailed;
    }
    // A write may take less than was offered; the rest goes round again. With a PIPE_BUF of 4096,
    // 10000 bytes on a blocking descriptor leave as 4096, 4096 and 1808 when each piece is taken
    // whole.
    data += written;
    size -= static_cast<std::size_t>(written);
    progress = Clock::now();
  }
  return DescriptorWrite::kWritten;
}
