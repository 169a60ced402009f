#include "pattern_files/pattern_files.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTimeZone>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <system_error>

#include "pattern_files/pattern_writers.h"

namespace {

// Writes through a temporary file beside `path`, renamed into place only
// once it is complete, so that a failure leaves neither file.
bool WriteThroughTemporary(const std::string& path,
                           const std::function<bool(const QString&, std::string&)>& write,
                           std::string& error) {
  const QFileInfo target(QString::fromStdString(path));
  QTemporaryFile temporary(
      target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
  if (!temporary.open()) {
    error = temporary.errorString().toStdString();
    return false;
  }
  const QString name = temporary.fileName();
  temporary.close();
  temporary.setAutoRemove(false);
  const auto fail = [&] {
    QFile::remove(name);
    return false;
  };
  if (!write(name, error)) {
    return fail();
  }
  // A temporary file is private to its owner; the pattern is an ordinary file.
  QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                  QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
  std::error_code code;
  std::filesystem::rename(name.toStdString(), path, code);
  if (code) {
    error = code.message();
    return fail();
  }
  return true;
}

bool WriteBytes(const QString& name, const QByteArray& bytes, std::string& error) {
  QFile file(name);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
      !file.flush()) {
    error = file.errorString().toStdString();
    return false;
  }
  file.close();
  if (file.error() != QFileDevice::NoError) {
    error = file.errorString().toStdString();
    return false;
  }
  return true;
}

}  // namespace

std::optional<PatternFormat> PatternFormatFor(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) {
    return std::nullopt;
  }
  std::string extension = path.substr(dot + 1);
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

std::string PatternDate() {
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != 0) {
    long long seconds = 0;
    const char* end = epoch + std::char_traits<char>::length(epoch);
    const auto read = std::from_chars(epoch, end, seconds);
    if (read.ec == std::errc() && read.ptr == end) {
      return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc())
          .date()
          .toString(Qt::ISODate)
          .toStdString();
    }
  }
  return QDate::currentDate().toString(Qt::ISODate).toStdString();
}

bool WritePatternFile(const std::string& path, PatternFormat format, const DesignRecord& record,
                      const GorePattern& pattern, const PatternTiling& tiling,
                      const PatternInfo& info, std::string& error) {
  return WriteThroughTemporary(
      path,
      [&](const QString& name, std::string& reason) {
        switch (format) {
          case PatternFormat::Pdf:
            return WriteBytes(name, PatternPdf(record, pattern, tiling, info), reason);
          case PatternFormat::Svg:
            return WriteBytes(name, QByteArray::fromStdString(PatternSvg(record, pattern, info)),
                              reason);
          case PatternFormat::Dxf:
            return WritePatternDxf(name.toStdString(), record, pattern, info, reason);
        }
        return false;
      },
      error);
}
