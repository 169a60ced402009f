#include "design_file/design_file.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <span>

#include "design/input_checks.h"
#include "design/number_reading.h"
#include "design/shown_name.h"
#include "engine/generation.h"
#include "entries/entry_table.h"
#include "files/file_writing.h"
#include "reports/fabrics.h"
#include "reports/material_calculator.h"

namespace {

#ifdef _WIN32
const char* const kPathSeparators = "/\\";
#else
const char* const kPathSeparators = "/";
#endif

QString Key(const char* name) {
  return QString::fromLatin1(name);
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// "diameter" in "design"
std::string MemberName(const char* group, const char* member) {
  return Quoted(member) + " in " + Quoted(group);
}

// The line and column (both from 1, the column in characters) of a byte of
// UTF-8 text, as an editor shows them.
std::string Position(const QByteArray& bytes, qsizetype offset) {
  offset = std::min(offset, bytes.size());
  int line = 1;
  int column = 1;
  for (qsizetype i = 0; i < offset; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == '\n') {
      ++line;
      column = 1;
    } else if ((byte & 0xC0) != 0x80) {
      // Continuation bytes (10xxxxxx) do not advance the column, so a two-byte letter counts as
      // one character.
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The offset of the first byte that is not part of well-formed UTF-8 (no
// overlong forms, no surrogates, nothing above U+10FFFF) or is zero, or -1.
qsizetype FirstInvalidUtf8(const QByteArray& bytes) {
  const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t length = Utf8CharacterLength(text, i);
    // A zero byte is no character of a text file; it is how UTF-16 shows.
    if (length == 0 || text[i] == 0) {
      return static_cast<qsizetype>(i);
    }
    i += length;
  }
  return -1;
}

// The bytes with every number beyond a double's range written as the
// nearest one within it: the largest double of its sign for one too large,
// zero of its sign for one too small. Qt's parser refuses such a number as
// illegal; the checks then refuse the value by its field's range, as typing
// it would. Strings are left as they are.
QByteArray NumbersWithinRange(const QByteArray& bytes) {
  QByteArray out;
  out.reserve(bytes.size());
  const auto digit = [&](qsizetype i) {
    return i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9';
  };
  bool inString = false;
  qsizetype i = 0;
  while (i < bytes.size()) {
    const char c = bytes[i];
    if (inString) {
      out += c;
      if (c == '\\' && i + 1 < bytes.size()) {
        out += bytes[++i];
      } else if (c == '"') {
        inString = false;
      }
      ++i;
      continue;
    }
    if (c == '"') {
      inString = true;
      out += c;
      ++i;
      continue;
    }
    if (c != '-' && !digit(i)) {
      out += c;
      ++i;
      continue;
    }
    // A number as JSON writes it: -?digits(.digits)?([eE][+-]?digits)?
    const qsizetype start = i;
    if (c == '-') {
      ++i;
    }
    // The decimal exponent of its first significant digit, from the digits.
    long long magnitude = 0;
    bool significant = false;
    long long before = 0;
    while (digit(i)) {
      if (bytes[i] != '0' || significant) {
        significant = true;
        ++before;
      }
      ++i;
    }
    magnitude = before;
    if (i < bytes.size() && bytes[i] == '.') {
      ++i;
      while (digit(i)) {
        if (!significant) {
          if (bytes[i] != '0') {
            significant = true;
          } else {
            --magnitude;
          }
        }
        ++i;
      }
    }
    long long exponent = 0;
    if (i < bytes.size() && (bytes[i] == 'e' || bytes[i] == 'E')) {
      ++i;
      const bool negative = i < bytes.size() && bytes[i] == '-';
      if (i < bytes.size() && (bytes[i] == '-' || bytes[i] == '+')) {
        ++i;
      }
      while (digit(i)) {
        exponent = std::min<long long>(exponent * 10 + (bytes[i] - '0'), 1000000);
        ++i;
      }
      exponent = negative ? -exponent : exponent;
    }
    const QByteArray number = bytes.mid(start, i - start);
    double value = 0;
    const auto read =
        std::from_chars(number.constData(), number.constData() + number.size(), value);
    if (significant && read.ec == std::errc::result_out_of_range) {
      const char* sign = c == '-' ? "-" : "";
      out += sign;
      out += magnitude + exponent > 0 ? "1.7976931348623157e308" : "0";
    } else {
      out += number;
    }
  }
  return out;
}

// A group of the file: absent is empty, every member at its default.
bool ReadGroup(const QJsonObject& root, const char* name, QJsonObject& group, std::string& reason) {
  const QJsonValue value = root.value(Key(name));
  // Only a missing group is undefined. A group written as null is a value that is not an object,
  // and it is refused below.
  if (value.isUndefined()) {
    group = {};
    return true;
  }
  if (!value.isObject()) {
    reason = Quoted(name) + " must be an object of named values.";
    return false;
  }
  group = value.toObject();
  return true;
}

// A number member into its text; an absent one keeps the default text.
bool ReadNumberMember(const QJsonValue& value, const EntryRow& row, const NumberLocale& locale,
                      EntryTexts& entries, std::string& reason) {
  if (value.isUndefined()) {
    return true;
  }
  if (!value.isDouble()) {
    reason = MemberName(row.group, row.key) + " must be a number.";
    return false;
  }
  row.place.set(entries, ShortestNumberText(value.toDouble(), locale));
  return true;
}

// The fabric: absent or null, the thickness and density; "weight", the
// fabric_weight; else one of the named fabrics.
bool ReadFabricMember(const QJsonValue& value, const EntryRow& row, EntryTexts& entries,
                      std::string& reason) {
  if (value.isString()) {
    const std::string name = value.toString().toStdString();
    if (name != kTypedFabricWeight && !FabricNamed(name)) {
      reason = MemberName(row.group, row.key) + " must be \"weight\" or one of " +
               FabricNamesText() + ".";
      return false;
    }
    row.place.set(entries, name);
  } else if (!value.isUndefined() && !value.isNull()) {
    reason = MemberName(row.group, row.key) + " must be a fabric's name.";
    return false;
  }
  return true;
}

// One row's member of its group; an absent one leaves the entry as it is.
bool ReadMember(const QJsonObject& group, const EntryRow& row, const NumberLocale& locale,
                EntryTexts& entries, std::string& reason) {
  const QJsonValue value = group.value(Key(row.key));
  switch (row.kind) {
    case EntryKind::kNumber:
      return ReadNumberMember(value, row, locale, entries, reason);
    case EntryKind::kOptionalNumber:
      if (value.isNull()) {
        row.place.set(entries, {});
        return true;
      }
      return ReadNumberMember(value, row, locale, entries, reason);
    case EntryKind::kChoice:
    case EntryKind::kOptionalChoice:
      if (value.isUndefined()) {
        return true;
      }
      for (const char* name : row.names) {
        if (value == QJsonValue(Key(name))) {
          row.place.set(entries, name);
          return true;
        }
      }
      reason = MemberName(row.group, row.key) + " must be " + ChoiceListText(row.names, true) + ".";
      return false;
    case EntryKind::kWord:
      // The check that follows refuses a word it does not know by its name.
      if (value.isUndefined()) {
        return true;
      }
      if (!value.isString()) {
        reason = MemberName(row.group, row.key) + " must be a word in quotes.";
        return false;
      }
      row.place.set(entries, value.toString().toStdString());
      return true;
    case EntryKind::kFabric:
      return ReadFabricMember(value, row, entries, reason);
    case EntryKind::kFlag:
      if (value.isUndefined()) {
        return true;
      }
      if (!value.isBool()) {
        reason = MemberName(row.group, row.key) + " must be true or false.";
        return false;
      }
      row.place.set(entries, value.toBool() ? "true" : "false");
      return true;
  }
  return true;
}

// The groups that every version has, checked before any member; the
// canopy's, which came with families, where its first member is read.
constexpr const char* kFirstGroups[] = {kDesignGroup, kMaterialGroup, kPatternGroup, kFlightGroup,
                                        kFabricGroup};

bool ReadEntries(const QJsonObject& root, const NumberLocale& locale, EntryTexts& entries,
                 std::string& reason) {
  std::map<std::string, QJsonObject, std::less<>> groups;
  for (const char* name : kFirstGroups) {
    if (!ReadGroup(root, name, groups[name], reason)) {
      return false;
    }
  }
  for (const EntryRow& row : EntryRows()) {
    if (!groups.contains(row.group) && !ReadGroup(root, row.group, groups[row.group], reason)) {
      return false;
    }
    if (Applies(row, entries) && !ReadMember(groups[row.group], row, locale, entries, reason)) {
      return false;
    }
  }
  return true;
}

// The file's format and version: a design of this version or an older one.
bool ReadHeader(const QJsonDocument& document, std::string& reason) {
  const std::string notADesign = "The file is not a Velgora design.";
  if (!document.isObject()) {
    reason = notADesign;
    return false;
  }
  const QJsonObject root = document.object();
  if (root.value(QStringLiteral("format")) != QJsonValue(Key(kDesignFileFormat))) {
    reason = notADesign;
    return false;
  }
  const QJsonValue version = root.value(QStringLiteral("version"));
  // A missing or non-numeric version gives 0. The test below also refuses 1.5, whose floor is 1,
  // and so lets through only whole numbers from 1.
  const double number = version.toDouble(0);
  if (!version.isDouble() || number < 1 || std::floor(number) != number) {
    reason = "The file is not a Velgora design: its version is not a whole number from 1.";
    return false;
  }
  // Older versions pass without conversion: members they lack simply keep their defaults in
  // ReadEntries. The number in the message is written with a point, as in the file, because the
  // default locale is passed.
  if (number > kDesignFileVersion) {
    reason = "The file was written by a newer Velgora (design file version " +
             ShortestNumberText(number, {}) + "); this version reads version " +
             std::to_string(kDesignFileVersion) + ".";
    return false;
  }
  return true;
}

// One number member written: the text read in the locale.
bool WriteNumberMember(QJsonObject& group, const EntryRow& row, const std::string& text,
                       const NumberLocale& locale, std::string& reason) {
  const std::optional<double> value = ReadNumber(text, locale);
  if (!value) {
    reason = MemberName(row.group, row.key) + " is not a number: " + Quoted(text);
    return false;
  }
  group.insert(Key(row.key), *value);
  return true;
}

bool IsBlank(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

// True when the entry has the value that a new design starts with.
bool AtDefault(const EntryRow& row, const EntryTexts& entries, const EntryTexts& defaults,
               const NumberLocale& locale) {
  if (row.kind == EntryKind::kOptionalNumber && IsBlank(row.place.get(defaults))) {
    return IsBlank(row.place.get(entries));
  }
  if (IsNumber(row.kind)) {
    const std::optional<double> value = ReadNumber(row.place.get(entries), locale);
    return value && value == ReadNumber(row.place.get(defaults), locale);
  }
  return row.place.get(entries) == row.place.get(defaults);
}

// One row's member written over its group's.
bool WriteMember(QJsonObject& group, const EntryRow& row, const EntryTexts& entries,
                 const NumberLocale& locale, std::string& reason) {
  const std::string text = row.place.get(entries);
  switch (row.kind) {
    case EntryKind::kNumber:
      return WriteNumberMember(group, row, text, locale, reason);
    case EntryKind::kOptionalNumber:
      if (IsBlank(text)) {
        group.insert(Key(row.key), QJsonValue::Null);
        return true;
      }
      return WriteNumberMember(group, row, text, locale, reason);
    case EntryKind::kOptionalChoice:
    case EntryKind::kFabric:
      if (text.empty()) {
        group.remove(Key(row.key));
        return true;
      }
      [[fallthrough]];
    case EntryKind::kChoice:
    case EntryKind::kWord:
      group.insert(Key(row.key), QString::fromStdString(text));
      return true;
    case EntryKind::kFlag:
      group.insert(Key(row.key), text == "true");
      return true;
  }
  return true;
}

// The flight's checks, each on an entry that is given.
bool CheckFlightEntries(const EntryTexts& entries, const NumberLocale& locale,
                        const ShowMessage& show) {
  for (const EntryRow& row : EntryRows()) {
    if (!row.flightField || !Applies(row, entries)) {
      continue;
    }
    const std::string text = row.place.get(entries);
    if (row.kind == EntryKind::kOptionalNumber && IsBlank(text)) {
      continue;
    }
    FlightRefusal refusal;
    if (!ReadFlightNumber(*row.flightField, text, locale, refusal)) {
      show(refusal.message);
      return false;
    }
  }
  return true;
}

// The name a message gives the file: its last part, or all that was
// given where that ends in a slash.
std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of(kPathSeparators);
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  return ShownName(last.empty() ? path : last);
}

std::string CannotOpen(const std::string& path) {
  return NameOf(path) + " cannot be opened.  ";
}

std::string CannotSave(const std::string& path) {
  return NameOf(path) + " cannot be saved.  ";
}

#ifndef _WIN32
// What a name that is no regular file leads to, as the refusal says it.
std::string WhatItIs(mode_t mode) {
  if (S_ISDIR(mode)) {
    return "it is a folder";
  }
  if (S_ISFIFO(mode)) {
    return "it is a FIFO, not a regular file";
  }
  if (S_ISSOCK(mode)) {
    return "it is a socket, not a regular file";
  }
  return "it is a device, not a regular file";
}
#endif

// The file's bytes, one more than a design file may have at most; nothing,
// with the reason, where it cannot be read. A FIFO or device is refused
// before a read could wait for a writer that never comes.
#ifdef _WIN32
// The system's reason, to stand in a sentence: Windows' texts bring their
// own full stop.
std::string Reason(const QFile& file) {
  std::string reason = file.errorString().toStdString();
  if (reason.ends_with('.')) {
    reason.pop_back();
  }
  return reason;
}
#endif

std::optional<QByteArray> ReadDesignBytes(const std::string& path, std::string& reason) {
#ifdef _WIN32
  QFile file(QString::fromStdString(path));
  if (path.empty() || !file.open(QIODevice::ReadOnly)) {
    reason = path.empty() ? std::string(std::strerror(ENOENT)) : Reason(file);
    return std::nullopt;
  }
  QByteArray bytes = file.read(kMaxDesignFileBytes + 1);
  if (file.error() != QFileDevice::NoError) {
    reason = Reason(file);
    return std::nullopt;
  }
  return bytes;
#else
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  const auto fail = [&](const std::string& why) {
    reason = why;
    close(fd);
    return std::nullopt;
  };
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    return fail(std::strerror(errno));
  }
  if (!S_ISREG(st.st_mode)) {
    return fail(WhatItIs(st.st_mode));
  }
  QByteArray bytes(kMaxDesignFileBytes + 1, Qt::Uninitialized);
  qsizetype size = 0;
  while (size < bytes.size()) {
    const ssize_t got =
        read(fd, bytes.data() + size, static_cast<std::size_t>(bytes.size() - size));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return fail(std::strerror(errno));
    }
    if (got == 0) {
      break;
    }
    size += got;
  }
  close(fd);
  bytes.truncate(size);
  return bytes;
#endif
}

// The first message a check shows, kept.
struct FirstMessage {
  std::string text;
  ShowMessage Show() {
    // The returned function holds a pointer to this object, so the object must outlive it and stay
    // in place. The callers below keep it as a local for the whole check.
    return [this](const std::string& message) {
      if (text.empty()) {
        text = message;
      }
    };
  }
};

}  // namespace

DesignEntries DefaultDesignEntries(const NumberLocale& locale) {
  return {DefaultEntryTexts(locale), {}};
}

std::optional<DesignEntries> ParseDesignFile(const QByteArray& bytes, const NumberLocale& locale,
                                             std::string& reason) {
  if (bytes.trimmed().isEmpty()) {
    reason = "The file is empty.";
    return std::nullopt;
  }
  if (const qsizetype bad = FirstInvalidUtf8(bytes); bad >= 0) {
    reason = "The file is not UTF-8 text (" + Position(bytes, bad) + ").";
    return std::nullopt;
  }
  QJsonParseError error;
  QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error == QJsonParseError::IllegalNumber) {
    QJsonParseError within;
    const QJsonDocument read = QJsonDocument::fromJson(NumbersWithinRange(bytes), &within);
    if (within.error == QJsonParseError::NoError) {
      document = read;
      error = within;
    }
  }
  if (error.error != QJsonParseError::NoError) {
    // A lone number, string, true, false or null is JSON too, which Qt's
    // parser takes only inside an array or object.
    QJsonParseError inArray;
    QJsonDocument::fromJson("[" + bytes + "]", &inArray);
    if (inArray.error == QJsonParseError::NoError) {
      reason = "The file is not a Velgora design.";
      return std::nullopt;
    }
    // Qt's parser has stepped over the first character of a value it does
    // not know; its other errors stand where it stopped.
    const qsizetype offset = error.error == QJsonParseError::IllegalValue && error.offset > 0
                                 ? error.offset - 1
                                 : error.offset;
    reason = "The file is not JSON: " + error.errorString().toStdString() + " at " +
             Position(bytes, offset) + ".";
    return std::nullopt;
  }
  if (!ReadHeader(document, reason)) {
    return std::nullopt;
  }
  DesignEntries entries = DefaultDesignEntries(locale);
  entries.source = document.object();
  if (!ReadEntries(entries.source, locale, entries, reason)) {
    return std::nullopt;
  }
  return entries;
}

std::optional<QByteArray> DesignFileBytes(const DesignEntries& entries, const NumberLocale& locale,
                                          std::string& reason) {
  QJsonObject root = entries.source;
  root.insert(QStringLiteral("format"), Key(kDesignFileFormat));
  // Only a family needs the canopy group and version 2; a dome's file stays
  // as one written before families, readable by an older Velgora.
  const bool family = entries.canopy.family != "dome";
  const bool canopy = family || root.contains(Key(kCanopyGroup));
  const EntryTexts defaults = DefaultEntryTexts(locale);
  // Each group over the one the file had, so that its unknown members stay.
  std::map<std::string, QJsonObject, std::less<>> groups;
  for (const EntryRow& row : EntryRows()) {
    if (!canopy && row.group == std::string_view(kCanopyGroup)) {
      continue;
    }
    if (!groups.contains(row.group)) {
      groups[row.group] = root.value(Key(row.group)).toObject();
    }
    QJsonObject& group = groups[row.group];
    if (!Applies(row, entries) || (row.leftOutAtDefault && !group.contains(Key(row.key)) &&
                                   AtDefault(row, entries, defaults, locale))) {
      continue;
    }
    if (!WriteMember(group, row, entries, locale, reason)) {
      return std::nullopt;
    }
  }
  for (const auto& [name, group] : groups) {
    root.insert(QString::fromStdString(name), group);
  }
  root.insert(QStringLiteral("version"), family ? kDesignFileVersion : 1);
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

EntriesCheck CheckDesignEntries(const DesignEntries& entries, const NumberLocale& locale,
                                DesignRecord& record, const DesignGeneration& generate,
                                const ShowMessage& show) {
  const int algorithmIndex = ListIndex(entries.algorithm);
  if (!RunInputChecks(entries.design, locale, algorithmIndex, show) ||
      !CheckMaterialTexts(entries.thickness, entries.density, locale, show)) {
    return EntriesCheck::kRefused;
  }
  // The pattern's checks measure the vent against the generated profile.
  generate(entries, record);
  if (record.bCancel) {
    return EntriesCheck::kCancelled;
  }
  // The calculator's own limits: a volume or mass beyond a double.
  if (CalculateMaterial(record, entries.thickness, entries.density, locale).volume.empty()) {
    show(kMaterialTooLarge);
    return EntriesCheck::kRefused;
  }
  // A design the pattern cannot cut is refused by the pattern when it is
  // asked for, not here: the file holds the choices, and the others stand.
  const ShowMessage quiet = [](const std::string&) {};
  if (CheckPatternDesign(record, quiet) &&
      !ReadPatternOptions(entries.pattern, record, locale, show)) {
    return EntriesCheck::kRefused;
  }
  // The fabric's own numbers; whether the roll holds a piece of this design
  // is the layout's to say, when one is asked for.
  if (!CheckFabricTexts(entries.fabric.texts, FabricWidthUnit::Centimetres, locale, show) ||
      !CheckFlightEntries(entries, locale, show)) {
    return EntriesCheck::kRefused;
  }
  // The family, and the allowances against its own size.
  std::string refusal;
  const std::optional<CanopyParameters> canopy = ReadCanopyTexts(entries.canopy, locale, refusal);
  if (!canopy) {
    show(refusal);
    return EntriesCheck::kRefused;
  }
  if (canopy->family != CanopyFamily::Dome) {
    PatternRefusal allowances;
    if (!ReadCanopyPatternOptions(entries.pattern, *canopy, locale, allowances)) {
      show(allowances.message);
      return EntriesCheck::kRefused;
    }
  }
  return EntriesCheck::kAccepted;
}

bool IsDesignFileName(std::string_view path) {
  const std::string_view suffix = kDesignFileSuffix;
  if (path.size() < suffix.size()) {
    return false;
  }
  const std::string_view end = path.substr(path.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    const char c = end[i] >= 'A' && end[i] <= 'Z' ? static_cast<char>(end[i] - 'A' + 'a') : end[i];
    if (c != suffix[i]) {
      return false;
    }
  }
  return true;
}

DesignFileOutcome OpenDesignFile(const std::string& path, const NumberLocale& locale,
                                 DesignRecord& record, const DesignGeneration& generate) {
  DesignFileOutcome outcome;
  std::string unread;
  const std::optional<QByteArray> read = ReadDesignBytes(path, unread);
  if (!read) {
    outcome.message = CannotOpen(path) + "The file cannot be read: " + unread + ".";
    return outcome;
  }
  // After the read, which names a folder or a FIFO for what it is.
  if (!IsDesignFileName(path)) {
    outcome.message = CannotOpen(path) + "A design file's name ends in " + kDesignFileSuffix + ".";
    return outcome;
  }
  const QByteArray& bytes = *read;
  // One byte more than a design file may have tells a file that is too large
  // without reading it all.
  if (bytes.size() > kMaxDesignFileBytes) {
    outcome.message = CannotOpen(path) + "The file is larger than a design file can be (" +
                      std::to_string(kMaxDesignFileBytes) + " bytes).";
    return outcome;
  }
  std::string reason;
  std::optional<DesignEntries> entries = ParseDesignFile(bytes, locale, reason);
  if (!entries) {
    outcome.message = CannotOpen(path) + reason;
    return outcome;
  }
  FirstMessage refusal;
  switch (CheckDesignEntries(*entries, locale, record, generate, refusal.Show())) {
    case EntriesCheck::kAccepted:
      outcome.entries = std::move(entries);
      break;
    case EntriesCheck::kRefused:
      outcome.message = CannotOpen(path) + refusal.text;
      break;
    case EntriesCheck::kCancelled:
      outcome.cancelled = true;
      break;
  }
  return outcome;
}

DesignFileOutcome SaveDesignFile(const std::string& path, const DesignEntries& entries,
                                 const NumberLocale& locale, DesignRecord& record,
                                 const DesignGeneration& generate) {
  DesignFileOutcome outcome;
  FirstMessage refusal;
  switch (CheckDesignEntries(entries, locale, record, generate, refusal.Show())) {
    case EntriesCheck::kAccepted:
      break;
    case EntriesCheck::kRefused:
      outcome.message = CannotSave(path) + refusal.text;
      return outcome;
    case EntriesCheck::kCancelled:
      outcome.cancelled = true;
      return outcome;
  }
  std::string error;
  if (!WriteDesignFile(path, entries, locale, error)) {
    outcome.message = CannotSave(path) + error + ".";
  }
  return outcome;
}

bool WriteDesignFile(const std::string& path, const DesignEntries& entries,
                     const NumberLocale& locale, std::string& error,
                     const std::function<bool()>& cancelled) {
  const std::optional<QByteArray> bytes = DesignFileBytes(entries, locale, error);
  if (!bytes) {
    return false;
  }
  return WriteFileBytes(
      path, std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())), error,
      cancelled);
}
