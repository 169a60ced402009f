/*
 * Fits one page of a cutting map into the view, as large as it will go. SetMap or ShowRefusal
 * stores what to show and asks for a repaint; paintEvent then writes the message, or takes the
 * page's place from PageRect and runs the stored function in millimetres.
 */
#include "ui/fabric_layout_view.h"

#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <utility>

namespace {

constexpr double kBorderPx = 8;

}  // namespace

FabricLayoutView::FabricLayoutView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("picFabricLayout"));
  setMinimumSize(200, 260);
  setBackgroundRole(QPalette::Dark);
  setAutoFillBackground(true);
}

void FabricLayoutView::SetMap(PaperSize page, PaintMap paintMap) {
  page_ = page;
  paintMap_ = std::move(paintMap);
  refusal_.clear();
  update();
}

void FabricLayoutView::ShowRefusal(const QString& message) {
  refusal_ = message;
  paintMap_ = nullptr;
  update();
}

QRectF FabricLayoutView::PageRect() const {
  // The tighter side sets the scale: a 210 by 297 page in a 400 by 520 view gets min(384/210,
  // 504/297), about 1.70 pixels a millimetre.
  const double scale = std::min((width() - 2 * kBorderPx) / page_.widthMm,
                                (height() - 2 * kBorderPx) / page_.heightMm);
  const double w = page_.widthMm * std::max(scale, 0.0);
  const double h = page_.heightMm * std::max(scale, 0.0);
  return {(width() - w) / 2, (height() - h) / 2, w, h};
}

void FabricLayoutView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!refusal_.isEmpty() || !paintMap_) {
    painter.setPen(palette().color(QPalette::BrightText));
    painter.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap,
                     refusal_);
    return;
  }
  const QRectF page = PageRect();
  painter.fillRect(page, Qt::white);
  // Translating comes before scaling because the corner is in pixels.
  painter.translate(page.topLeft());
  painter.scale(page.width() / page_.widthMm, page.height() / page_.heightMm);
  painter.setClipRect(QRectF(0, 0, page_.widthMm, page_.heightMm));
  paintMap_(painter);
}
