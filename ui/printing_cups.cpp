#include "ui/printing_cups.h"

#include <cups/cups.h>

#include <QByteArray>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>

#include "ui/printing.h"

// Qt's CUPS printing does not tell whether the queue took the job (a queue
// that rejects jobs goes unnoticed), so the page is made as a PDF file and
// handed to the queue here, where CUPS answers with a job number or none.

namespace {

// Where Qt's print dialog leaves the options it has for CUPS: the first key
// of the print engine's that Qt's CUPS support keeps for itself.
constexpr auto kCupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// What the queue answered; its reason where it did not take the file as a
// job. The queue's own and the user's saved options go with it, as the lp
// command sends them. extra: options of this job's own, after the saved ones
// so that they win.
PrintResult SubmitToQueue(const QString& printerName, const QString& file, const QString& title,
                          const CupsOptions& extra) {
  // A printer's name may carry an instance after a slash; the queue is the
  // part before it.
  const QByteArray queue = printerName.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
  const QByteArray instance = printerName.section(QLatin1Char('/'), 1).toLocal8Bit();
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(),
                                       instance.isEmpty() ? nullptr : instance.constData());
  int optionCount = 0;
  cups_option_t* options = nullptr;
  if (dest != nullptr) {
    for (int i = 0; i < dest->num_options; ++i) {
      optionCount =
          cupsAddOption(dest->options[i].name, dest->options[i].value, optionCount, &options);
    }
    cupsFreeDests(1, dest);
  }
  for (const auto& [name, value] : extra) {
    optionCount = cupsAddOption(name.constData(), value.constData(), optionCount, &options);
  }
  const int job =
      cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.constData(), file.toLocal8Bit().constData(),
                     title.toUtf8().constData(), optionCount, options);
  cupsFreeOptions(optionCount, options);
  if (job > 0) {
    return PrintOutcome::kPrinted;
  }
  const char* reason = cupsLastErrorString();
  return {PrintOutcome::kFailed, reason != nullptr ? reason : ""};
}

QByteArray Sides(QPrinter::DuplexMode duplex, QPageLayout::Orientation orientation) {
  switch (duplex) {
    case QPrinter::DuplexNone:
      break;
    case QPrinter::DuplexAuto:
      // Turned as a book's pages turn, about the page's left edge as it is
      // read: the paper's short edge for a landscape page.
      return orientation == QPageLayout::Portrait ? "two-sided-long-edge" : "two-sided-short-edge";
    case QPrinter::DuplexLongSide:
      return "two-sided-long-edge";
    case QPrinter::DuplexShortSide:
      return "two-sided-short-edge";
  }
  return "one-sided";
}

}  // namespace

CupsJobChoices CupsJobChoicesOf(const QPrinter& printer) {
  CupsJobChoices choices;
  choices.media = printer.pageLayout().pageSize().key();
  choices.copies = printer.copyCount();
  choices.collate = printer.collateCopies();
  choices.duplex = printer.duplex();
  choices.orientation = printer.pageLayout().orientation();
  choices.pageOrder = printer.pageOrder();
  choices.printerOptions = printer.printEngine()->property(kCupsOptionsKey).toStringList();
  return choices;
}

CupsOptions CupsJobOptions(const CupsJobChoices& choices) {
  // Every choice is sent, also where it is the usual one, so that a default
  // the user saved for the queue does not override what the dialog showed.
  CupsOptions options = {
      {"copies", QByteArray::number(std::max(1, choices.copies))},
      // The IPP attribute and the name that CUPS's own tools and drivers
      // read, so that a saved default of either name cannot win.
      {"multiple-document-handling", choices.collate ? "separate-documents-collated-copies"
                                                     : "separate-documents-uncollated-copies"},
      {"collate", choices.collate ? "true" : "false"},
      {"sides", Sides(choices.duplex, choices.orientation)},
      {"outputorder", choices.pageOrder == QPrinter::LastPageFirst ? "reverse" : "normal"}};
  for (qsizetype i = 0; i + 1 < choices.printerOptions.size(); i += 2) {
    // The document holds only the pages of the dialog's range already.
    if (choices.printerOptions[i] == QLatin1String("page-ranges")) {
      continue;
    }
    options.emplace_back(choices.printerOptions[i].toUtf8(),
                         choices.printerOptions[i + 1].toUtf8());
  }
  // Last, so that nothing else holds: the paper the pages were drawn for,
  // not the queue's own, and the pages as they are: a filter that fits them
  // to the paper would change their scale.
  options.emplace_back("media", choices.media.toUtf8());
  options.emplace_back("print-scaling", "none");
  options.emplace_back("fit-to-page", "false");
  return options;
}

PrintResult PrintPages(QPrinter& printer, const QString& documentName, const PaintPages& paint) {
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    return paint(printer) ? PrintOutcome::kPrinted : PrintOutcome::kFailed;
  }
  if (printer.printerName().isEmpty()) {
    return PrintOutcome::kNoPrinter;
  }
  const QTemporaryDir folder;
  if (!folder.isValid()) {
    return PrintOutcome::kFailed;
  }
  const QString file = folder.filePath(QStringLiteral("document.pdf"));
  {
    QPdfWriter pages(file);
    pages.setTitle(documentName);
    pages.setResolution(printer.resolution());
    pages.setPageLayout(printer.pageLayout());
    if (!paint(pages)) {
      return PrintOutcome::kFailed;
    }
  }
  return SubmitToQueue(printer.printerName(), file, documentName,
                       CupsJobOptions(CupsJobChoicesOf(printer)));
}
