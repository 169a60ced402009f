#pragma once

#include <QScrollArea>

#include <functional>

#include "pattern/pattern.h"

class QPainter;
class QWheelEvent;
class QResizeEvent;

// picPreview: the pages of one tiling laid out as they are taped together,
// each sheet where its part of the pattern belongs, drawn by the caller's
// page painter (the same routine that prints and writes the PDF). The wheel
// zooms about the mouse; FitToWindow shows every sheet, and the view stays
// fitted through resizing until the wheel zooms it.
class PatternPreview : public QScrollArea {
  Q_OBJECT

 public:
  // Draws page `page` (0 = page 1) with one unit a millimetre, the origin at
  // the sheet's top-left corner.
  using PaintPage = std::function<void(QPainter& painter, int page)>;

  explicit PatternPreview(QWidget* parent = nullptr);

  void SetPages(const PatternTiling& tiling, PaintPage paintPage);
  void FitToWindow();
  // Screen pixels per millimetre.
  double Zoom() const { return zoom_; }
  bool Fitted() const { return fitted_; }
  // The sheets that the last painting drew.
  int PagesDrawn() const { return pagesDrawn_; }
  // Where page `page` lies in the taped-together layout, in millimetres,
  // y down, the pattern's origin at (0, 0).
  QRectF SheetRect(int page) const;

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Canvas;
  friend class Canvas;

  QRectF Scene() const;
  void SetZoom(double zoom);
  void PaintSheets(QPainter& painter);

  Canvas* canvas_;
  PatternTiling tiling_;
  PaintPage paintPage_;
  double zoom_ = 1;
  bool fitted_ = true;
  int pagesDrawn_ = 0;
};
