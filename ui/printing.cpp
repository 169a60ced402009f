#include "ui/printing.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinterInfo>
#include <QWidget>

#include <algorithm>

PrintOutcome PrintWidget(QWidget& window, QPagedPaintDevice& page) {
  const QSize size = window.size();
  if (size.isEmpty()) {
    return PrintOutcome::kFailed;
  }
  page.setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape
                                                       : QPageLayout::Portrait);
  QPainter painter;
  if (!painter.begin(&page)) {
    return PrintOutcome::kFailed;
  }
  // The painter's origin is the printable area's top-left corner, the
  // page's size is that area's, both in the page's own dots.
  const QSizeF area(page.width(), page.height());
  const double scale = std::min(area.width() / size.width(), area.height() / size.height());
  const QSizeF drawn = QSizeF(size) * scale;
  painter.translate((area.width() - drawn.width()) / 2, (area.height() - drawn.height()) / 2);
  painter.scale(scale, scale);
  window.render(&painter, QPoint(), QRegion(),
                QWidget::DrawWindowBackground | QWidget::DrawChildren);
  return painter.end() ? PrintOutcome::kPrinted : PrintOutcome::kFailed;
}

PrintOutcome PrintOnDefaultPrinter(QWidget& window) {
  return PrintWidget(window, QPrinterInfo::defaultPrinter());
}

void PrintWindow(QWidget& window, const PrintJob& job, const ShowMessage& showMessage) {
  switch (job(window)) {
    case PrintOutcome::kPrinted:
      break;
    case PrintOutcome::kNoPrinter:
      showMessage(kNoPrinterMessage);
      break;
    case PrintOutcome::kFailed:
      showMessage(kPrintFailedMessage);
      break;
  }
}
