/*
 * Keeps a field's value as text in the metric unit while the field shows it in the chosen system.
 * Show writes keptText_ into the field, converted if need be, and remembers the result in
 * shownText_. KeptText compares the field with that to tell whether it was edited, and reads the
 * field's own text only then.
 */
#include "ui/unit_field.h"

#include <QLabel>
#include <QLineEdit>

#include <utility>

#include "design/number_reading.h"
#include "design/number_text.h"

UnitField::UnitField(QLineEdit* edit, QLabel* unitLabel, FieldKind kind, NumberLocale locale,
                     int decimals, bool fractions)
    : edit_(edit),
      unitLabel_(unitLabel),
      units_(UnitsFor(kind)),
      locale_(std::move(locale)),
      decimals_(decimals),
      fractions_(fractions) {
  keptText_ = edit_->text().toStdString();
  Show();
}

void UnitField::SetSystem(UnitSystem system) {
  if (system == system_) {
    return;
  }
  // Must come before system_ changes, because KeptText reads the field in the unit currently
  // shown.
  keptText_ = KeptText();
  system_ = system;
  Show();
}

void UnitField::SetKind(FieldKind kind, int decimals) {
  const QString typed = edit_->text();
  units_ = UnitsFor(kind);
  decimals_ = decimals;
  if (unitLabel_ != nullptr) {
    unitLabel_->setText(QString::fromUtf8(ShownUnit().symbol));
  }
  // With nothing remembered as shown, KeptText reads the typed text afresh in the new unit instead
  // of returning the old kind's value.
  shownText_.clear();
  keptText_.clear();
  if (edit_->text() != typed) {
    edit_->setText(typed);
  }
}

void UnitField::SetKeptText(const std::string& text) {
  keptText_ = text;
  Show();
}

std::string UnitField::KeptText() const {
  const QString text = edit_->text();
  // Reading a rounded display back would drift: 10 cm shown as 3.94 in would return as 10.0076.
  if (text == shownText_) {
    return keptText_;
  }
  const std::string typed = text.toStdString();
  // A plain number in the unit the program keeps is kept as typed, digits
  // and all.
  if (&ShownUnit() == &KeptUnit() && ReadNumber(typed, locale_)) {
    return typed;
  }
  const QuantityReading reading = ReadQuantity(typed, ShownUnit(), KeptUnit(), locale_, fractions_);
  if (reading.outcome != QuantityReading::Outcome::kValue) {
    return typed;
  }
  // Adding 0.0 turns a negative zero into plain zero, so the text gets no stray minus sign.
  return ShortestNumberText(reading.value + 0.0, locale_);
}

std::optional<double> UnitField::KeptValue() const {
  return ReadNumber(KeptText(), locale_);
}

void UnitField::Show() {
  if (unitLabel_ != nullptr) {
    unitLabel_->setText(QString::fromUtf8(ShownUnit().symbol));
  }
  std::string shown = keptText_;
  if (&ShownUnit() != &KeptUnit()) {
    if (const std::optional<double> kept = ReadNumber(keptText_, locale_)) {
      const bool sixteenths = fractions_ && std::string_view(ShownUnit().symbol) == "in";
      shown = QuantityText(Convert(*kept, KeptUnit(), ShownUnit()), decimals_, locale_, sixteenths);
    }
  }
  shownText_ = QString::fromStdString(shown);
  if (edit_->text() != shownText_) {
    edit_->setText(shownText_);
  }
}
