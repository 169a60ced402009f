#pragma once

#include <QFile>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QSizeF>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cmath>
#include <vector>

// A page of a PDF (the first is 1) as an image, through pdftoppm
// (poppler-utils); a null image when it cannot be rendered within a minute.
inline QImage RenderPage(const QString& pdf, int page, int dotsPerInch) {
  const QString out = pdf + QStringLiteral("-page");
  QProcess pdftoppm;
  pdftoppm.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(dotsPerInch), QStringLiteral("-f"),
                  QString::number(page), QStringLiteral("-l"), QString::number(page),
                  QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, out});
  // One small page takes well under a second; one that takes this long will
  // not come.
  constexpr int kLimitMs = 60000;
  if (!pdftoppm.waitForFinished(kLimitMs) || pdftoppm.exitCode() != 0) {
    pdftoppm.kill();
    pdftoppm.waitForFinished(kLimitMs);
    return QImage();
  }
  QImage image(out + QStringLiteral(".png"));
  QFile::remove(out + QStringLiteral(".png"));
  return image;
}

inline QImage RenderFirstPage(const QString& pdf, int dotsPerInch = 36) {
  return RenderPage(pdf, 1, dotsPerInch);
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

// Every page's size in points, through pdfinfo (poppler-utils); empty when it
// cannot be read.
inline std::vector<QSizeF> PdfPageSizes(const QString& pdf) {
  const QString out = PopplerOutput(
      QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                  QStringLiteral("100000"), pdf});
  // "Page    2 size: 595.276 x 841.89 pts (A4)"
  static const QRegularExpression line(
      QStringLiteral("^Page +\\d+ size: +([0-9.]+) x ([0-9.]+) pts"),
      QRegularExpression::MultilineOption);
  std::vector<QSizeF> sizes;
  for (auto it = line.globalMatch(out); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    sizes.emplace_back(match.captured(1).toDouble(), match.captured(2).toDouble());
  }
  return sizes;
}

// The darkness-weighted middle of the dark line that crosses the image at
// `along` (a row when horizontal, else a column) nearest to `near`, within
// `reach` pixels; NaN when there is none.
inline double LineMiddle(const QImage& page, bool horizontal, int along, int near, int reach) {
  const auto darkness = [&](int at) {
    const int x = horizontal ? at : along;
    const int y = horizontal ? along : at;
    if (x < 0 || y < 0 || x >= page.width() || y >= page.height()) {
      return 0;
    }
    return 255 - qGray(page.pixel(x, y));
  };
  int darkest = -1;
  for (int at = near - reach; at <= near + reach; ++at) {
    if (darkness(at) >= 128 && (darkest < 0 || std::abs(at - near) < std::abs(darkest - near))) {
      darkest = at;
    }
  }
  if (darkest < 0) {
    return std::nan("");
  }
  // The line's ink, without the faint edge of a neighbouring line.
  int from = darkest;
  int to = darkest;
  while (darkness(from - 1) >= 16 && darkest - from < reach) {
    --from;
  }
  while (darkness(to + 1) >= 16 && to - darkest < reach) {
    ++to;
  }
  --from;
  ++to;
  double sum = 0;
  double weighted = 0;
  for (int at = from; at <= to; ++at) {
    sum += darkness(at);
    weighted += darkness(at) * (at + 0.5);
  }
  return weighted / sum;
}

// The square of about `sideMm` on a page rendered at pixelsPerMm: its width
// and height in millimetres, measured between the middles of its opposite
// edges; an empty size when there is none. Its top edge is the first dark
// horizontal run of the square's length (the ink of the edges included).
inline QSizeF MeasureSquare(const QImage& page, double pixelsPerMm, double sideMm) {
  const int shortest = static_cast<int>(std::floor((sideMm - 0.5) * pixelsPerMm));
  const int longest = static_cast<int>(std::ceil((sideMm + 1.0) * pixelsPerMm));
  const int side = static_cast<int>(std::lround(sideMm * pixelsPerMm));
  for (int y = 0; y < page.height(); ++y) {
    int runStart = -1;
    for (int x = 0; x <= page.width(); ++x) {
      const bool dark = x < page.width() && qGray(page.pixel(x, y)) < 128;
      if (dark && runStart < 0) {
        runStart = x;
      } else if (!dark && runStart >= 0) {
        const int length = x - runStart;
        if (length >= shortest && length <= longest) {
          const int left = runStart;
          const int right = x - 1;
          const int reach = static_cast<int>(pixelsPerMm * 0.6);
          const int middleRow = y + side / 2;
          const int middleColumn = (left + right) / 2;
          const double l = LineMiddle(page, true, middleRow, left + reach / 2, reach);
          const double r = LineMiddle(page, true, middleRow, right - reach / 2, reach);
          const double t = LineMiddle(page, false, middleColumn, y + reach / 2, reach);
          const double b = LineMiddle(page, false, middleColumn, y + side - reach / 2, reach);
          if (!std::isnan(l) && !std::isnan(r) && !std::isnan(t) && !std::isnan(b)) {
            return QSizeF((r - l) / pixelsPerMm, (b - t) / pixelsPerMm);
          }
        }
        runStart = -1;
      }
    }
  }
  return QSizeF();
}
