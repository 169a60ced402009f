#include <QPrinter>

#include "ui/printing.h"

// Where the print system is not CUPS, Qt's printer hands the pages to the
// queue itself, with the dialog's choices, and says whether that worked when
// the pages are finished.
PrintResult PrintPages(QPrinter& printer, const QString& documentName, const PaintPages& paint) {
  if (printer.outputFormat() == QPrinter::NativeFormat && printer.printerName().isEmpty()) {
    return PrintOutcome::kNoPrinter;
  }
  printer.setDocName(documentName);
  return paint(printer) ? PrintOutcome::kPrinted : PrintOutcome::kFailed;
}
