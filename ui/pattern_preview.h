#pragma once

#include <QRectF>
#include <QScrollArea>
#include <QString>

#include <functional>
#include <vector>

#include "pattern/pattern.h"

class QPainter;
class QWheelEvent;
class QResizeEvent;

// picPreview: the pages of one tiling laid out as they are taped together,
// each sheet where its part of the pattern belongs, drawn by the caller's
// page painter (the same routine that prints and writes the PDF). The wheel
// zooms about the mouse; FitToWindow shows every sheet as far as the smallest
// zoom allows, and the view stays fitted through resizing until the wheel
// zooms it. A repaint draws only the sheets in the part of the view it
// renews, and sheets too small on the screen to show their print as plain
// paper, so that its cost does not grow with the page count.
class PatternPreview : public QScrollArea {
  Q_OBJECT

 public:
  // Draws page `page` (0 = page 1) with one unit a millimetre, the origin at
  // the sheet's top-left corner.
  using PaintPage = std::function<void(QPainter& painter, int page)>;

  // Sheets whose shorter side is below this many pixels are drawn as paper.
  static constexpr double kPlainSheetPx = 80;

  explicit PatternPreview(QWidget* parent = nullptr);

  void SetPages(const PatternTiling& tiling, PaintPage paintPage);
  // Shows the message instead of any page, until the next SetPages.
  void ShowRefusal(const QString& message);
  const QString& Refusal() const { return refusal_; }
  void FitToWindow();
  // Screen pixels per millimetre, within the smallest and largest zoom.
  double Zoom() const { return zoom_; }
  void ZoomTo(double pixelsPerMm);
  bool Fitted() const { return fitted_; }
  // The sheets are too small at this zoom to show their lines.
  bool SheetsPlain() const;
  // The sheets that the last painting drew with the page painter.
  int PagesDrawn() const { return pagesDrawn_; }
  // Where page `page` lies in the taped-together layout, in millimetres,
  // y down, the pattern's origin at (0, 0).
  QRectF SheetRect(int page) const;

 signals:
  void ZoomChanged();

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Canvas;
  friend class Canvas;

  void SetZoom(double zoom);
  // exposed: the canvas's pixels to renew.
  void PaintSheets(QPainter& painter, const QRect& exposed);

  Canvas* canvas_;
  PatternTiling tiling_;
  PaintPage paintPage_;
  QString refusal_;
  // Each page's SheetRect, the runs of neighbouring sheets along a row as
  // one rectangle each, and the layout with a border around it.
  std::vector<QRectF> sheets_;
  std::vector<QRectF> rowRuns_;
  QRectF scene_{0, 0, 1, 1};
  double zoom_ = 1;
  bool fitted_ = true;
  int pagesDrawn_ = 0;
};
