/*
 * Converts paths between QString and bytes: UTF-8 on Windows, QFile's file-name encoding
 * elsewhere.
 */
#include "pattern_files/pattern_files.h"

#include <QFile>

std::string FileNameBytes(const QString& path) {
#ifdef _WIN32
  return path.toStdString();
#else
  return QFile::encodeName(path).toStdString();
#endif
}

// Must decode as FileNameBytes encodes, or non-ASCII names come back changed.
QString FileNameOf(const std::string& bytes) {
#ifdef _WIN32
  return QString::fromStdString(bytes);
#else
  return QFile::decodeName(QByteArray::fromStdString(bytes));
#endif
}
