// The one road to a file: the new bytes go into a temporary file beside the
// target, which replaces the old file only once it is complete. Plain C++,
// so that every layer that writes a file can take it without the pattern's
// or the windows' libraries.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Asked between the steps of a long piece of work; true stops it.
using WriteCancel = std::function<bool()>;

// Writes `bytes` to `path` (the system's bytes of the name; UTF-8 on
// Windows): the old file is replaced only once the new one is complete and
// keeps its permissions; a new file gets the umask's. A FIFO or a device is
// written as it is. On failure returns false with the reason in `error`, the
// old file untouched and no temporary file left.
bool WriteFileBytes(const std::string& path, std::string_view bytes, std::string& error,
                    const WriteCancel& cancelled = {});
