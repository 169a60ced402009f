#include <cups/cups.h>

#include <QByteArray>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <utility>
#include <vector>

#include "ui/printing.h"

// Qt's CUPS printing does not tell whether the queue took the job (a queue
// that rejects jobs goes unnoticed), so the page is made as a PDF file and
// handed to the queue here, where CUPS answers with a job number or none.

namespace {

// True when the queue took the file as a job. The queue's own and the user's
// saved options go with it, as the lp command sends them.
// extra: options of this job's own, after the saved ones so that they win.
bool SubmitToQueue(const QString& printerName, const QString& file, const QString& title,
                   const std::vector<std::pair<QByteArray, QByteArray>>& extra) {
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
  return job > 0;
}

}  // namespace

PrintOutcome PrintWidget(QWidget& window, const QPrinterInfo& printer) {
  if (printer.isNull()) {
    return PrintOutcome::kNoPrinter;
  }
  // The printer's paper, margins and resolution, for the page drawn into a file.
  QPrinter device(printer, QPrinter::HighResolution);
  if (!device.isValid()) {
    return PrintOutcome::kFailed;
  }
  return PrintPages(device, QString::fromLatin1(kPrintDocumentName),
                    [&window](QPagedPaintDevice& page) {
                      return PrintWidget(window, page) == PrintOutcome::kPrinted;
                    });
}

PrintOutcome PrintPages(QPrinter& printer, const QString& documentName, const PaintPages& paint) {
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
  // The paper the pages were drawn for, not the queue's own, and the pages
  // as they are: a filter that fits them to the paper would change their scale.
  std::vector<std::pair<QByteArray, QByteArray>> extra = {
      {"media", printer.pageLayout().pageSize().key().toUtf8()},
      {"print-scaling", "none"},
      {"fit-to-page", "false"}};
  if (printer.copyCount() > 1) {
    extra.emplace_back("copies", QByteArray::number(printer.copyCount()));
  }
  return SubmitToQueue(printer.printerName(), file, documentName, extra) ? PrintOutcome::kPrinted
                                                                         : PrintOutcome::kFailed;
}
