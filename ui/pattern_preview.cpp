#include "ui/pattern_preview.h"

#include <QPaintEvent>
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
// Around a refusal's text, in pixels.
constexpr int kRefusalMarginPx = 24;

}  // namespace

class PatternPreview::Canvas : public QWidget {
 public:
  explicit Canvas(PatternPreview* preview) : QWidget(preview), preview_(preview) {
    setObjectName(QStringLiteral("picPreviewSheets"));
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    preview_->PaintSheets(painter, event->rect());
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
  refusal_.clear();
  // The sheets' places, once: a repaint looks them up instead of working
  // them out for every sheet.
  const QSizeF sheet(tiling_.pageWidthMm, tiling_.pageHeightMm);
  sheets_.clear();
  rowRuns_.clear();
  sheets_.reserve(tiling_.tiles.size());
  QRectF taped;
  for (const PatternTile& tile : tiling_.tiles) {
    // A pattern point p sits on the sheet at (margin + p.x - left,
    // margin + top - p.y); the layout puts p at (p.x, -p.y).
    const QRectF rect(QPointF(tile.left - kPageMarginMm, -tile.top - kPageMarginMm), sheet);
    sheets_.push_back(rect);
    if (tile.holdsPattern) {
      taped |= rect;
    }
  }
  const PatternTile* before = nullptr;
  for (std::size_t page = 0; page < tiling_.tiles.size(); ++page) {
    const PatternTile& tile = tiling_.tiles[page];
    if (!tile.holdsPattern) {
      // A sheet that holds only page 1's block is not taped to the others:
      // it lies to their left.
      sheets_[page] =
          QRectF(QPointF(taped.left() - kLooseSheetGapMm - sheet.width(), taped.top()), sheet);
    }
    if (before != nullptr && tile.holdsPattern && before->holdsPattern && tile.row == before->row &&
        tile.column == before->column + 1) {
      rowRuns_.back() |= sheets_[page];
    } else {
      rowRuns_.push_back(sheets_[page]);
    }
    before = &tile;
  }
  scene_ = QRectF(0, 0, 1, 1);
  if (!sheets_.empty()) {
    scene_ = (taped | sheets_.front())
                 .adjusted(-kSceneBorderMm, -kSceneBorderMm, kSceneBorderMm, kSceneBorderMm);
  }
  if (fitted_) {
    FitToWindow();
  } else {
    SetZoom(zoom_);
  }
  canvas_->update();
}

void PatternPreview::ShowRefusal(const QString& message) {
  SetPages(PatternTiling(), {});
  tiling_.tiles.clear();
  sheets_.clear();
  rowRuns_.clear();
  refusal_ = message;
  SetZoom(zoom_);
  canvas_->update();
}

QRectF PatternPreview::SheetRect(int page) const {
  return sheets_.at(static_cast<std::size_t>(page));
}

void PatternPreview::FitToWindow() {
  fitted_ = true;
  const QSize room = viewport()->size();
  SetZoom(std::min(room.width() / scene_.width(), room.height() / scene_.height()));
}

void PatternPreview::ZoomTo(double pixelsPerMm) {
  fitted_ = false;
  SetZoom(pixelsPerMm);
}

bool PatternPreview::SheetsPlain() const {
  return refusal_.isEmpty() && !sheets_.empty() &&
         std::min(tiling_.pageWidthMm, tiling_.pageHeightMm) * zoom_ < kPlainSheetPx;
}

void PatternPreview::SetZoom(double zoom) {
  // The canvas is a widget, whose sides Qt bounds.
  const double largest =
      std::min({kMaxZoom, QWIDGETSIZE_MAX / scene_.width(), QWIDGETSIZE_MAX / scene_.height()});
  zoom_ = std::clamp(zoom, std::min(kMinZoom, largest), largest);
  if (!refusal_.isEmpty()) {
    canvas_->resize(viewport()->size());
  } else {
    canvas_->resize(std::max(1, static_cast<int>(std::floor(scene_.width() * zoom_))),
                    std::max(1, static_cast<int>(std::floor(scene_.height() * zoom_))));
  }
  canvas_->update();
  emit ZoomChanged();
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

void PatternPreview::PaintSheets(QPainter& painter, const QRect& exposed) {
  painter.fillRect(exposed, palette().color(QPalette::Dark));
  pagesDrawn_ = 0;
  if (!refusal_.isEmpty()) {
    painter.setPen(palette().color(QPalette::BrightText));
    painter.drawText(canvas_->rect().adjusted(kRefusalMarginPx, kRefusalMarginPx, -kRefusalMarginPx,
                                              -kRefusalMarginPx),
                     Qt::AlignCenter | Qt::TextWordWrap, refusal_);
    return;
  }
  if (!paintPage_ || sheets_.empty()) {
    return;
  }
  painter.scale(zoom_, zoom_);
  painter.translate(-scene_.topLeft());
  // The exposed pixels in the layout's millimetres, a pixel wider all round
  // for the sheets' edges.
  const QRectF view(scene_.left() + (exposed.left() - 1) / zoom_,
                    scene_.top() + (exposed.top() - 1) / zoom_, (exposed.width() + 2) / zoom_,
                    (exposed.height() + 2) / zoom_);
  // The paper of every sheet first, with its edge, one pixel wide at any
  // zoom: taped together, a sheet's blank margin lies over its neighbour's
  // edge, not over what the neighbour prints.
  painter.setPen(QPen(palette().color(QPalette::Shadow), 0));
  painter.setBrush(Qt::white);
  if (SheetsPlain()) {
    // Too small to show their print: the paper alone, each row's
    // neighbouring sheets as one rectangle.
    for (const QRectF& run : rowRuns_) {
      if (run.intersects(view)) {
        painter.drawRect(run);
      }
    }
    return;
  }
  std::vector<int> shown;
  for (int page = 0; page < static_cast<int>(sheets_.size()); ++page) {
    if (sheets_[static_cast<std::size_t>(page)].intersects(view)) {
      shown.push_back(page);
      painter.drawRect(sheets_[static_cast<std::size_t>(page)]);
    }
  }
  for (const int page : shown) {
    const QRectF sheet = sheets_[static_cast<std::size_t>(page)];
    painter.save();
    painter.translate(sheet.topLeft());
    // Nothing is printed in the margins.
    const QRectF printable(kPageMarginMm, kPageMarginMm, sheet.width() - 2 * kPageMarginMm,
                           sheet.height() - 2 * kPageMarginMm);
    painter.setClipRect(printable, Qt::IntersectClip);
    // Taped, a page lies over the bands of the pages before it, left and
    // above: its paper hides what they print there, so that no two pages'
    // words show through each other ("A1" over "B1").
    painter.fillRect(printable, Qt::white);
    paintPage_(painter, page);
    painter.restore();
    ++pagesDrawn_;
  }
}
