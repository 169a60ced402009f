#include <QBuffer>
#include <QDateTime>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTimeZone>
#include <charconv>
#include <optional>
#include <string>

#include "pattern_files/pattern_files.h"
#include "pattern_files/pattern_style.h"
#include "pattern_files/pattern_writers.h"
#include "pattern_files/writer_helpers.h"

namespace {

// 254 dots per inch is 10 device units per millimetre exactly.

double PointsOf(double mm) {
  return mm / kMmPerInch * kPointsPerInch;
}

QPageLayout LayoutOf(const PatternTiling& tiling) {
  const double w = tiling.pageWidthMm;
  const double h = tiling.pageHeightMm;
  const bool landscape = w > h;
  const QPageSize size(QSizeF(landscape ? h : w, landscape ? w : h), QPageSize::Millimeter,
                       QString(), QPageSize::ExactMatch);
  return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// `value` written in exactly `length` characters, or nothing where it cannot be.
std::string NumberInLength(double value, std::size_t length) {
  for (int decimals = 9; decimals >= 1; --decimals) {
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    const std::string text(buffer, written.ptr);
    if (text.size() == length) {
      return text;
    }
  }
  return {};
}

// Qt offers no viewer preferences. The catalog gets /PrintScaling /None, so
// that a viewer's print dialog starts at actual size rather than fit to
// page; the bytes after it move, and the cross-reference table with them.
// A file laid out otherwise than Qt writes it is left as it is.
void PreferActualSize(QByteArray& pdf) {
  const QByteArray catalog("/Type /Catalog\n");
  const QByteArray preference("/ViewerPreferences << /PrintScaling /None >>\n");
  const qsizetype found = pdf.indexOf(catalog);
  const qsizetype startKey = pdf.lastIndexOf("startxref\n");
  if (found < 0 || startKey < 0) {
    return;
  }
  const qsizetype at = found + catalog.size();
  const qsizetype shift = preference.size();
  // startxref's number, the table's header ("xref", "0 n") and its entries
  // of 20 bytes each.
  const qsizetype numberAt = startKey + 10;
  const qsizetype numberEnd = pdf.indexOf(' ', numberAt);
  const qsizetype xref = pdf.mid(numberAt, numberEnd - numberAt).toLongLong();
  if (numberEnd < 0 || xref <= at || !pdf.mid(xref).startsWith("xref\n0 ")) {
    return;
  }
  const qsizetype countAt = xref + 7;
  const qsizetype countEnd = pdf.indexOf('\n', countAt);
  const qsizetype count = pdf.mid(countAt, countEnd - countAt).trimmed().toLongLong();
  const qsizetype entries = countEnd + 1;
  constexpr qsizetype kEntry = 20;
  if (countEnd < 0 || count <= 0 || entries + count * kEntry > startKey) {
    return;
  }
  for (qsizetype i = 0; i < count; ++i) {
    const qsizetype e = entries + i * kEntry;
    if (pdf.at(e + 17) != 'n') {
      continue;
    }
    const qsizetype offset = pdf.mid(e, 10).toLongLong();
    if (offset >= at) {
      pdf.replace(e, 10, QByteArray::number(offset + shift).rightJustified(10, '0'));
    }
  }
  pdf.replace(numberAt, numberEnd - numberAt, QByteArray::number(xref + shift));
  pdf.insert(at, preference);
}

}  // namespace

void SetSourceDate(QByteArray& pdf) {
  const std::optional<long long> seconds = SourceDateEpoch();
  if (!seconds) {
    return;
  }
  const QByteArray key = "/CreationDate (D:";
  const qsizetype at = pdf.indexOf(key);
  const qsizetype start = at + key.size();
  const qsizetype end = at < 0 ? -1 : pdf.indexOf(')', start);
  if (end < 0) {
    return;
  }
  // Qt writes UTC as "Z" or another zone as "+01'00'": the same moment in
  // UTC in the form of the same length.
  QByteArray date = QDateTime::fromSecsSinceEpoch(*seconds, QTimeZone::utc())
                        .toString("yyyyMMddHHmmss")
                        .toLatin1();
  date += end - start == date.size() + 1 ? "Z" : "+00'00'";
  if (end - start == date.size()) {
    pdf.replace(start, date.size(), date);
  }
}

// Qt writes each page's MediaBox in whole points (A4 as 595 x 842). The box
// is put right in place, in the same number of bytes so that the file's
// cross-reference offsets stay valid.
bool SetExactMediaBoxes(QByteArray& pdf, std::size_t pages, double widthPt, double heightPt,
                        std::string& error) {
  const QByteArray key("/MediaBox [0 0 ");
  std::size_t set = 0;
  for (qsizetype at = pdf.indexOf(key); at >= 0; at = pdf.indexOf(key, at + 1)) {
    const qsizetype start = at + key.size();
    const qsizetype space = pdf.indexOf(' ', start);
    const qsizetype close = pdf.indexOf(']', start);
    if (space < 0 || close < 0 || space > close) {
      break;
    }
    const std::string width = NumberInLength(widthPt, static_cast<std::size_t>(space - start));
    const std::string height =
        NumberInLength(heightPt, static_cast<std::size_t>(close - space - 1));
    if (width.empty() || height.empty()) {
      break;
    }
    pdf.replace(start, space - start, QByteArray::fromStdString(width));
    pdf.replace(space + 1, close - space - 1, QByteArray::fromStdString(height));
    ++set;
  }
  if (set != pages) {
    error = "the PDF writer's page boxes are not as expected (" + std::to_string(set) + " of " +
            std::to_string(pages) + " set to the exact paper size)";
    return false;
  }
  return true;
}

std::optional<QByteArray> PatternPdf(const DesignRecord& record, const GorePattern& pattern,
                                     const PatternTiling& tiling, const PatternInfo& info,
                                     std::string& error, const WriteCancel& cancelled) {
  const FixedHashSeed seed;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) {
    error = "the PDF cannot be made in memory: " + buffer.errorString().toStdString();
    return std::nullopt;
  }
  {
    QPdfWriter writer(&buffer);
    const QPageLayout layout = LayoutOf(tiling);
    if (!StartPdfWriter(writer, QString::fromLatin1(kPatternTitle), layout, error)) {
      return std::nullopt;
    }
    // Qt puts the top of its page at the whole-point height; the drawing
    // moves by the difference so that it sits on the exact page.
    const double roundedHeightPt = layout.fullRectPoints().height();
    const double shiftMm =
        (roundedHeightPt - PointsOf(tiling.pageHeightMm)) / kPointsPerInch * kMmPerInch;
    if (!PaintPatternPages(writer, record, pattern, tiling, info, "the PDF writer", error,
                           {{}, shiftMm, cancelled})) {
      return std::nullopt;
    }
  }
  if (!SetExactMediaBoxes(bytes, tiling.tiles.size(), PointsOf(tiling.pageWidthMm),
                          PointsOf(tiling.pageHeightMm), error)) {
    return std::nullopt;
  }
  PreferActualSize(bytes);
  SetSourceDate(bytes);
  return bytes;
}
