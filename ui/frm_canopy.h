// frmCanopy, the "Canopy Family" window: a family's parameters (canopy/),
// one gore or piece drawn with its dimensions, a side view of the canopy and
// its reference areas. Use makes it the canopy of the Cutting Pattern and
// Descent and Size windows; Dome gives them back the main window's design.
// Its entries are kept in the settings.
#pragma once

#include <QWidget>

#include <optional>

#include "canopy/canopy_entries.h"
#include "canopy/canopy_family.h"
#include "design/number_locale.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// One gore or piece, true to its proportions, with its widths and height
// written along it; beside it the canopy from the side with its lines.
class FamilyPieceDrawing : public QWidget {
  Q_OBJECT

 public:
  explicit FamilyPieceDrawing(QWidget* parent = nullptr);
  void SetShape(const std::optional<CanopyShape>& shape, const NumberLocale& locale);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<CanopyShape> shape_;
  NumberLocale locale_;
};

class FrmCanopy : public QWidget {
  Q_OBJECT

 public:
  explicit FrmCanopy(NumberLocale locale, QWidget* parent = nullptr);

  // The entries as the fields hold them, and back into the fields.
  CanopyTexts Entries() const;
  void SetEntries(const CanopyTexts& texts);
  // The canopy of the fields; nothing while they are refused (Status says why).
  const std::optional<CanopyParameters>& Parameters() const { return parameters_; }
  QString Status() const;

 signals:
  void CanopyUsed(const CanopyParameters& parameters);
  void DomeChosen();
  void EntriesEdited();

 private:
  void Refresh();
  void FamilyChosen();
  void SaveSettings() const;

  NumberLocale locale_;
  bool loading_ = false;
  std::optional<CanopyParameters> parameters_;
  QFormLayout* form_;
  QComboBox* cboFamily_;
  QComboBox* cboSizeBy_;
  QLineEdit* txtSize_;
  QLineEdit* txtGores_;
  QComboBox* cboSides_;
  QComboBox* cboAcross_;
  QLineEdit* txtConeAngle_;
  QLineEdit* txtArmRatio_;
  QComboBox* cboCut_;
  QLineEdit* txtVentDiameter_;
  FamilyPieceDrawing* drawing_;
  QLabel* lblAreas_;
  QLabel* lblStatus_;
  QPushButton* cmdUse_;
  QPushButton* cmdDome_;
  QPushButton* cmdClose_;
};
