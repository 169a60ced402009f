#include <QPrinter>
#include <QPrinterInfo>

#include "ui/printing.h"

// Where the print system is not CUPS, Qt's printer hands the page to the
// queue itself and says whether that worked when the page is finished.
PrintOutcome PrintWidget(QWidget& window, const QPrinterInfo& printer) {
  if (printer.isNull()) {
    return PrintOutcome::kNoPrinter;
  }
  QPrinter device(printer, QPrinter::HighResolution);
  if (!device.isValid()) {
    return PrintOutcome::kFailed;
  }
  device.setDocName(QString::fromLatin1(kPrintDocumentName));
  // Qt draws the widgets into a printer as one picture at the printer's own
  // resolution.
  return PrintWidget(window, device);
}

PrintOutcome PrintPages(QPrinter& printer, const QString& documentName, const PaintPages& paint) {
  if (printer.outputFormat() == QPrinter::NativeFormat && printer.printerName().isEmpty()) {
    return PrintOutcome::kNoPrinter;
  }
  printer.setDocName(documentName);
  return paint(printer) ? PrintOutcome::kPrinted : PrintOutcome::kFailed;
}
