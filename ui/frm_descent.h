// frmDescent, the "Descent and Size" window: the last completed design's
// descent for a payload, the design sized for a target rate or time, and the
// drag coefficient from a drop test.
//
//   the fields' texts -> ReadFlightTexts -> CalcDescent -> the results
//                     -> SizeCanopy (the engine, on a record of its own)
//                        -> Use This Size: the main window's fields, Generate
//
// Everything is worked out again as the user types. The window reads the
// main window's design record and changes nothing in it; its entries are
// kept in the settings.
#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "design/design_record.h"
#include "design/number_locale.h"
#include "design_file/design_file.h"
#include "flight/canopy_flight.h"
#include "flight/flight_inputs.h"
#include "flight/flight_report.h"
#include "flight/sizing.h"
#include "ui/unit_field.h"

class DescentPlot;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the window needs of the main window.
struct DescentHost {
  // True once a run has completed, and until the next one starts.
  std::function<bool()> designComplete;
  // The algorithm of the last completed run, which the sized design keeps.
  std::function<int()> algorithmIndex;
  // The results window's thickness and density texts.
  std::function<std::pair<std::string, std::string>()> materialTexts;
  // Writes the sized lengths into the main window's fields and generates.
  std::function<void(const Sizing&)> useSize;
  // Without a design: why the main window's fields cannot be generated,
  // naming the field; empty when they can.
  std::function<std::string()> designRefusal = {};
  // Opens the Cutting Pattern window of the design.
  std::function<void()> showPattern = {};
  // Makes the sized family's canopy the one in use (its D0 in the Canopy
  // Family window).
  std::function<void(const CanopyParameters&)> useCanopySize = {};
};

class FrmDescent : public QWidget {
  Q_OBJECT

 public:
  FrmDescent(const DesignRecord& record, DescentHost host, NumberLocale locale,
             QWidget* parent = nullptr);

  // Works everything out again from the record and the fields.
  void Refresh();

  // The canopy the window works on: a family's (the caption names it; size
  // gives its D0, which Use This Size takes to the Canopy Family window), or
  // the record's dome with nothing.
  void SetCanopy(const std::optional<CanopyParameters>& canopy);
  const std::optional<CanopySizing>& CanopySizingResult() const { return canopySizing_; }

  // The last results; nothing while a field is refused or there is no design.
  const std::optional<Descent>& Result() const { return descent_; }
  const std::optional<Sizing>& SizingResult() const { return sizing_; }
  QString Status() const;

  // The entries as the fields hold them, for a design file.
  FlightEntries Entries() const;
  // Puts a design file's entries into the fields and works everything out
  // again; the settings keep them.
  void SetEntries(const FlightEntries& entries);
  // What a window made now starts from (the settings), and the way to set
  // it while there is none.
  static FlightEntries StoredEntries(const NumberLocale& locale);
  static void StoreEntries(const FlightEntries& entries, const NumberLocale& locale);

 signals:
  // The user has typed into a field or changed a choice.
  void EntriesEdited();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // What the status line says about the sizing, and whether it refuses the
  // target.
  struct SizingNote {
    std::string text;
    bool refused = false;
  };

  // The constructor's parts: the controls made and laid out, group by
  // group, then connected.
  void BuildControls();
  QGroupBox* MakeInputs();
  QGroupBox* MakeWindAndLimits();
  QGroupBox* MakeResults();
  QGroupBox* MakeSizing();
  QGroupBox* MakeDropTest();
  QGroupBox* MakeTrajectory();
  void ConnectControls();
  // A field's conversion between the unit it shows and the one its entry
  // keeps, with imperial decimals enough to show each value as closely as
  // it is typed.
  std::unique_ptr<UnitField> MakeUnitField(QLineEdit* edit, QLabel* unit, FieldKind kind,
                                           int decimals);

  // The refused fields marked, the others not, and the status line.
  void Mark(const std::vector<FlightField>& refused, const std::string& status);
  void ShowDescent();
  SizingNote ShowSizing(const std::optional<double>& target);
  void ShowDragCoefficient(const std::optional<double>& measured);
  void ShowTrajectory();
  void UseSize();
  void UseCd();
  void LoadSettings();
  void ShowEntries(const FlightEntries& entries);
  void SaveSettings() const;
  FlightTexts Texts() const;
  QLineEdit* FieldOf(FlightField field) const;
  std::array<QLineEdit*, 18> KeptFields() const;
  FlightUnits Units() const;
  void UnitsChanged();
  void SizeForChanged();
  UnitField* UnitFieldOf(const QLineEdit* edit) const;

  const DesignRecord& record_;
  DescentHost host_;
  NumberLocale locale_;

  std::optional<Descent> descent_;
  std::optional<Sizing> sizing_;
  std::optional<double> measuredCd_;
  std::optional<double> fabricMassG_;
  std::optional<CanopyParameters> canopy_;
  std::optional<CanopySizing> canopySizing_;
  double clothGPerCm2_ = 0;
  FlightInputs inputs_;
  DesignRecord sized_;
  bool loading_ = false;

  QLineEdit* txtPayloadMass_;
  QCheckBox* chkCanopyMass_;
  QComboBox* cboFabric_;
  QLineEdit* txtFabricWeight_;
  QLineEdit* txtLineWeight_;
  QLabel* lblFabric_;
  QLineEdit* txtCd_;
  QComboBox* cboCdArea_;
  QLineEdit* txtAltitude_;
  QLineEdit* txtTemperature_;
  QLineEdit* txtAirDensity_;
  QLineEdit* txtDropHeight_;
  QLineEdit* txtDeploySpeed_;
  QLineEdit* txtCx_;
  QLineEdit* txtLineFactor_;
  QLineEdit* txtWindSpeed_;
  QComboBox* cboWindProfile_;
  QLineEdit* txtWindHeight_;
  QLineEdit* txtMaxEnergy_;
  QLineEdit* txtMaxDrift_;
  QLineEdit* txtMinTimeAloft_;
  QLineEdit* txtMaxTimeAloft_;
  QComboBox* cboUnits_;
  std::array<QLabel*, kDescentLineCount> lblResults_{};
  DescentPlot* plot_;
  QLabel* lblLimits_;
  QComboBox* cboSizeFor_;
  QLineEdit* txtTarget_;
  QLabel* lblTargetUnit_;
  QLabel* lblSizedDiameter_;
  QLabel* lblSizedHeight_;
  QLabel* lblSizedOverhang_;
  QPushButton* cmdUseSize_;
  QPushButton* cmdPattern_;
  QLineEdit* txtMeasuredRate_;
  QLabel* lblMeasuredCd_;
  QPushButton* cmdUseCd_;
  QLabel* lblStatus_;
  QPushButton* cmdClose_;

  // The fields with a unit, each converting between the unit it shows and
  // the one the entries keep.
  std::unique_ptr<UnitField> payloadMass_;
  std::unique_ptr<UnitField> altitude_;
  std::unique_ptr<UnitField> temperature_;
  std::unique_ptr<UnitField> airDensity_;
  std::unique_ptr<UnitField> dropHeight_;
  std::unique_ptr<UnitField> deploySpeed_;
  std::unique_ptr<UnitField> target_;
  std::unique_ptr<UnitField> measuredRate_;
  std::unique_ptr<UnitField> windSpeed_;
  std::unique_ptr<UnitField> windHeight_;
  std::unique_ptr<UnitField> maxEnergy_;
  std::unique_ptr<UnitField> maxDrift_;
  std::unique_ptr<UnitField> fabricWeight_;
  std::unique_ptr<UnitField> lineWeight_;
  std::vector<UnitField*> unitFields_;
};
