#pragma once

#include <QImage>

#include <functional>

#include "ui/window_system.h"

class QPrinter;
class QPrinterInfo;
class QWidget;

enum class PrintOutcome { kPrinted, kNoPrinter, kFailed };

inline constexpr const char* kNoPrinterMessage =
    "The results could not be printed because no printer is available.";
inline constexpr const char* kPrintFailedMessage = "The results could not be printed.";
inline constexpr const char* kPrintDocumentName = "Velgora Results";

// The image on one page, at the top left of its printable area, scaled to
// fill it as far as the image's proportions allow.
PrintOutcome PrintImage(const QImage& image, QPrinter& printer);
// The same on the given printer, without a dialog; a null printer is none.
PrintOutcome PrintImage(const QImage& image, const QPrinterInfo& printer);
// The same on the system's default printer.
PrintOutcome PrintOnDefaultPrinter(const QImage& image);

// What a window hands its image to.
using PrintJob = std::function<PrintOutcome(const QImage&)>;

// An image of the window's client area as it looks now, printed by job; a
// failure is told through showMessage. The window does not change.
void PrintWindow(QWidget& window, const PrintJob& job, const ShowMessage& showMessage);
