// Writing to what may be a FIFO, a pipe or a terminal, where the system
// would wait for a reader as long as it takes, deaf to the signals the
// program ends on. POSIX only.
#pragma once

#include <cstddef>
#include <functional>

// How long a reader may take no byte (or a FIFO stay without one) before the
// write gives up.
inline constexpr int kStalledWriteSeconds = 30;

enum class DescriptorWrite { kWritten, kFailed, kCancelled, kStalled };

// Asked between waits of at most 50 ms; true stops the write.
using DescriptorCancel = std::function<bool()>;

// Opens path for writing as a FIFO or device is written: at once where a
// reader is there, else again until one comes, `cancelled` says so or
// stalledMs pass. The descriptor (non-blocking), or -1 with `outcome` and,
// for kFailed, the system's error number in `error`.
int OpenForWriting(const char* path, const DescriptorCancel& cancelled, DescriptorWrite& outcome,
                   int& error, int stalledMs = kStalledWriteSeconds * 1000);

// Writes all of data to fd, waiting for room in slices of at most 50 ms, so
// that `cancelled` is asked while a reader is slow; kStalled once stalledMs
// pass without a byte taken. A blocking descriptor (standard output's pipe)
// is written in pieces no larger than the room the system reports, so that
// no write waits. kFailed leaves the system's error number in `error`.
DescriptorWrite WriteToDescriptor(int fd, const char* data, std::size_t size,
                                  const DescriptorCancel& cancelled, int& error,
                                  int stalledMs = kStalledWriteSeconds * 1000);
