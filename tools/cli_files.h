// What the commands that write a file share: the checks made before a
// generation, and where the output goes.
#pragma once

#include <optional>
#include <string>

#include "design/design_record.h"
#include "tools/cli_design.h"

// The typed design before its generation, as far as the pattern's texts
// are checked against it: its diameter and panels, and a cone for its
// outline, whose widest diameter is the typed one. The texts' numbers and
// ranges and the vent against the diameter are refused with it at once, not
// after a generation that can take minutes; the generated design is checked
// again.
void SetTypedDesign(const CheckedDesign& design, DesignRecord& record);

// Nothing, or the reason why no file can be written in the output's folder.
std::optional<std::string> FolderRefusal(const std::string& path);

// True when the output is this process's standard output: "-", or a name
// for it such as /dev/stdout. The line about the file then goes to standard
// error, so that it does not end up inside the file.
bool IsStandardOutput(const std::string& path);
