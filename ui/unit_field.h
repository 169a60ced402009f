// UnitField: a number entry that shows its unit beside it and follows its
// window's Metric/Imperial choice.
//
//   the program's value (g, m, m/s, °C, kg/m³, cm, mm, g/m²)
//     -> SetKeptText: shown converted to the chosen unit
//   what the field holds -> KeptText: the kept value again, exactly as it was
//     set while the field is unedited; else the typed number read in the
//     unit shown (or in the unit a typed suffix names) and converted.
//
// Changing the unit system converts what the field shows; a value nobody
// has edited keeps its very digits in the program's unit, so that flipping
// the choice back and forth changes nothing.
#pragma once

#include <QString>

#include <optional>
#include <string>

#include "design/number_locale.h"
#include "design/units.h"

class QLabel;
class QLineEdit;

class UnitField {
 public:
  // `decimals` places in the imperial unit; `fractions` reads "3/8" and
  // "1 1/4" and shows whole sixteenths of an inch as such.
  UnitField(QLineEdit* edit, QLabel* unitLabel, FieldKind kind, NumberLocale locale, int decimals,
            bool fractions = false);

  QLineEdit* Edit() const { return edit_; }
  UnitSystem System() const { return system_; }
  const Unit& ShownUnit() const { return units_.In(system_); }
  const Unit& KeptUnit() const { return *units_.metric; }

  void SetSystem(UnitSystem system);
  // Another kind of value (a target rate or time): the text stays and is
  // read in the new kind's unit.
  void SetKind(FieldKind kind, int decimals);

  // The value in the program's unit, as text in the locale; an empty text or
  // one that is no number is shown as it is.
  void SetKeptText(const std::string& text);
  // The field's value in the program's unit: see above. A text that reads as
  // no number, or in a unit of another kind, comes back as typed, for the
  // checks to refuse it.
  std::string KeptText() const;
  // The number KeptText holds, or nothing.
  std::optional<double> KeptValue() const;

 private:
  void Show();

  QLineEdit* edit_;
  QLabel* unitLabel_;
  UnitPair units_;
  NumberLocale locale_;
  int decimals_;
  bool fractions_;
  UnitSystem system_ = UnitSystem::kMetric;
  std::string keptText_;
  QString shownText_;
};
