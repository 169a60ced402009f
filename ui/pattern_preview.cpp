#include "ui/pattern_preview.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Room around the sheets, in millimetres, so that their edges show.
constexpr double kSceneBorderMm = 5;
constexpr double kLooseSheetGapMm = 20;
constexpr double kMinZoom = 0.05;  // pixels per millimetre
constexpr double kMaxZoom = 40;

}  // namespace

class PatternPreview::Canvas : public QWidget {
 public:
  explicit Canvas(PatternPreview* preview) : QWidget(preview), preview_(preview) {
    setObjectName(QStringLiteral("picPreviewSheets"));
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    preview_->PaintSheets(painter);
  }

 private:
  PatternPreview* preview_;
};

PatternPreview::PatternPreview(QWidget* parent) : QScrollArea(parent), canvas_(new Canvas(this)) {
  setObjectName(QStringLiteral("picPreview"));
  setAlignment(Qt::AlignCenter);
  setWidgetResizable(false);
  setWidget(canvas_);
  setBackgroundRole(QPalette::Dark);
  setFocusPolicy(Qt::StrongFocus);
}

void PatternPreview::SetPages(const PatternTiling& tiling, PaintPage paintPage) {
  tiling_ = tiling;
  paintPage_ = std::move(paintPage);
  if (fitted_) {
    FitToWindow();
  } else {
    SetZoom(zoom_);
  }
  canvas_->update();
}

QRectF PatternPreview::SheetRect(int page) const {
  const PatternTile& tile = tiling_.tiles.at(static_cast<std::size_t>(page));
  const QSizeF sheet(tiling_.pageWidthMm, tiling_.pageHeightMm);
  if (tile.holdsPattern) {
    // A pattern point p sits on the sheet at (margin + p.x - left,
    // margin + top - p.y); the layout puts p at (p.x, -p.y).
    return QRectF(QPointF(tile.left - kPageMarginMm, -tile.top - kPageMarginMm), sheet);
  }
  // A sheet that holds only page 1's block is not taped to the others: it
  // lies to their left.
  QRectF taped;
  for (const PatternTile& other : tiling_.tiles) {
    if (other.holdsPattern) {
      taped |= QRectF(QPointF(other.left - kPageMarginMm, -other.top - kPageMarginMm), sheet);
    }
  }
  return QRectF(QPointF(taped.left() - kLooseSheetGapMm - sheet.width(), taped.top()), sheet);
}

QRectF PatternPreview::Scene() const {
  QRectF scene;
  for (int page = 0; page < static_cast<int>(tiling_.tiles.size()); ++page) {
    scene |= SheetRect(page);
  }
  if (scene.isEmpty()) {
    scene = QRectF(0, 0, 1, 1);
  }
  return scene.adjusted(-kSceneBorderMm, -kSceneBorderMm, kSceneBorderMm, kSceneBorderMm);
}

void PatternPreview::FitToWindow() {
  fitted_ = true;
  const QRectF scene = Scene();
  const QSize room = viewport()->size();
  SetZoom(std::min(room.width() / scene.width(), room.height() / scene.height()));
}

void PatternPreview::SetZoom(double zoom) {
  zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
  const QRectF scene = Scene();
  canvas_->resize(std::max(1, static_cast<int>(std::floor(scene.width() * zoom_))),
                  std::max(1, static_cast<int>(std::floor(scene.height() * zoom_))));
  canvas_->update();
}

void PatternPreview::wheelEvent(QWheelEvent* event) {
  const int steps = event->angleDelta().y();
  if (steps == 0) {
    event->ignore();
    return;
  }
  // The point under the mouse stays under it.
  const QPointF atViewport = viewport()->mapFrom(this, event->position().toPoint());
  const QPointF atCanvas = canvas_->mapFrom(viewport(), atViewport.toPoint());
  const double fx = atCanvas.x() / std::max(1, canvas_->width());
  const double fy = atCanvas.y() / std::max(1, canvas_->height());
  fitted_ = false;
  SetZoom(zoom_ * std::pow(1.25, steps / 120.0));
  horizontalScrollBar()->setValue(static_cast<int>(fx * canvas_->width() - atViewport.x()));
  verticalScrollBar()->setValue(static_cast<int>(fy * canvas_->height() - atViewport.y()));
  event->accept();
}

void PatternPreview::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  if (fitted_) {
    FitToWindow();
  }
}

void PatternPreview::PaintSheets(QPainter& painter) {
  painter.fillRect(canvas_->rect(), palette().color(QPalette::Dark));
  pagesDrawn_ = 0;
  if (!paintPage_) {
    return;
  }
  const QRectF scene = Scene();
  painter.scale(zoom_, zoom_);
  painter.translate(-scene.topLeft());
  // The paper of every sheet first, with its edge, one pixel wide at any
  // zoom: taped together, a sheet's blank margin lies over its neighbour's
  // edge, not over what the neighbour prints.
  painter.setPen(QPen(palette().color(QPalette::Shadow), 0));
  painter.setBrush(Qt::white);
  for (int page = 0; page < static_cast<int>(tiling_.tiles.size()); ++page) {
    painter.drawRect(SheetRect(page));
  }
  for (int page = 0; page < static_cast<int>(tiling_.tiles.size()); ++page) {
    const QRectF sheet = SheetRect(page);
    painter.save();
    painter.translate(sheet.topLeft());
    // Nothing is printed in the margins.
    painter.setClipRect(QRectF(kPageMarginMm, kPageMarginMm, sheet.width() - 2 * kPageMarginMm,
                               sheet.height() - 2 * kPageMarginMm));
    paintPage_(painter, page);
    painter.restore();
    ++pagesDrawn_;
  }
}
