#pragma once

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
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
