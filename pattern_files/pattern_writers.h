// The three formats behind PatternFileBytes, each made in memory.
#pragma once

#include <QByteArray>
#include <optional>
#include <string>

#include "pattern_files/pattern_files.h"

// The PDF: one page per printed tile, each at its paper's exact size.
// Nothing, with the reason, when a step of Qt's PDF writer fails.
std::optional<QByteArray> PatternPdf(const DesignRecord& record, const GorePattern& pattern,
                                     const PatternTiling& tiling, const PatternInfo& info,
                                     std::string& error, const WriteCancel& cancelled = {});

// The SVG: one sheet, the pattern at true size with a margin around it.
std::string PatternSvg(const DesignRecord& record, const GorePattern& pattern,
                       const PatternInfo& info);

// The DXF, in dxflib's R12 form; nothing, with the reason, when dxflib
// cannot write R12.
std::optional<std::string> PatternDxf(const DesignRecord& record, const GorePattern& pattern,
                                      const PatternInfo& info, std::string& error);
