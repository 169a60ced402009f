/*
 * Picks a format from a path, gives the date for the title block and makes or writes the pattern
 * file. PatternFileBytes hands the work to one writer per format and brings the results to a
 * QByteArray; WritePatternFile saves those bytes. The date is not looked up on that way: the
 * caller puts it in PatternInfo beforehand.
 */
#include "pattern_files/pattern_files.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "pattern_files/pattern_writers.h"

std::optional<PatternFormat> PatternFormatFor(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  // A slash after the last dot means the dot belongs to a folder, as in "v1.2/pattern", and the
  // file has no extension.
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) {
    return std::nullopt;
  }
  std::string extension = path.substr(dot + 1);
  // Taken as unsigned char because tolower is undefined for negative values, which bytes outside
  // ASCII can be.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "pdf") {
    return PatternFormat::Pdf;
  }
  if (extension == "svg") {
    return PatternFormat::Svg;
  }
  if (extension == "dxf") {
    return PatternFormat::Dxf;
  }
  return std::nullopt;
}

std::optional<long long> SourceDateEpoch() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch == nullptr || *epoch == 0) {
    return std::nullopt;
  }
  long long seconds = 0;
  const char* end = epoch + std::char_traits<char>::length(epoch);
  const auto read = std::from_chars(epoch, end, seconds);
  // The whole text has to be read: "12x" stops early and a number too large for long long sets an
  // error, and both count as not set.
  if (read.ec != std::errc() || read.ptr != end) {
    return std::nullopt;
  }
  return seconds;
}

// With 86399 seconds this gives 1970-01-01, with 86400 the next day; without the variable the
// local date is used.
std::string PatternDate() {
  if (const std::optional<long long> seconds = SourceDateEpoch()) {
    return QDateTime::fromSecsSinceEpoch(*seconds, QTimeZone::utc())
        .date()
        .toString(Qt::ISODate)
        .toStdString();
  }
  return QDate::currentDate().toString(Qt::ISODate).toStdString();
}

std::optional<QByteArray> PatternFileBytes(PatternFormat format, const DesignRecord& record,
                                           const GorePattern& pattern, const PatternTiling& tiling,
                                           const PatternInfo& info, std::string& error,
                                           const WriteCancel& cancelled) {
  // Only the PDF uses the tiling and can be cancelled; the SVG has no failure to report.
  switch (format) {
    case PatternFormat::Pdf:
      return PatternPdf(record, pattern, tiling, info, error, cancelled);
    case PatternFormat::Svg:
      return QByteArray::fromStdString(PatternSvg(record, pattern, info));
    case PatternFormat::Dxf:
      if (const std::optional<std::string> dxf = PatternDxf(record, pattern, info, error)) {
        return QByteArray::fromStdString(*dxf);
      }
      return std::nullopt;
  }
  return std::nullopt;
}

bool WritePatternFile(const std::string& path, PatternFormat format, const DesignRecord& record,
                      const GorePattern& pattern, const PatternTiling& tiling,
                      const PatternInfo& info, std::string& error) {
  const std::optional<QByteArray> bytes =
      PatternFileBytes(format, record, pattern, tiling, info, error);
  // When no bytes were made, the target is not touched and `error` keeps the writer's reason.
  return bytes && WriteFileBytes(path, *bytes, error);
}
