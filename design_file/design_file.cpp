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
#include <span>

#include "design/input_checks.h"
#include "design/number_reading.h"
#include "design/shown_name.h"
#include "engine/generation.h"
#include "pattern_files/pattern_files.h"
#include "reports/fabrics.h"
#include "reports/material_calculator.h"

namespace {

#ifdef _WIN32
const char* const kPathSeparators = "/\\";
#else
const char* const kPathSeparators = "/";
#endif

const char* const kDesignGroup = "design";
const char* const kMaterialGroup = "material";
const char* const kPatternGroup = "pattern";
const char* const kFlightGroup = "flight";
const char* const kFabricGroup = "fabric";
const char* const kCanopyGroup = "canopy";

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

// The names a choice takes, as a message lists them: "a", "b" or "c".
std::string ChoiceList(std::span<const char* const> names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) {
      list += i + 1 == names.size() ? " or " : ", ";
    }
    list += Quoted(names[i]);
  }
  return list;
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

constexpr std::array<const char*, 2> kCdAreaNames = {"fabric", "opening"};
constexpr std::array<const char*, 2> kFlightUnitNames = {"metric", "imperial"};
constexpr std::array<const char*, 2> kSizeForNames = {"rate", "time"};
constexpr std::array<const char*, 2> kWindProfileNames = {"uniform", "power"};
constexpr std::array<const char*, 3> kGrainNames = {"along", "across", "bias"};

// The Descent and Size window's numbers, as velgora-cli's options name them;
// the target and the measured rate follow.
struct FlightNumber {
  const char* name;
  std::string FlightTexts::*text;
  FlightField field;
  bool mayBeEmpty;  // null in the file
  // A member that older files lack is left out of a file that lacks it while
  // it has its default (empty, or this number), so that saving such a file
  // unedited keeps its bytes.
  bool leftOutAtDefault = false;
  double defaultValue = 0;
};
constexpr FlightNumber kFlightNumbers[] = {
    {"payload_mass", &FlightTexts::payloadMass, FlightField::kPayloadMass, true},
    // null: the default Cd, on the area cd_area names.
    {"cd", &FlightTexts::cd, FlightField::kCd, true},
    {"altitude", &FlightTexts::altitude, FlightField::kAltitude, false},
    {"temperature", &FlightTexts::temperature, FlightField::kTemperature, true},
    {"air_density", &FlightTexts::airDensity, FlightField::kAirDensity, true},
    {"drop_height", &FlightTexts::dropHeight, FlightField::kDropHeight, false},
    {"deploy_speed", &FlightTexts::deploySpeed, FlightField::kDeploySpeed, true},
    {"cx", &FlightTexts::cx, FlightField::kCx, false},
    {"line_factor", &FlightTexts::lineFactor, FlightField::kLineFactor, false},
    {"wind_speed", &FlightTexts::windSpeed, FlightField::kWindSpeed, false, true, 0},
    {"wind_height", &FlightTexts::windHeight, FlightField::kWindHeight, false, true,
     kDefaultWindHeightM},
    {"max_energy", &FlightTexts::maxLandingEnergy, FlightField::kMaxLandingEnergy, true, true},
    {"max_drift", &FlightTexts::maxDrift, FlightField::kMaxDrift, true, true},
    {"min_time_aloft", &FlightTexts::minTimeAloft, FlightField::kMinTimeAloft, true, true},
    {"max_time_aloft", &FlightTexts::maxTimeAloft, FlightField::kMaxTimeAloft, true, true},
    // g/m², used where "fabric" is "weight".
    {"fabric_weight", &FlightTexts::fabricWeight, FlightField::kFabricWeight, true, true},
    // g/m; null: the lines are not weighed.
    {"line_weight", &FlightTexts::lineWeight, FlightField::kLineWeight, true, true},
};

bool AtDefault(const FlightNumber& number, const std::string& text, const NumberLocale& locale) {
  if (number.mayBeEmpty) {
    return text.find_first_not_of(' ') == std::string::npos;
  }
  return ReadNumber(text, locale) == number.defaultValue;
}

// The member that holds the target: the rate or the time to size for.
const char* TargetMember(const FlightEntries& flight) {
  return flight.sizeFor == "time" ? "descent_time" : "descent_rate";
}
FlightField TargetField(const FlightEntries& flight) {
  return flight.sizeFor == "time" ? FlightField::kDescentTime : FlightField::kDescentRate;
}

// A group of the file: absent is empty, every member at its default.
bool ReadGroup(const QJsonObject& root, const char* name, QJsonObject& group, std::string& reason) {
  const QJsonValue value = root.value(Key(name));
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
bool ReadNumberMember(const QJsonObject& group, const char* groupName, const char* name,
                      const NumberLocale& locale, std::string& text, std::string& reason) {
  const QJsonValue value = group.value(Key(name));
  if (value.isUndefined()) {
    return true;
  }
  if (!value.isDouble()) {
    reason = MemberName(groupName, name) + " must be a number.";
    return false;
  }
  text = ShortestNumberText(value.toDouble(), locale);
  return true;
}

// A choice member; an absent one leaves `choice` as it is.
bool ReadChoiceMember(const QJsonObject& group, const char* groupName, const char* name,
                      std::span<const char* const> names, std::string& choice,
                      std::string& reason) {
  const QJsonValue value = group.value(Key(name));
  if (value.isUndefined()) {
    return true;
  }
  for (const char* candidate : names) {
    if (value == QJsonValue(Key(candidate))) {
      choice = candidate;
      return true;
    }
  }
  reason = MemberName(groupName, name) + " must be " + ChoiceList(names) + ".";
  return false;
}

constexpr std::array<const char*, 2> kAlgorithmNames = {"angle", "tangent"};
// As the file and velgora-cli name them.
constexpr std::array<const char*, kPapers.size()> kPaperNames = [] {
  std::array<const char*, kPapers.size()> names{};
  for (std::size_t i = 0; i < kPapers.size(); ++i) {
    names[i] = kPapers[i].name;
  }
  return names;
}();
constexpr std::array<const char*, 2> kUnitNames = {"mm", "in"};

const char* AlgorithmName(ProfileAlgorithm algorithm) {
  return kAlgorithmNames[static_cast<std::size_t>(ListIndex(algorithm))];
}

// A number member that may be null, as an empty field: into its text.
bool ReadNumberOrNull(const QJsonObject& group, const char* groupName, const char* name,
                      const NumberLocale& locale, std::string& text, std::string& reason) {
  if (group.value(Key(name)).isNull()) {
    text.clear();
    return true;
  }
  return ReadNumberMember(group, groupName, name, locale, text, reason);
}

bool ReadFlight(const QJsonObject& group, const NumberLocale& locale, FlightEntries& flight,
                std::string& reason) {
  for (const FlightNumber& number : kFlightNumbers) {
    std::string& text = flight.texts.*number.text;
    if (!(number.mayBeEmpty ? ReadNumberOrNull : ReadNumberMember)(group, kFlightGroup, number.name,
                                                                   locale, text, reason)) {
      return false;
    }
  }
  const QJsonValue canopyMass = group.value(QStringLiteral("canopy_mass"));
  if (!canopyMass.isUndefined() && !canopyMass.isBool()) {
    reason = MemberName(kFlightGroup, "canopy_mass") + " must be true or false.";
    return false;
  }
  flight.texts.includeCanopyMass = canopyMass.toBool(flight.texts.includeCanopyMass);
  std::string cdArea = flight.texts.cdArea == CdArea::kOpening ? "opening" : "fabric";
  std::string windProfile = WindProfileName(flight.texts.windProfile);
  if (!ReadChoiceMember(group, kFlightGroup, "cd_area", kCdAreaNames, cdArea, reason) ||
      !ReadChoiceMember(group, kFlightGroup, "wind_profile", kWindProfileNames, windProfile,
                        reason) ||
      !ReadChoiceMember(group, kFlightGroup, "units", kFlightUnitNames, flight.units, reason) ||
      !ReadChoiceMember(group, kFlightGroup, "size_for", kSizeForNames, flight.sizeFor, reason)) {
    return false;
  }
  flight.texts.cdArea = cdArea == "opening" ? CdArea::kOpening : CdArea::kFabric;
  // The fabric: absent or null, the thickness and density; "weight", the
  // fabric_weight; else one of the named fabrics.
  const QJsonValue fabric = group.value(QStringLiteral("fabric"));
  if (fabric.isString()) {
    const std::string name = fabric.toString().toStdString();
    if (name != kTypedFabricWeight && !FabricNamed(name)) {
      reason = MemberName(kFlightGroup, "fabric") + " must be \"weight\" or one of " +
               FabricNamesText() + ".";
      return false;
    }
    flight.texts.fabric = name;
  } else if (!fabric.isUndefined() && !fabric.isNull()) {
    reason = MemberName(kFlightGroup, "fabric") + " must be a fabric's name.";
    return false;
  }
  flight.texts.windProfile =
      windProfile == "power" ? WindProfile::kPowerLaw : WindProfile::kUniform;
  return ReadNumberOrNull(group, kFlightGroup, TargetMember(flight), locale, flight.target,
                          reason) &&
         ReadNumberOrNull(group, kFlightGroup, "measured_rate", locale, flight.measuredRate,
                          reason);
}

bool ReadFabric(const QJsonObject& group, const NumberLocale& locale, FabricEntries& fabric,
                std::string& reason) {
  std::string grain = FabricGrainName(fabric.grain);
  if (!ReadNumberMember(group, kFabricGroup, "roll_width", locale, fabric.texts.rollWidth,
                        reason) ||
      !ReadNumberMember(group, kFabricGroup, "gap", locale, fabric.texts.gap, reason) ||
      !ReadNumberOrNull(group, kFabricGroup, "pieces", locale, fabric.texts.pieces, reason) ||
      !ReadChoiceMember(group, kFabricGroup, "grain", kGrainNames, grain, reason)) {
    return false;
  }
  fabric.grain = FabricGrainNamed(grain).value_or(fabric.grain);
  return true;
}

// The canopy's members: numbers into their texts, words as they are (the
// check that follows refuses an unknown family by its name).
bool ReadCanopy(const QJsonObject& group, const NumberLocale& locale, CanopyTexts& canopy,
                std::string& reason) {
  for (const CanopyField& field : kCanopyFields) {
    std::string& text = canopy.*field.text;
    if (field.number) {
      if (!ReadNumberMember(group, kCanopyGroup, field.member, locale, text, reason)) {
        return false;
      }
      continue;
    }
    const QJsonValue value = group.value(Key(field.member));
    if (value.isUndefined()) {
      continue;
    }
    if (!value.isString()) {
      reason = MemberName(kCanopyGroup, field.member) + " must be a word in quotes.";
      return false;
    }
    text = value.toString().toStdString();
  }
  return true;
}

bool ReadEntries(const QJsonObject& root, const NumberLocale& locale, DesignEntries& entries,
                 std::string& reason) {
  QJsonObject design;
  QJsonObject material;
  QJsonObject pattern;
  QJsonObject flight;
  QJsonObject fabric;
  if (!ReadGroup(root, kDesignGroup, design, reason) ||
      !ReadGroup(root, kMaterialGroup, material, reason) ||
      !ReadGroup(root, kPatternGroup, pattern, reason) ||
      !ReadGroup(root, kFlightGroup, flight, reason) ||
      !ReadGroup(root, kFabricGroup, fabric, reason)) {
    return false;
  }
  InputTexts& texts = entries.design;
  const auto number = [&](const QJsonObject& group, const char* groupName, const char* name,
                          std::string& text) {
    return ReadNumberMember(group, groupName, name, locale, text, reason);
  };
  if (!number(design, kDesignGroup, "diameter", texts.diameter) ||
      !number(design, kDesignGroup, "height", texts.height) ||
      !number(design, kDesignGroup, "overhang", texts.overhang) ||
      !number(design, kDesignGroup, "panels", texts.panels) ||
      !number(design, kDesignGroup, "points", texts.points) ||
      !number(design, kDesignGroup, "precision", texts.precision)) {
    return false;
  }
  std::string algorithm = AlgorithmName(entries.algorithm);
  if (!ReadChoiceMember(design, kDesignGroup, "algorithm", kAlgorithmNames, algorithm, reason)) {
    return false;
  }
  entries.algorithm = algorithm == kAlgorithmNames[0] ? ProfileAlgorithm::kAngleRepetition
                                                      : ProfileAlgorithm::kTangentPoints;

  if (!number(material, kMaterialGroup, "thickness", entries.thickness) ||
      !number(material, kMaterialGroup, "density", entries.density)) {
    return false;
  }

  PatternTexts& allowances = entries.pattern;
  if (!number(pattern, kPatternGroup, "seam_allowance", allowances.seamAllowance) ||
      !number(pattern, kPatternGroup, "hem_allowance", allowances.hemAllowance) ||
      !number(pattern, kPatternGroup, "vent_diameter", allowances.ventDiameter) ||
      !number(pattern, kPatternGroup, "vent_allowance", allowances.ventAllowance)) {
    return false;
  }
  std::string paper;
  if (!ReadChoiceMember(pattern, kPatternGroup, "paper", kPaperNames, paper, reason)) {
    return false;
  }
  if (!paper.empty()) {
    entries.paper = PaperKindNamed(paper);
  }
  if (!ReadChoiceMember(pattern, kPatternGroup, "units", kUnitNames, entries.units, reason)) {
    return false;
  }
  QJsonObject canopy;
  return ReadFlight(flight, locale, entries.flight, reason) &&
         ReadFabric(fabric, locale, entries.fabric, reason) &&
         ReadGroup(root, kCanopyGroup, canopy, reason) &&
         ReadCanopy(canopy, locale, entries.canopy, reason);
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
  const double number = version.toDouble(0);
  if (!version.isDouble() || number < 1 || std::floor(number) != number) {
    reason = "The file is not a Velgora design: its version is not a whole number from 1.";
    return false;
  }
  if (number > kDesignFileVersion) {
    reason = "The file was written by a newer Velgora (design file version " +
             ShortestNumberText(number, {}) + "); this version reads version " +
             std::to_string(kDesignFileVersion) + ".";
    return false;
  }
  return true;
}

// One number member written: the text read in the locale.
bool WriteNumberMember(QJsonObject& group, const char* groupName, const char* name,
                       const std::string& text, const NumberLocale& locale, std::string& reason) {
  const std::optional<double> value = ReadNumber(text, locale);
  if (!value) {
    reason = MemberName(groupName, name) + " is not a number: " + Quoted(text);
    return false;
  }
  group.insert(Key(name), *value);
  return true;
}

// A number member that an empty text leaves null.
bool WriteNumberOrNull(QJsonObject& group, const char* groupName, const char* name,
                       const std::string& text, const NumberLocale& locale, std::string& reason) {
  if (text.find_first_not_of(' ') == std::string::npos) {
    group.insert(Key(name), QJsonValue::Null);
    return true;
  }
  return WriteNumberMember(group, groupName, name, text, locale, reason);
}

bool WriteFlight(const FlightEntries& flight, const NumberLocale& locale, QJsonObject& group,
                 std::string& reason) {
  for (const FlightNumber& number : kFlightNumbers) {
    const std::string& text = flight.texts.*number.text;
    if (number.leftOutAtDefault && !group.contains(Key(number.name)) &&
        AtDefault(number, text, locale)) {
      continue;
    }
    if (!(number.mayBeEmpty ? WriteNumberOrNull : WriteNumberMember)(
            group, kFlightGroup, number.name, text, locale, reason)) {
      return false;
    }
  }
  group.insert(QStringLiteral("canopy_mass"), flight.texts.includeCanopyMass);
  if (!flight.texts.fabric.empty()) {
    group.insert(QStringLiteral("fabric"), QString::fromStdString(flight.texts.fabric));
  } else {
    group.remove(QStringLiteral("fabric"));
  }
  group.insert(QStringLiteral("cd_area"), Key(CdAreaName(flight.texts.cdArea)));
  if (flight.texts.windProfile != WindProfile::kUniform ||
      group.contains(QStringLiteral("wind_profile"))) {
    group.insert(QStringLiteral("wind_profile"), Key(WindProfileName(flight.texts.windProfile)));
  }
  group.insert(QStringLiteral("units"), QString::fromStdString(flight.units));
  group.insert(QStringLiteral("size_for"), QString::fromStdString(flight.sizeFor));
  return WriteNumberOrNull(group, kFlightGroup, TargetMember(flight), flight.target, locale,
                           reason) &&
         WriteNumberOrNull(group, kFlightGroup, "measured_rate", flight.measuredRate, locale,
                           reason);
}

// The flight's checks, each on an entry that is given.
bool CheckFlightEntries(const FlightEntries& flight, const NumberLocale& locale,
                        const ShowMessage& show) {
  const auto check = [&](FlightField field, const std::string& text, bool mayBeEmpty) {
    if (mayBeEmpty && text.find_first_not_of(' ') == std::string::npos) {
      return true;
    }
    FlightRefusal refusal;
    if (!ReadFlightNumber(field, text, locale, refusal)) {
      show(refusal.message);
      return false;
    }
    return true;
  };
  for (const FlightNumber& number : kFlightNumbers) {
    if (!check(number.field, flight.texts.*number.text, number.mayBeEmpty)) {
      return false;
    }
  }
  return check(TargetField(flight), flight.target, true) &&
         check(FlightField::kMeasuredRate, flight.measuredRate, true);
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
    return [this](const std::string& message) {
      if (text.empty()) {
        text = message;
      }
    };
  }
};

}  // namespace

DesignEntries DefaultDesignEntries(const NumberLocale& locale) {
  DesignEntries entries;
  entries.flight.texts = DefaultFlightTexts(locale);
  // The layout's starting roll, written in the locale.
  entries.fabric.texts.rollWidth =
      ShortestNumberText(FabricOptions().rollWidthMm / kMmPerCm, locale);
  entries.thickness = DefaultThicknessText(locale);
  entries.density = DefaultDensityText(locale);
  return entries;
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
  // Each group over the one the file had, so that its unknown members stay.
  const auto group = [&](const char* name) { return root.value(Key(name)).toObject(); };
  QJsonObject design = group(kDesignGroup);
  QJsonObject material = group(kMaterialGroup);
  QJsonObject pattern = group(kPatternGroup);
  const auto number = [&](QJsonObject& into, const char* groupName, const char* name,
                          const std::string& text) {
    return WriteNumberMember(into, groupName, name, text, locale, reason);
  };
  const InputTexts& texts = entries.design;
  const PatternTexts& allowances = entries.pattern;
  if (!number(design, kDesignGroup, "diameter", texts.diameter) ||
      !number(design, kDesignGroup, "height", texts.height) ||
      !number(design, kDesignGroup, "overhang", texts.overhang) ||
      !number(design, kDesignGroup, "panels", texts.panels) ||
      !number(design, kDesignGroup, "points", texts.points) ||
      !number(design, kDesignGroup, "precision", texts.precision) ||
      !number(material, kMaterialGroup, "thickness", entries.thickness) ||
      !number(material, kMaterialGroup, "density", entries.density) ||
      !number(pattern, kPatternGroup, "seam_allowance", allowances.seamAllowance) ||
      !number(pattern, kPatternGroup, "hem_allowance", allowances.hemAllowance) ||
      !number(pattern, kPatternGroup, "vent_diameter", allowances.ventDiameter) ||
      !number(pattern, kPatternGroup, "vent_allowance", allowances.ventAllowance)) {
    return std::nullopt;
  }
  design.insert(QStringLiteral("algorithm"), Key(AlgorithmName(entries.algorithm)));
  if (entries.paper) {
    pattern.insert(QStringLiteral("paper"), Key(PaperOf(*entries.paper).name));
  } else {
    pattern.remove(QStringLiteral("paper"));
  }
  pattern.insert(QStringLiteral("units"), QString::fromStdString(entries.units));
  root.insert(Key(kDesignGroup), design);
  root.insert(Key(kMaterialGroup), material);
  root.insert(Key(kPatternGroup), pattern);
  QJsonObject flight = group(kFlightGroup);
  if (!WriteFlight(entries.flight, locale, flight, reason)) {
    return std::nullopt;
  }
  root.insert(Key(kFlightGroup), flight);
  QJsonObject fabric = group(kFabricGroup);
  if (!WriteNumberMember(fabric, kFabricGroup, "roll_width", entries.fabric.texts.rollWidth, locale,
                         reason) ||
      !WriteNumberMember(fabric, kFabricGroup, "gap", entries.fabric.texts.gap, locale, reason) ||
      !WriteNumberOrNull(fabric, kFabricGroup, "pieces", entries.fabric.texts.pieces, locale,
                         reason)) {
    return std::nullopt;
  }
  fabric.insert(QStringLiteral("grain"),
                QString::fromStdString(FabricGrainName(entries.fabric.grain)));
  root.insert(Key(kFabricGroup), fabric);
  // Only a family needs the canopy group and version 2; a dome's file stays
  // as one written before families, readable by an older Velgora.
  const bool family = entries.canopy.family != "dome";
  if (family || root.contains(Key(kCanopyGroup))) {
    QJsonObject canopy = group(kCanopyGroup);
    for (const CanopyField& field : kCanopyFields) {
      const std::string& text = entries.canopy.*field.text;
      if (field.number) {
        if (!WriteNumberMember(canopy, kCanopyGroup, field.member, text, locale, reason)) {
          return std::nullopt;
        }
      } else {
        canopy.insert(Key(field.member), QString::fromStdString(text));
      }
    }
    root.insert(Key(kCanopyGroup), canopy);
  }
  root.insert(QStringLiteral("version"), family ? kDesignFileVersion : 1);
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

EntriesCheck CheckDesignEntries(const DesignEntries& entries, const NumberLocale& locale,
                                DesignRecord& record, ProgressSink& sink, const ShowMessage& show) {
  const int algorithmIndex = ListIndex(entries.algorithm);
  if (!RunInputChecks(entries.design, locale, algorithmIndex, show) ||
      !CheckMaterialTexts(entries.thickness, entries.density, locale, show)) {
    return EntriesCheck::kRefused;
  }
  // The pattern's checks measure the vent against the generated profile.
  FixedRunSettings settings(entries.design.precision, algorithmIndex, locale);
  const DesignNumbers numbers = *ReadDesignNumbers(entries.design, locale);
  Generator<ProgressSink>(record, sink, settings)
      .GenerateParachute(numbers.diameter, numbers.height, numbers.overhang, numbers.panels,
                         numbers.points);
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
      !CheckFlightEntries(entries.flight, locale, show)) {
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
                                 DesignRecord& record, ProgressSink& sink) {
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
  switch (CheckDesignEntries(*entries, locale, record, sink, refusal.Show())) {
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
                                 ProgressSink& sink) {
  DesignFileOutcome outcome;
  FirstMessage refusal;
  switch (CheckDesignEntries(entries, locale, record, sink, refusal.Show())) {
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
  return WriteFileBytes(path, *bytes, error, cancelled);
}
