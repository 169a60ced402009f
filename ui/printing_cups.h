#pragma once

// Where Qt prints through CUPS: the print dialog's choices as the options of
// the job that PrintPages hands to the queue. Built where Qt prints through
// CUPS only.

#include <QByteArray>
#include <QPageLayout>
#include <QPrinter>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// What a print dialog leaves in a printer for the queue to do.
struct CupsJobChoices {
  QString media;  // the paper's key, as QPageSize::key gives it
  int copies = 1;
  bool collate = false;
  QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
  // Which edge binds the sheets when the duplex mode is DuplexAuto.
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  QPrinter::PageOrder pageOrder = QPrinter::FirstPageFirst;
  // The printer's own options and the job's that the dialog set (page set,
  // pages per sheet, priority, banners, the driver's options): name, value,
  // name, value, as Qt keeps them in the printer.
  QStringList printerOptions = {};
};

// The choices the printer holds.
CupsJobChoices CupsJobChoicesOf(const QPrinter& printer);

using CupsOptions = std::vector<std::pair<QByteArray, QByteArray>>;
// The job's options for the queue, in the order they are to be added to the
// queue's saved ones: of two with the same name, the later one holds.
CupsOptions CupsJobOptions(const CupsJobChoices& choices);
