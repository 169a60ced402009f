/*
 * Paints a live window onto one page and turns the outcome of a print job into a message. Control
 * runs from PrintWindow through the caller's job, such as PrintOnDefaultPrinter, to the
 * QPrinterInfo overload, which hands PrintPages a callback that draws with the page overload. The
 * outcome comes back the same way, and showMessage is called for any but kPrinted. Nothing is kept
 * between calls.
 */
#include "ui/printing.h"

#include <QCoreApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <algorithm>

PrintOutcome PrintWidget(QWidget& window, QPagedPaintDevice& page) {
  const QSize size = window.size();
  // An empty side would make the scale below a division by zero.
  if (size.isEmpty()) {
    return PrintOutcome::kFailed;
  }
  // Set before the painter begins: the page size read below depends on it, and a device being
  // painted may refuse the change.
  page.setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape
                                                       : QPageLayout::Portrait);
  QPainter painter;
  if (!painter.begin(&page)) {
    return PrintOutcome::kFailed;
  }
  // The painter's origin is the printable area's top-left corner, the
  // page's size is that area's, both in the page's own dots.
  const QSizeF area(page.width(), page.height());
  // The smaller ratio lets both sides fit: 800 x 600 on 4000 x 2400 dots gives min(5, 4) = 4, so
  // 3200 x 2400 is drawn, 400 dots in from the left.
  const double scale = std::min(area.width() / size.width(), area.height() / size.height());
  const QSizeF drawn = QSizeF(size) * scale;
  painter.translate((area.width() - drawn.width()) / 2, (area.height() - drawn.height()) / 2);
  painter.scale(scale, scale);
  window.render(&painter, QPoint(), QRegion(),
                QWidget::DrawWindowBackground | QWidget::DrawChildren);
  return painter.end() ? PrintOutcome::kPrinted : PrintOutcome::kFailed;
}

PrintResult PrintWidget(QWidget& window, const QPrinterInfo& printer) {
  if (printer.isNull()) {
    return PrintOutcome::kNoPrinter;
  }
  // The printer's paper, margins and resolution.
  QPrinter device(printer, QPrinter::HighResolution);
  if (!device.isValid()) {
    return PrintOutcome::kFailed;
  }
  return PrintPages(device, QString::fromLatin1(kPrintDocumentName),
                    [&window](QPagedPaintDevice& page) {
                      return PrintWidget(window, page) == PrintOutcome::kPrinted;
                    });
}

PrintResult PrintOnDefaultPrinter(QWidget& window) {
  return PrintWidget(window, QPrinterInfo::defaultPrinter());
}

std::optional<std::string> PrintFailureMessage(const PrintResult& result,
                                               const PrintFailureTexts& texts) {
  switch (result.outcome) {
    case PrintOutcome::kPrinted:
      return std::nullopt;
    case PrintOutcome::kNoPrinter:
      return QCoreApplication::translate("Printing", texts.noPrinter).toStdString();
    case PrintOutcome::kFailed:
      break;
  }
  std::string message = QCoreApplication::translate("Printing", texts.failed).toStdString();
  // A translation that ends in another sign than this full stop is shown without the reason.
  if (!result.reason.empty() && message.ends_with('.')) {
    message.back() = ':';
    message += ' ' + result.reason;
  }
  return message;
}

void PrintWindow(QWidget& window, const PrintJob& job, const ShowMessage& showMessage) {
  if (const std::optional<std::string> message =
          PrintFailureMessage(job(window), kResultsPrintTexts)) {
    showMessage(*message);
  }
}
