/*
 * Paints a labelled sketch of a canopy and lists, in a help window, the steps from a payload to a
 * sewn one. The window's constructor makes the sketch and a text label filled once from Steps(),
 * which translates and joins the fixed step texts. The sketch is drawn afresh at each paint event
 * in fixed pixel coordinates, and takes its words by position from Labels().
 */
#include "ui/frm_getting_started.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

#include "ui/program_icon.h"
#include "ui/tooltips.h"
#include "ui/window_system.h"

namespace {

// The macro only marks the texts for the translation tools; Steps() looks them up with tr(). The
// context given here has to stay the class name tr() uses, or no translation would be found.
const char* const kSteps[] = {
    QT_TRANSLATE_NOOP(
        "FrmGettingStarted",
        "1. Size: Tools > Descent and Size (Ctrl+D).  Type the payload's mass, choose a descent "
        "rate or a descent time from the drop height (Alt+A, then the arrow keys) and type it; Use "
        "This Size (Alt+U) puts the lengths into the main window."),
    QT_TRANSLATE_NOOP(
        "FrmGettingStarted",
        "2. Generate: Use This Size generates the design; in the main window Generate is Alt+G.  "
        "The Results window shows the gore and its figures."),
    QT_TRANSLATE_NOOP(
        "FrmGettingStarted",
        "3. Print and check the square: Cutting Pattern... (Alt+P in Descent and Size, Alt+T in "
        "Results), type the roll width (Alt+W) and Print (Alt+P).  Print at actual size and "
        "measure "
        "the 100 mm square on page 1."),
    QT_TRANSLATE_NOOP("FrmGettingStarted",
                      "4. Trim and tape: cut each page on its dash-dot trim lines, lay it on its "
                      "neighbours' \"glue "
                      "here\" bands with the registration crosses on each other, and tape."),
    QT_TRANSLATE_NOOP(
        "FrmGettingStarted",
        "5. Cut: buy the length the Fabric group gives.  Pin the paper gore to the fabric with its "
        "grain line along the grain, and cut as many gores as page 1 says on the solid cut line."),
    QT_TRANSLATE_NOOP(
        "FrmGettingStarted",
        "6. Sew: sew the gores edge to edge on the dashed sew line, matching the notches, then hem "
        "the bottom and the vent."),
    QT_TRANSLATE_NOOP("FrmGettingStarted",
                      "Save the design from any window with Ctrl+S; F1 opens this window."),
};

// The space that the fixed coordinates in paintEvent() need: the view from above reaches x = 430 +
// 70 = 500, and the diameter's caption has its baseline at y = 150 + 16 + 22 + 16 = 204.
constexpr int kWidthPx = 520;
constexpr int kHeightPx = 230;

// An arrow from a label's text to the point it names.
void Pointer(QPainter& painter, QPointF from, QPointF to) {
  painter.drawLine(from, to);
  painter.drawEllipse(to, 2, 2);
}

// A dimension line between two points, with a tick at each end.
void Dimension(QPainter& painter, QPointF a, QPointF b) {
  painter.drawLine(a, b);
  const QPointF d = b - a;
  const double length = std::hypot(d.x(), d.y());
  // The line's normal scaled to 4 pixels, so each tick is 8 long. For the diameter, d is (180, 0)
  // and n is (0, 4). The two points must differ, since their distance is divided by.
  const QPointF n(-d.y() / length * 4, d.x() / length * 4);
  painter.drawLine(a - n, a + n);
  painter.drawLine(b - n, b + n);
}

}  // namespace

CanopyDrawing::CanopyDrawing(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("picCanopy"));
  setMinimumSize(kWidthPx, kHeightPx);
}

// paintEvent() picks these by index, 0 to 4, so the order cannot change without changing the
// indices there.
QStringList CanopyDrawing::Labels() {
  return {tr("Diameter"), tr("Height"), tr("Bottom overhang"), tr("Vent"), tr("One gore")};
}

QSize CanopyDrawing::sizeHint() const {
  return {kWidthPx, kHeightPx};
}

void CanopyDrawing::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  const QColor ink = palette().color(QPalette::Text);
  const QColor gore = palette().color(QPalette::Highlight);
  painter.setPen(QPen(ink, 1.5));
  const QStringList labels = Labels();

  // From the side: half an ellipse over the opening, the overhang below it.
  const QPointF centre(130, 150);
  const double radius = 90;
  const double height = 80;
  const double vent = 12;
  QPainterPath dome;
  dome.moveTo(centre.x() - radius, centre.y());
  // The angle runs from the left rim over the apex to the right rim; the sine is subtracted
  // because y grows downwards. Point 32 is the apex, at (130, 70).
  for (int i = 1; i <= 64; ++i) {
    const double t = std::numbers::pi * i / 64;
    const QPointF p(centre.x() - radius * std::cos(t), centre.y() - height * std::sin(t));
    // The vent leaves the apex open.
    if (std::abs(p.x() - centre.x()) < vent) {
      // Moving without a line makes the gap: points 30 to 34 lie within 12 pixels of the axis
      // (point 30 is 8.8 away), while point 29, at 13.2, still gets its line.
      dome.moveTo(p);
    } else {
      dome.lineTo(p);
    }
  }
  painter.drawPath(dome);
  const double overhang = 16;
  for (const int side : {-1, 1}) {
    QPainterPath hang;
    hang.moveTo(centre.x() + side * radius, centre.y());
    hang.quadTo(centre.x() + side * (radius + 2), centre.y() + overhang * 0.6,
                centre.x() + side * (radius - 6), centre.y() + overhang);
    painter.drawPath(hang);
  }
  painter.setPen(QPen(ink, 1));
  const QFontMetrics metrics = painter.fontMetrics();
  // The diameter under the rim, the height beside it, the overhang on the right.
  const double below = centre.y() + overhang + 22;
  Dimension(painter, {centre.x() - radius, below}, {centre.x() + radius, below});
  painter.drawText(QPointF(centre.x() - metrics.horizontalAdvance(labels[0]) / 2.0, below + 16),
                   labels[0]);
  const double left = centre.x() - radius - 14;
  Dimension(painter, {left, centre.y()}, {left, centre.y() - height});
  painter.save();
  // After the quarter turn the text runs upwards, so it starts half its width below the middle of
  // the height. Without save() and restore() the turn would carry over to everything drawn later.
  painter.translate(left - 6, centre.y() - height / 2 + metrics.horizontalAdvance(labels[1]) / 2.0);
  painter.rotate(-90);
  painter.drawText(QPointF(0, 0), labels[1]);
  painter.restore();
  const double right = centre.x() + radius + 12;
  Dimension(painter, {right, centre.y()}, {right, centre.y() + overhang});
  painter.drawText(QPointF(right + 6, centre.y() + overhang), labels[2]);
  Pointer(painter, {centre.x() + 34, centre.y() - height - 14},
          {centre.x() + vent, centre.y() - height + 1});
  painter.drawText(QPointF(centre.x() + 38, centre.y() - height - 12), labels[3]);

  // From above: the gores round the vent, one of them shaded.
  const QPointF top(430, 105);
  const double outer = 70;
  const int gores = 8;
  const auto at = [&](double angle, double r) {
    return QPointF(top.x() + r * std::cos(angle), top.y() - r * std::sin(angle));
  };
  QPainterPath shaded;
  // Half a gore before the vertical, which centres the shaded gore at the top: with 8 gores it
  // spans 67.5 to 112.5 degrees. The gore lines below start from the same angle and so fall on its
  // edges.
  const double from = std::numbers::pi / 2 - std::numbers::pi / gores;
  const double to = from + 2 * std::numbers::pi / gores;
  shaded.moveTo(at(from, vent));
  shaded.lineTo(at(from, outer));
  shaded.lineTo(at(to, outer));
  shaded.lineTo(at(to, vent));
  shaded.closeSubpath();
  // Filled first, so that the circles and gore lines are drawn over its edges.
  painter.fillPath(shaded, gore);
  painter.setPen(QPen(ink, 1.5));
  painter.drawEllipse(top, outer, outer);
  painter.drawEllipse(top, vent, vent);
  for (int i = 0; i < gores; ++i) {
    const double angle = from + 2 * std::numbers::pi * i / gores;
    painter.drawLine(at(angle, vent), at(angle, outer));
  }
  painter.setPen(QPen(ink, 1));
  Pointer(painter, {top.x() + 40, top.y() - outer - 10}, at(std::numbers::pi / 2, outer * 0.7));
  painter.drawText(QPointF(top.x() + 44, top.y() - outer - 8), labels[4]);
  Pointer(painter, {top.x() + 30, top.y() + outer + 16}, at(-std::numbers::pi / 4, vent));
  painter.drawText(QPointF(top.x() + 34, top.y() + outer + 20), labels[3]);
}

FrmGettingStarted::FrmGettingStarted(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("frmGettingStarted"));
  setWindowTitle(tr("Getting Started"));
  PlaceBesideTheOthers(this);
  setWindowIcon(ProgramIcon());
  auto* drawing = new CanopyDrawing(this);
  auto* steps = new QLabel(Steps(), this);
  steps->setObjectName(QStringLiteral("lblSteps"));
  // Plain text, so that nothing in a step or its translation is taken for markup.
  steps->setTextFormat(Qt::PlainText);
  steps->setWordWrap(true);
  steps->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* close = new QPushButton(tr("&Close"), this);
  close->setObjectName(QStringLiteral("cmdClose"));
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  SetCancelButton(this, close);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(close);
  auto* whole = new QVBoxLayout(this);
  whole->addWidget(drawing, 0, Qt::AlignHCenter);
  // Only the steps have a stretch, so spare height goes to them.
  whole->addWidget(steps, 1);
  whole->addLayout(buttons);
  AddTooltips(this, NumberLocale());
  resize(560, 620);
}

// Translates at the time of the call. The label keeps what the constructor's call returned, so a
// later change of language would not reach it.
QString FrmGettingStarted::Steps() const {
  QStringList lines;
  for (const char* step : kSteps) {
    lines << tr(step);
  }
  return lines.join(QStringLiteral("\n\n"));
}
