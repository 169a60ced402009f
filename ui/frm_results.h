#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>

#include "design/design_record.h"
#include "design/number_locale.h"
#include "ui/frm_pattern.h"
#include "ui/printing.h"
#include "ui/window_system.h"

class QLineEdit;
class QPlainTextEdit;
class PictureWidget;

// frmResults: one generated design as the panel and side views, the
// coordinate list, the analysis and the material calculator. It reads the
// design record only when Redraw or the calculator runs, and changes
// nothing in it. Close and Esc hide it; a close through its frame discards
// it (its holder creates it anew with the initial texts). It owns the
// Cutting Pattern window of its design, which hides and shows with it.
class FrmResults : public QWidget {
  Q_OBJECT

 public:
  // The caption of the algorithm selected in the main window, read whenever
  // the analysis is built.
  using AlgorithmCaption = std::function<std::string()>;

  FrmResults(const DesignRecord& record, AlgorithmCaption algorithmCaption, NumberLocale locale,
             ShowMessage showMessage = ShowMessageBox, PrintJob printJob = PrintOnDefaultPrinter,
             PatternDialogs patternDialogs = StandardPatternDialogs(), QWidget* parent = nullptr);

  // Both drawings, both texts and the calculator, from the design record.
  void Redraw();

  // The Cutting Pattern window, or null before its first opening.
  FrmPattern* Pattern() { return frmPattern_.data(); }
  // Opens the Cutting Pattern window of the design, as Pattern... does.
  void ShowPattern();

  // The calculator's entries as typed.
  std::string ThicknessText() const;
  std::string DensityText() const;
  void SetMaterialTexts(const std::string& thickness, const std::string& density);

 signals:
  // The calculator's thickness or density text has changed.
  void MaterialTextsChanged();
  // The Cutting Pattern window has just been made, on its first opening.
  void PatternWindowMade(FrmPattern* window);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Calculate();
  void Print();

  const DesignRecord& record_;
  AlgorithmCaption algorithmCaption_;
  NumberLocale locale_;
  ShowMessage showMessage_;
  PrintJob printJob_;
  PatternDialogs patternDialogs_;
  QPointer<FrmPattern> frmPattern_;
  PictureWidget* picPanelView_;
  PictureWidget* picSideView_;
  QPlainTextEdit* txtPoints_;
  QPlainTextEdit* txtAnalysis_;
  QLineEdit* txtThickness_;
  QLineEdit* txtDensity_;
  QLineEdit* txtVolume_;
  QLineEdit* txtMass_;
};
