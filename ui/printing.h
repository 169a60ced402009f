#pragma once

#include <functional>

#include "ui/window_system.h"

class QPagedPaintDevice;
class QPrinter;
class QPrinterInfo;
class QWidget;

enum class PrintOutcome { kPrinted, kNoPrinter, kFailed };

inline constexpr const char* kNoPrinterMessage =
    "The results could not be printed because no printer is available.";
inline constexpr const char* kPrintFailedMessage = "The results could not be printed.";
inline constexpr const char* kPrintDocumentName = "Velgora Results";

// The window's client area on one page of a printer or a PDF file: the
// window paints itself into the page at the page's resolution, so text and
// lines are as sharp as the page makes them. It is as large as the printable
// area allows with the window's proportions kept, and centred in that area.
PrintOutcome PrintWidget(QWidget& window, QPagedPaintDevice& page);
// The same on the given printer, without a dialog; a null printer is none.
// kPrinted means that the printer's queue has taken the job.
PrintOutcome PrintWidget(QWidget& window, const QPrinterInfo& printer);
// The same on the system's default printer.
PrintOutcome PrintOnDefaultPrinter(QWidget& window);

// Draws every page of a document into device, starting a new page between
// them, and ends the painting; false when that failed.
using PaintPages = std::function<bool(QPagedPaintDevice& device)>;
// The document on the printer that a print dialog has set up (its paper,
// copies, or a file to print into), handed to its queue by the same road as
// a window's page; kPrinted means that the queue has taken the job.
PrintOutcome PrintPages(QPrinter& printer, const QString& documentName, const PaintPages& paint);

// What a window hands itself to for printing.
using PrintJob = std::function<PrintOutcome(QWidget&)>;

// The window as it looks now, printed by job; a failure is told through
// showMessage. The window does not change.
void PrintWindow(QWidget& window, const PrintJob& job, const ShowMessage& showMessage);
