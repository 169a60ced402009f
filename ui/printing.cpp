#include "ui/printing.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

PrintOutcome PrintImage(const QImage& image, QPrinter& printer) {
  if (image.isNull()) {
    return PrintOutcome::kFailed;
  }
  printer.setDocName(QString::fromLatin1(kPrintDocumentName));
  printer.setPageOrientation(image.width() > image.height() ? QPageLayout::Landscape
                                                            : QPageLayout::Portrait);
  QPainter painter;
  if (!painter.begin(&printer)) {
    return PrintOutcome::kFailed;
  }
  // The painter's origin is the printable area's top-left corner, and the
  // printer's size is that area's.
  const QRect area(0, 0, printer.width(), printer.height());
  const QSize size = image.size().scaled(area.size(), Qt::KeepAspectRatio);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRect(area.topLeft(), size), image);
  return painter.end() ? PrintOutcome::kPrinted : PrintOutcome::kFailed;
}

PrintOutcome PrintImage(const QImage& image, const QPrinterInfo& printer) {
  if (printer.isNull()) {
    return PrintOutcome::kNoPrinter;
  }
  QPrinter device(printer, QPrinter::HighResolution);
  if (!device.isValid()) {
    return PrintOutcome::kFailed;
  }
  return PrintImage(image, device);
}

PrintOutcome PrintOnDefaultPrinter(const QImage& image) {
  return PrintImage(image, QPrinterInfo::defaultPrinter());
}

void PrintWindow(QWidget& window, const PrintJob& job, const ShowMessage& showMessage) {
  const QImage image = window.grab().toImage();
  switch (job(image)) {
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
