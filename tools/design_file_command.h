#pragma once

#include <csignal>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "tools/cli_options.h"

// velgora-cli and design files: `--design FILE` for every command (the file's
// values first, the options given beside it override them), and
// `save --output FILE.velgora` with every option, which writes one.
//
// Nothing when the tokens use neither, so that RunCli goes on with them as
// they are; otherwise the exit status: a refused file 2 with the message the
// windows show for it, an output that cannot be written 1 (and no file),
// usage errors 64. A build without Qt refuses both with 64.
std::optional<int> RunDesignFileOptions(const std::vector<CliToken>& tokens, std::ostream& out,
                                        std::ostream& err,
                                        const volatile std::sig_atomic_t* interrupted);
