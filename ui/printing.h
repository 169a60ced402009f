#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <QtGlobal>

#include "ui/window_system.h"

class QPagedPaintDevice;
class QPrinter;
class QPrinterInfo;
class QWidget;

enum class PrintOutcome { kPrinted, kNoPrinter, kFailed };

// What became of a print job; for a failure, the queue's own reason where it
// gave one (as its print service words it), empty where it gave none.
struct PrintResult {
  // Implicit: an outcome alone is a result without a reason.
  PrintResult(PrintOutcome outcome, std::string reason = {})
      : outcome(outcome), reason(std::move(reason)) {}
  bool operator==(const PrintResult&) const = default;

  PrintOutcome outcome;
  std::string reason;
};

inline constexpr const char* kNoPrinterMessage = QT_TRANSLATE_NOOP(
    "Printing", "The results could not be printed because no printer is available.");
inline constexpr const char* kPrintFailedMessage =
    QT_TRANSLATE_NOOP("Printing", "The results could not be printed.");
inline constexpr const char* kPrintDocumentName = "Velgora Results";

// The texts that tell a window's failed print job, untranslated: the message
// is translated in the "Printing" context.
struct PrintFailureTexts {
  const char* noPrinter;
  // A sentence with its full stop; with the queue's reason, a colon and the
  // reason take the stop's place.
  const char* failed;
};
inline constexpr PrintFailureTexts kResultsPrintTexts{kNoPrinterMessage, kPrintFailedMessage};

// The message that tells a failed job, none when it printed.
std::optional<std::string> PrintFailureMessage(const PrintResult& result,
                                               const PrintFailureTexts& texts);

// The window's client area on one page of a printer or a PDF file: the
// window paints itself into the page at the page's resolution, so text and
// lines are as sharp as the page makes them. It is as large as the printable
// area allows with the window's proportions kept, and centred in that area.
PrintOutcome PrintWidget(QWidget& window, QPagedPaintDevice& page);
// The same on the given printer, without a dialog; a null printer is none.
// kPrinted means that the printer's queue has taken the job.
PrintResult PrintWidget(QWidget& window, const QPrinterInfo& printer);
// The same on the system's default printer.
PrintResult PrintOnDefaultPrinter(QWidget& window);

// Draws the pages of a document that the printer's page ranges name (all
// when it has none) into device, starting a new page between them, and ends
// the painting; false when that failed.
using PaintPages = std::function<bool(QPagedPaintDevice& device)>;
// The document on the printer that a print dialog has set up (its paper,
// copies, sides, page order, the printer's own options, or a file to print
// into), handed to its queue by the same road as a window's page; kPrinted
// means that the queue has taken the job.
PrintResult PrintPages(QPrinter& printer, const QString& documentName, const PaintPages& paint);

// What a window hands itself to for printing.
using PrintJob = std::function<PrintResult(QWidget&)>;

// The window as it looks now, printed by job; a failure is told through
// showMessage. The window does not change.
void PrintWindow(QWidget& window, const PrintJob& job, const ShowMessage& showMessage);
