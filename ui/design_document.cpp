#include "ui/design_document.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QVariant>

#include <optional>
#include <string>
#include <utility>

#include "design/number_reading.h"
#include "design/shown_name.h"
#include "pattern_files/pattern_files.h"
#include "ui/window_system.h"

namespace {

bool TextsDiffer(const std::string& a, const std::string& b, const NumberLocale& locale) {
  const std::optional<double> x = ReadNumber(a, locale);
  const std::optional<double> y = ReadNumber(b, locale);
  if (x && y) {
    return *x != *y;
  }
  return a != b;
}

const char* const kRecentKey = "recentDesignFiles";

// The windows' settings file, as the Cutting Pattern window's.
class ProgramSettings : public QSettings {
 public:
  ProgramSettings()
      : QSettings(QSettings::IniFormat, QSettings::UserScope,
                  QString::fromLatin1(kApplicationTitle), QString::fromLatin1(kApplicationTitle)) {}
};

}  // namespace

SaveChangesAnswer AskSaveChangesWithBox(const QString& fileName) {
  QMessageBox box(
      QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle),
      QCoreApplication::translate("DesignDocument", "Save the changes to %1?").arg(fileName),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save:
      return SaveChangesAnswer::kSave;
    case QMessageBox::Discard:
      return SaveChangesAnswer::kDiscard;
    default:
      return SaveChangesAnswer::kCancel;
  }
}

DesignFileDialogs StandardDesignFileDialogs() {
  const QString filter =
      QCoreApplication::translate("DesignDocument", "Velgora designs (*.velgora)");
  return {[filter](QWidget* parent, const QString& folder) {
            return QFileDialog::getOpenFileName(
                parent, QCoreApplication::translate("DesignDocument", "Open Design"), folder,
                filter);
          },
          [filter](QWidget* parent, const QString& suggested) {
            return AskSaveFileName(parent,
                                   QCoreApplication::translate("DesignDocument", "Save Design As"),
                                   suggested, filter);
          },
          AskSaveChangesWithBox};
}

bool EntriesDiffer(const DesignEntries& a, const DesignEntries& b, const NumberLocale& locale) {
  const std::pair<const std::string&, const std::string&> texts[] = {
      {a.design.diameter, b.design.diameter},
      {a.design.height, b.design.height},
      {a.design.overhang, b.design.overhang},
      {a.design.panels, b.design.panels},
      {a.design.points, b.design.points},
      {a.design.precision, b.design.precision},
      {a.thickness, b.thickness},
      {a.density, b.density},
      {a.pattern.seamAllowance, b.pattern.seamAllowance},
      {a.pattern.hemAllowance, b.pattern.hemAllowance},
      {a.pattern.ventDiameter, b.pattern.ventDiameter},
      {a.pattern.ventAllowance, b.pattern.ventAllowance},
      {a.flight.texts.payloadMass, b.flight.texts.payloadMass},
      {a.flight.texts.cd, b.flight.texts.cd},
      {a.flight.texts.altitude, b.flight.texts.altitude},
      {a.flight.texts.temperature, b.flight.texts.temperature},
      {a.flight.texts.airDensity, b.flight.texts.airDensity},
      {a.flight.texts.dropHeight, b.flight.texts.dropHeight},
      {a.flight.texts.deploySpeed, b.flight.texts.deploySpeed},
      {a.flight.texts.cx, b.flight.texts.cx},
      {a.flight.texts.lineFactor, b.flight.texts.lineFactor},
      {a.flight.texts.windSpeed, b.flight.texts.windSpeed},
      {a.flight.texts.windHeight, b.flight.texts.windHeight},
      {a.flight.texts.maxLandingEnergy, b.flight.texts.maxLandingEnergy},
      {a.flight.texts.maxDrift, b.flight.texts.maxDrift},
      {a.flight.texts.minTimeAloft, b.flight.texts.minTimeAloft},
      {a.flight.texts.maxTimeAloft, b.flight.texts.maxTimeAloft},
      {a.flight.target, b.flight.target},
      {a.flight.measuredRate, b.flight.measuredRate},
      {a.fabric.texts.rollWidth, b.fabric.texts.rollWidth},
      {a.fabric.texts.gap, b.fabric.texts.gap},
      {a.fabric.texts.pieces, b.fabric.texts.pieces},
  };
  for (const auto& [x, y] : texts) {
    if (TextsDiffer(x, y, locale)) {
      return true;
    }
  }
  // The dome's canopy has no parameters of its own; a family's count.
  if (a.canopy.family != b.canopy.family) {
    return true;
  }
  if (a.canopy.family != "dome") {
    for (const CanopyField& field : kCanopyFields) {
      const std::string& x = a.canopy.*field.text;
      const std::string& y = b.canopy.*field.text;
      if (field.number ? TextsDiffer(x, y, locale) : x != y) {
        return true;
      }
    }
  }
  const FlightEntries& f = a.flight;
  const FlightEntries& g = b.flight;
  return a.algorithm != b.algorithm || a.paper != b.paper || a.units != b.units ||
         f.texts.includeCanopyMass != g.texts.includeCanopyMass ||
         f.texts.cdArea != g.texts.cdArea || f.texts.windProfile != g.texts.windProfile ||
         f.units != g.units || f.sizeFor != g.sizeFor || a.fabric.grain != b.fabric.grain;
}

void DesignDocument::SetFile(const QString& path, DesignEntries entries) {
  SetFile(FileNameBytes(path), std::move(entries));
}

void DesignDocument::SetFile(const std::string& pathBytes, DesignEntries entries) {
  bytes_ = pathBytes;
  path_ = FileNameOf(pathBytes);
  saved_ = std::move(entries);
}

QString DesignDocument::ShownFileName() const {
  const std::size_t slash = bytes_.rfind('/');
  return QString::fromStdString(
      ShownName(slash == std::string::npos ? bytes_ : bytes_.substr(slash + 1)));
}

void DesignDocument::Clear() {
  path_.clear();
  bytes_.clear();
  saved_ = {};
}

QString DesignDocument::Caption() const {
  const QString title = QString::fromLatin1(kApplicationTitle);
  if (!HasFile()) {
    return title;
  }
  return ShownFileName() + QStringLiteral("[*] - ") + title;
}

bool DesignDocument::Modified(const DesignEntries& current, const NumberLocale& locale) const {
  return HasFile() && EntriesDiffer(current, saved_, locale);
}

QStringList RecentDesignFiles::Paths() const {
  QStringList paths = ProgramSettings().value(QString::fromLatin1(kRecentKey)).toStringList();
  paths.removeAll(QString());
  paths.removeDuplicates();
  while (paths.size() > kMaxFiles) {
    paths.removeLast();
  }
  return paths;
}

void RecentDesignFiles::Add(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList paths = Paths();
  paths.removeAll(absolute);
  paths.prepend(absolute);
  while (paths.size() > kMaxFiles) {
    paths.removeLast();
  }
  ProgramSettings().setValue(QString::fromLatin1(kRecentKey), paths);
}

void RecentDesignFiles::Remove(const QString& path) {
  QStringList paths = Paths();
  paths.removeAll(QFileInfo(path).absoluteFilePath());
  paths.removeAll(path);
  ProgramSettings().setValue(QString::fromLatin1(kRecentKey), paths);
}
