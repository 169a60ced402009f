#pragma once

#include <QFile>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// The first page of a PDF as an image, through pdftoppm (poppler-utils); a
// null image when it cannot be rendered within a minute.
inline QImage RenderFirstPage(const QString& pdf, int dotsPerInch = 36) {
  const QString out = pdf + QStringLiteral("-page");
  QProcess pdftoppm;
  pdftoppm.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(dotsPerInch), QStringLiteral("-f"),
                  QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                  QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, out});
  // One small page takes well under a second; one that takes this long will
  // not come.
  constexpr int kLimitMs = 60000;
  if (!pdftoppm.waitForFinished(kLimitMs) || pdftoppm.exitCode() != 0) {
    pdftoppm.kill();
    pdftoppm.waitForFinished(kLimitMs);
    return QImage();
  }
  QImage page(out + QStringLiteral(".png"));
  QFile::remove(out + QStringLiteral(".png"));
  return page;
}

inline bool HavePdftoppm() {
  return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

// What a poppler tool prints on standard output for the PDF's first page;
// empty when it fails.
inline QString PopplerOutput(const QString& tool, QStringList arguments) {
  QProcess process;
  process.start(tool, arguments);
  constexpr int kLimitMs = 60000;
  if (!process.waitForFinished(kLimitMs) || process.exitCode() != 0) {
    process.kill();
    process.waitForFinished(kLimitMs);
    return QString();
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The text on the PDF's first page, as pdftotext reads it.
inline QString PdfText(const QString& pdf) {
  return PopplerOutput(QStringLiteral("pdftotext"),
                       {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                        QStringLiteral("1"), pdf, QStringLiteral("-")});
}

// Width and height in pixels of every picture on the PDF's first page.
inline QList<QSize> PdfPictureSizes(const QString& pdf) {
  QList<QSize> sizes;
  const QString listing =
      PopplerOutput(QStringLiteral("pdfimages"),
                    {QStringLiteral("-list"), QStringLiteral("-f"), QStringLiteral("1"),
                     QStringLiteral("-l"), QStringLiteral("1"), pdf});
  // Two heading lines, then one line per picture: page, num, type, width, height, ...
  const QStringList lines = listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (qsizetype i = 2; i < lines.size(); ++i) {
    const QStringList fields = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.size() > 4) {
      sizes.append(QSize(fields[3].toInt(), fields[4].toInt()));
    }
  }
  return sizes;
}

// The smallest rectangle holding every pixel darker than light grey.
inline QRect InkBounds(const QImage& page) {
  QRect bounds;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      if (qGray(page.pixel(x, y)) < 200) {
        bounds |= QRect(x, y, 1, 1);
      }
    }
  }
  return bounds;
}
