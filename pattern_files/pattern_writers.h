// The three formats behind WritePatternFile.
#pragma once

#include <QByteArray>
#include <string>

#include "pattern_files/pattern_files.h"

// The PDF: one page per printed tile, each at its paper's exact size.
QByteArray PatternPdf(const DesignRecord& record, const GorePattern& pattern,
                      const PatternTiling& tiling, const PatternInfo& info);

// The SVG: one sheet, the pattern at true size with a margin around it.
std::string PatternSvg(const DesignRecord& record, const GorePattern& pattern,
                       const PatternInfo& info);

// The DXF, written by dxflib to `path`, which it creates.
bool WritePatternDxf(const std::string& path, const DesignRecord& record,
                     const GorePattern& pattern, const PatternInfo& info, std::string& error);
