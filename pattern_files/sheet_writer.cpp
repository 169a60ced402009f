#include "pattern_files/sheet_writer.h"

#include <dl_attributes.h>
#include <dl_codes.h>
#include <dl_dxf.h>
#include <dl_entities.h>
#include <dl_writer_ascii.h>

#include <QBuffer>
#include <QDateTime>
#include <QHashFunctions>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTimeZone>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include "design/units.h"
#include "pattern_files/pattern_files.h"

// ---- SVG ----

std::string SvgSheet::OutlineData(const Outline& outline) const {
  std::string d;
  d.reserve(outline.size() * 20);
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const OutlineVertex& a = outline[i];
    if (i == 0) {
      d += "M " + Point(a);
    }
    const OutlineVertex& b = outline[(i + 1) % outline.size()];
    if (a.bulge != 0) {
      const EdgeArc arc = ArcOfEdge(a, b);
      const bool large = std::abs(arc.sweep) > kGeometryPi;
      d += " A " + Mm(arc.radius) + " " + Mm(arc.radius) + " 0 " + (large ? "1" : "0") + " " +
           (arc.sweep > 0 ? "0" : "1") + " " + Point(b);
    } else if (i + 1 < outline.size()) {
      d += " L " + Point(b);
    }
  }
  if (!outline.empty()) {
    d += " Z";
  }
  return d;
}

std::string SvgSheet::Start(const std::string& title, bool links) const {
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" ";
  if (links) {
    svg += "xmlns:xlink=\"http://www.w3.org/1999/xlink\" ";
  }
  svg += "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" width=\"" +
         Mm(width) + "mm\" height=\"" + Mm(height) + "mm\" viewBox=\"0 0 " + Mm(width) + " " +
         Mm(height) + "\">\n";
  svg += "  <title>" + title + "</title>\n";
  return svg;
}

std::string StrokeAttributes(const PatternStroke& stroke) {
  std::string text = "fill=\"none\" stroke=\"" + Hex(stroke.ink) + "\" stroke-width=\"" +
                     Mm(stroke.widthMm) + "\"";
  if (stroke.dashMm > 0) {
    text += " stroke-dasharray=\"" + Mm(stroke.dashMm) + " " + Mm(stroke.gapMm) + "\"";
  }
  return text;
}

std::string TextAttributes(const PatternInk& ink) {
  return "fill=\"" + Hex(ink) + "\" stroke=\"none\" font-family=\"" +
         std::string(kPatternFontFamily) + ", sans-serif\" font-size=\"" + Mm(kLabelTextMm) + "\"";
}

std::string SvgLayer(const std::string& id, const std::string& label, const std::string& style,
                     const std::string& content) {
  return "  <g id=\"" + id + "\" inkscape:groupmode=\"layer\" inkscape:label=\"" + label + "\" " +
         style + ">\n" + content + "  </g>\n";
}

// ---- DXF ----

namespace {

// dxflib's own file writer flushes after every number, a system call each:
// a quarter of a million for the largest designs. This one keeps dxflib's
// formatting (its numbers come through dxfString) and collects the text.
class DxfBuffer final : public DL_WriterA {
 public:
  explicit DxfBuffer(DL_Codes::version version) : DL_WriterA("", version) {}
  void dxfInt(int gc, int value) const override { Put(gc, std::to_string(value)); }
  void dxfString(int gc, const char* value) const override { Put(gc, value); }
  void dxfString(int gc, const std::string& value) const override { Put(gc, value); }
  const std::string& Text() const { return text_; }

 private:
  // The group code right-aligned in three characters, as dxflib writes it.
  void Put(int gc, std::string_view value) const {
    text_ += gc < 10 ? "  " : gc < 100 ? " " : "";
    text_ += std::to_string(gc);
    text_ += '\n';
    text_ += value;
    text_ += '\n';
  }
  mutable std::string text_;
};

// dxflib set to write R12 into memory, with the header's units: both
// variables, so that no reader has to guess them. The header section is left
// closed; the caller writes the tables next. Null, with error set, where the
// library cannot write R12.
std::unique_ptr<DxfBuffer> StartR12Dxf(DL_Dxf& dxf, bool inches, std::string& error) {
  // out() is how dxflib learns which version to write. An empty name opens
  // no file.
  delete dxf.out("", DL_Codes::AC1009);
  if (dxf.getVersion() != DL_Codes::AC1009) {
    error = "the DXF library cannot write R12";
    return nullptr;
  }
  auto dw = std::make_unique<DxfBuffer>(DL_Codes::AC1009);
  dxf.writeHeader(*dw);
  dw->dxfString(9, "$INSUNITS");
  dw->dxfInt(70, inches ? 1 : 4);  // inches, millimetres
  dw->dxfString(9, "$MEASUREMENT");
  dw->dxfInt(70, inches ? 0 : 1);  // imperial, metric
  dw->sectionEnd();
  return dw;
}

// The group of a layer's line weight. R12 has none of its own; readers that
// know the later versions' (LibreCAD, QCAD, AutoCAD) take it from there.
constexpr int kLineWeightCode = 370;

// An entity on the layer, in the layer's colour and line type.
DL_Attributes On(const DxfLayer& layer) {
  constexpr int kColourByLayer = 256;
  return DL_Attributes(layer.name, kColourByLayer, -1, "BYLAYER", 1.0);
}

// The TABLES section: the line types the layers use, the layers (after
// layer 0), the text style. scale: drawing units per millimetre.
void WriteDxfTables(DL_Dxf& dxf, DL_WriterA& dw, double scale,
                    std::initializer_list<DxfLayer> layers) {
  dw.sectionTables();
  dxf.writeVPort(dw);
  dw.tableLinetypes(2);
  dxf.writeLinetype(dw, DL_LinetypeData(kContinuous, "Solid line", 0, 0, 0.0));
  // The sew line's dashes as the pages draw them; a gap is a negative length.
  double dashes[2] = {kSewStroke.dashMm * scale, -kSewStroke.gapMm * scale};
  dxf.writeLinetype(dw, DL_LinetypeData(kDashed, "Dashed __ __ __", 0, 2,
                                        (kSewStroke.dashMm + kSewStroke.gapMm) * scale, dashes));
  dw.tableEnd();
  dw.tableLayers(static_cast<int>(layers.size()) + 1);
  dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, -1, kContinuous, 1.0));
  for (const DxfLayer& layer : layers) {
    dxf.writeLayer(dw, DL_LayerData(layer.name, 0),
                   DL_Attributes("", layer.colour, -1, layer.lineType, 1.0));
    if (layer.weight > 0 || layer.hairline) {
      // Still within the layer's record, which ends at the next group 0.
      dw.dxfInt(kLineWeightCode, layer.weight);
    }
  }
  dw.tableEnd();
  dw.tableStyle(1);
  dxf.writeStyle(dw, DL_StyleData("STANDARD", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
  dw.tableEnd();
  dxf.writeView(dw);
  dxf.writeUcs(dw);
  dw.tableAppid(1);
  dxf.writeAppid(dw, "ACAD");
  dw.tableEnd();
  dw.sectionEnd();
}

}  // namespace

struct DxfSheet::Writer {
  DL_Dxf dxf;
  std::unique_ptr<DxfBuffer> dw;
  double scale = 1;  // drawing units per millimetre
};

DxfSheet::DxfSheet(std::unique_ptr<Writer> writer) : writer_(std::move(writer)) {}
DxfSheet::~DxfSheet() = default;

std::unique_ptr<DxfSheet> DxfSheet::Start(bool inches, std::initializer_list<DxfLayer> layers,
                                          std::string& error) {
  auto writer = std::make_unique<Writer>();
  writer->dw = StartR12Dxf(writer->dxf, inches, error);
  if (!writer->dw) {
    return nullptr;
  }
  writer->scale = inches ? 1 / kMmPerInch : 1;
  WriteDxfTables(writer->dxf, *writer->dw, writer->scale, layers);
  return std::unique_ptr<DxfSheet>(new DxfSheet(std::move(writer)));
}

void DxfSheet::BeginBlocks() {
  writer_->dw->sectionBlocks();
}

void DxfSheet::BeginBlock(const char* name) {
  writer_->dxf.writeBlock(*writer_->dw, DL_BlockData(name, 0, 0, 0, 0));
}

void DxfSheet::EndBlock(const char* name) {
  writer_->dxf.writeEndBlock(*writer_->dw, name);
}

void DxfSheet::BeginEntities() {
  writer_->dw->sectionEntities();
}

void DxfSheet::EndSection() {
  writer_->dw->sectionEnd();
}

void DxfSheet::Polyline(const Outline& outline, const DxfLayer& layer) {
  DL_Dxf& dxf = writer_->dxf;
  DL_WriterA& dw = *writer_->dw;
  const double scale = writer_->scale;
  // Flag 1: closed.
  dxf.writePolyline(dw, DL_PolylineData(static_cast<int>(outline.size()), 0, 0, 1), On(layer));
  for (const OutlineVertex& v : outline) {
    dxf.writeVertex(dw, DL_VertexData(v.x * scale, v.y * scale, 0, v.bulge));
  }
  dxf.writePolylineEnd(dw);
}

void DxfSheet::Line(PatternPoint from, PatternPoint to, const DxfLayer& layer) {
  const double scale = writer_->scale;
  writer_->dxf.writeLine(
      *writer_->dw, DL_LineData(from.x * scale, from.y * scale, 0, to.x * scale, to.y * scale, 0),
      On(layer));
}

void DxfSheet::Text(PatternPoint at, double heightMm, double angleDegrees, bool centred,
                    const std::string& text, const DxfLayer& layer) {
  const double scale = writer_->scale;
  // Horizontal justification 1 (centre) places the text by its second point.
  const double x = at.x * scale;
  const double y = at.y * scale;
  writer_->dxf.writeText(*writer_->dw,
                         DL_TextData(x, y, 0, x, y, 0, heightMm * scale, 1, 0, centred ? 1 : 0, 0,
                                     text, "STANDARD", angleDegrees * kGeometryPi / 180),
                         On(layer));
}

void DxfSheet::Insert(const char* block, PatternPoint at, double angleDegrees,
                      const DxfLayer& layer) {
  const double scale = writer_->scale;
  writer_->dxf.writeInsert(
      *writer_->dw,
      DL_InsertData(block, at.x * scale, at.y * scale, 0, 1, 1, 1, angleDegrees, 1, 1, 0, 0),
      On(layer));
}

std::string DxfSheet::Finish() {
  writer_->dw->sectionEnd();
  writer_->dw->dxfEOF();
  return writer_->dw->Text();
}

// ---- PDF ----

namespace {

// Qt's PDF writer keeps its fonts in a hash and writes them in the hash's
// order, which a random seed per process would change from run to run; a
// file must be the same bytes every time, from the window as from the
// command line. The fixed seed holds while a PDF is made.
class FixedHashSeed {
 public:
  FixedHashSeed() : wasRandom_(QHashSeed::globalSeed() != 0) {
    if (wasRandom_) {
      QHashSeed::setDeterministicGlobalSeed();
    }
  }
  ~FixedHashSeed() {
    if (wasRandom_) {
      QHashSeed::resetRandomGlobalSeed();
    }
  }
  FixedHashSeed(const FixedHashSeed&) = delete;
  FixedHashSeed& operator=(const FixedHashSeed&) = delete;

 private:
  bool wasRandom_;
};

double PointsOf(double mm) {
  return mm / kMmPerInch * kPointsPerInch;
}

QPageLayout PageLayoutOf(double widthMm, double heightMm) {
  const double w = widthMm;
  const double h = heightMm;
  const bool landscape = w > h;
  const QPageSize size(QSizeF(landscape ? h : w, landscape ? w : h), QPageSize::Millimeter,
                       QString(), QPageSize::ExactMatch);
  return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// A PDF writer set to one page layout. Qt keeps its former page for a size it
// cannot make, and says so only by what it then holds.
bool StartPdfWriter(QPdfWriter& writer, const QString& title, const QPageLayout& layout,
                    std::string& error) {
  writer.setResolution(kPdfDpi);
  writer.setCreator(QStringLiteral("Velgora"));
  writer.setTitle(title);
  if (!layout.isValid() || !writer.setPageLayout(layout) ||
      !writer.pageLayout().isEquivalentTo(layout)) {
    error = "the PDF writer refuses the page size";
    return false;
  }
  return true;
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

std::optional<QByteArray> SheetPdf(const QString& title, double pageWidthMm, double pageHeightMm,
                                   std::size_t pages, bool actualSize, const PdfPainting& paint,
                                   std::string& error) {
  const FixedHashSeed seed;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) {
    error = "the PDF cannot be made in memory: " + buffer.errorString().toStdString();
    return std::nullopt;
  }
  {
    QPdfWriter writer(&buffer);
    const QPageLayout layout = PageLayoutOf(pageWidthMm, pageHeightMm);
    if (!StartPdfWriter(writer, title, layout, error)) {
      return std::nullopt;
    }
    // Qt puts the top of its page at the whole-point height; the drawing
    // moves by the difference so that it sits on the exact page.
    const double roundedHeightPt = layout.fullRectPoints().height();
    const double shiftMm = (roundedHeightPt - PointsOf(pageHeightMm)) / kPointsPerInch * kMmPerInch;
    if (!paint(writer, shiftMm, error)) {
      return std::nullopt;
    }
  }
  if (!SetExactMediaBoxes(bytes, pages, PointsOf(pageWidthMm), PointsOf(pageHeightMm), error)) {
    return std::nullopt;
  }
  if (actualSize) {
    PreferActualSize(bytes);
  }
  SetSourceDate(bytes);
  return bytes;
}
