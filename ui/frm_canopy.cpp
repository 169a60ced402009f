/*
 * Sizes a canopy of the chosen family from the typed texts, draws its piece and side view, and
 * offers it for use. An edit runs Refresh, which collects the widgets' texts through Entries and
 * has ReadCanopyTexts check them. It then shows the refusal, or builds the shape, passes it to the
 * drawing and saves the texts. parameters_ holds the outcome of the last check, and Use emits it.
 * A change of family goes through FamilyChosen before Refresh, and loading_ holds Refresh back
 * while code fills the widgets.
 */
#include "ui/frm_canopy.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "design/number_reading.h"
#include "design/number_text.h"
#include "entries/entry_table.h"
#include "flight/canopy_flight.h"
#include "ui/program_settings.h"
#include "ui/window_system.h"

namespace {

// The families offered, in the order of the list. The first one is also what SetEntries falls back
// to when a name is not in the list.
constexpr std::array<CanopyFamily, 5> kFamilies = {CanopyFamily::Flat, CanopyFamily::Parasheet,
                                                   CanopyFamily::Conical, CanopyFamily::Cross,
                                                   CanopyFamily::Annular};

QString FromStd(const std::string& text) {
  return QString::fromStdString(text);
}

QLineEdit* Entry(QWidget* parent, const char* name, const QString& tip) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(QString::fromLatin1(name));
  field->setToolTip(tip);
  return field;
}

QComboBox* Choice(QWidget* parent, const char* name, const QString& tip) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setToolTip(tip);
  return box;
}

QString Cm(double cm, const NumberLocale& locale) {
  return FromStd(FixedText(cm, 2, locale) + " cm");
}

}  // namespace

FamilyPieceDrawing::FamilyPieceDrawing(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("picCanopy"));
  setMinimumSize(460, 260);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setToolTip(tr("One gore or piece as cut (sew line) and the canopy from the side"));
}

// Painting comes later, when Qt asks for it, and works from what is kept here. Without a shape
// only the background is drawn.
void FamilyPieceDrawing::SetShape(const std::optional<CanopyShape>& shape,
                                  const NumberLocale& locale) {
  shape_ = shape;
  locale_ = locale;
  update();
}

// Needs an outline of at least two vertices with some width and height: v[0] to v[1] is taken as
// the bottom edge, and the scale divides by both extents.
void FamilyPieceDrawing::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), palette().base());
  if (!shape_) {
    return;
  }
  const std::vector<PieceVertex>& v = shape_->piece.outline;
  // Starts from the first vertex and not from zero, so that a piece lying wholly to one side of
  // the origin gets its true extent.
  double minX = v.front().x, maxX = minX, minY = v.front().y, maxY = minY;
  for (const PieceVertex& p : v) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const QFontMetrics metrics(font());
  // The unit of the margins, which leave room for the dimension texts. With a text height of 16 in
  // a view 460 wide, the piece has x from 16 to 244 and the side view from 292 to 444.
  const int text = metrics.height();
  // The piece in the left three fifths, the side view in the rest.
  const QRectF pieceArea(text, text, width() * 0.6 - 3 * text, height() - 4 * text);
  // The smaller ratio fits the piece both ways without distorting it: 100 by 50 cm in an area of
  // 228 by 196 pixels gets 2.28 pixels a cm, not 3.92.
  const double scale =
      std::min(pieceArea.width() / (maxX - minX), pieceArea.height() / (maxY - minY));
  // Where the piece's own (0, 0) falls, so that the middle of its bounding box lands on the area's
  // centre. The y term has the opposite sign because y grows upwards in the piece and downwards on
  // the screen.
  const QPointF origin(pieceArea.center().x() - scale * (minX + maxX) / 2,
                       pieceArea.center().y() + scale * (minY + maxY) / 2);
  const auto at = [&](double x, double y) { return origin + QPointF(scale * x, -scale * y); };
  QPainterPath outline;
  outline.moveTo(at(v.front().x, v.front().y));
  for (std::size_t i = 1; i < v.size(); ++i) {
    outline.lineTo(at(v[i].x, v[i].y));
  }
  outline.closeSubpath();
  painter.setPen(QPen(palette().text().color(), 1.5));
  painter.drawPath(outline);
  // The line points.
  painter.setBrush(palette().text());
  for (const PieceVertex& p : v) {
    if (p.linePoint) {
      painter.drawEllipse(at(p.x, p.y), 3, 3);
    }
  }
  painter.setBrush(Qt::NoBrush);
  // The skirt (or bottom) edge's width under it, the height beside the piece.
  const double bottom = std::hypot(v[1].x - v[0].x, v[1].y - v[0].y);
  // Centred on the first edge but hung from the lowest y of the outline, so that the text also
  // clears a piece that reaches below that edge.
  const QPointF under = at((v[0].x + v[1].x) / 2, minY);
  const QString bottomText = Cm(bottom, locale_);
  painter.drawText(
      QPointF(under.x() - metrics.horizontalAdvance(bottomText) / 2.0, under.y() + text * 1.2),
      bottomText);
  const QString heightText = Cm(maxY - minY, locale_);
  // The origin moves to the left of the piece at half its height and turns a quarter
  // anticlockwise, so the text reads upwards. Without the restore, all that is drawn after it
  // would be turned as well.
  painter.save();
  painter.translate(at(minX, (minY + maxY) / 2) + QPointF(-text * 0.4, 0));
  painter.rotate(-90);
  painter.drawText(QPointF(-metrics.horizontalAdvance(heightText) / 2.0, 0), heightText);
  painter.restore();
  // The top edge's width, where the gore ends in one.
  for (std::size_t i = 0; i < v.size(); ++i) {
    // An edge's kind is kept at the vertex where the edge starts. The modulo closes the ring: with
    // 4 vertices the edge of v[3] runs back to v[0].
    const PieceVertex& a = v[i];
    const PieceVertex& b = v[(i + 1) % v.size()];
    if (a.edge == PieceEdge::Vent) {
      const QString vent = Cm(std::hypot(b.x - a.x, b.y - a.y), locale_);
      const QPointF top = at((a.x + b.x) / 2, a.y);
      painter.drawText(
          QPointF(top.x() - metrics.horizontalAdvance(vent) / 2.0, top.y() - text * 0.4), vent);
    }
  }

  // The side view: the skirt across, the crown or cone above it (the annular
  // vent below), the lines down to where they meet one D0 under the skirt.
  const QRectF side(width() * 0.6 + text, text, width() * 0.4 - 2 * text, height() - 4 * text);
  const double skirt = shape_->dSkirtDiameter;
  const double vent = shape_->dVentDiameter;
  const double rise = shape_->dHeight;
  const double lines = shape_->dD0;
  // With a vent below the skirt the rise is negative, and the skirt at 0 is then the highest
  // point: a rise of -20 gives a top of 0, a rise of 15 gives 15.
  const double top = std::max(rise, 0.0);
  const double low = -lines;
  // The height to fit runs from the top down to where the lines meet: a rise of 15 and a D0 of 100
  // make 115 cm.
  const double sideScale = std::min(side.width() / skirt, side.height() / (top - low));
  const QPointF sideOrigin(side.center().x(), side.top() + sideScale * top);
  const auto sideAt = [&](double x, double y) {
    return sideOrigin + QPointF(sideScale * x, -sideScale * y);
  };
  QPainterPath canopy;
  // The path stays open, so no line is drawn across the skirt. Without a vent the two upper points
  // coincide and the canopy comes to a peak.
  canopy.moveTo(sideAt(-skirt / 2, 0));
  canopy.lineTo(sideAt(-vent / 2, rise));
  canopy.lineTo(sideAt(vent / 2, rise));
  canopy.lineTo(sideAt(skirt / 2, 0));
  painter.setPen(QPen(palette().text().color(), 2));
  painter.drawPath(canopy);
  painter.setPen(QPen(palette().mid().color(), 1));
  painter.drawLine(sideAt(-skirt / 2, 0), sideAt(0, low));
  painter.drawLine(sideAt(skirt / 2, 0), sideAt(0, low));
  painter.setPen(palette().text().color());
  const QString across = Cm(skirt, locale_);
  const QPointF below = sideAt(0, low);
  painter.drawText(QPointF(below.x() - metrics.horizontalAdvance(across) / 2.0, below.y() + text),
                   across);
}

FrmCanopy::FrmCanopy(NumberLocale locale, QWidget* parent)
    : QWidget(parent, Qt::Window), locale_(std::move(locale)) {
  setObjectName(QStringLiteral("frmCanopy"));
  setWindowTitle(tr("Canopy Family"));
  PlaceBesideTheOthers(this);

  cboFamily_ = Choice(this, "cboFamily", tr("The kind of canopy to size, cut and fly"));
  // The title is what is shown; the name goes along as the item's data, and Entries and SetEntries
  // go by that name.
  for (const CanopyFamily family : kFamilies) {
    cboFamily_->addItem(FromStd(std::string(FamilyTitle(family))),
                        FromStd(std::string(FamilyName(family))));
  }
  cboSizeBy_ =
      Choice(this, "cboSizeBy", tr("What the size gives: D0, or the family's own measure"));
  txtSize_ = Entry(this, "txtSize", tr("The size in cm, from 1 to 10000 cm of D0"));
  txtGores_ = Entry(this, "txtGores", tr("Gores, from 3 to 64"));
  cboSides_ = Choice(this, "cboSides", tr("A hexagon or an octagon"));
  // These items carry no data: Entries takes the shown digits, and SetEntries counts on 8 being
  // the second.
  cboSides_->addItems({QStringLiteral("6"), QStringLiteral("8")});
  cboAcross_ =
      Choice(this, "cboAcross", tr("The polygon measured across its flats or its corners"));
  // The order matters here: SetEntries, FamilyChosen and Refresh all take index 1 to mean corners,
  // while Entries returns the data.
  cboAcross_->addItem(tr("flats"), QStringLiteral("flats"));
  cboAcross_->addItem(tr("corners"), QStringLiteral("corners"));
  txtConeAngle_ =
      Entry(this, "txtConeAngle", tr("The seams' angle to the base plane, 10 to 30 degrees"));
  txtArmRatio_ = Entry(this, "txtArmRatio", tr("The span over the arm width, 3 to 5"));
  cboCut_ = Choice(this, "cboCut", tr("One piece, or two strips sewn across each other"));
  cboCut_->addItem(tr("one piece"), QStringLiteral("one-piece"));
  cboCut_->addItem(tr("two strips"), QStringLiteral("two-strips"));
  txtVentDiameter_ =
      Entry(this, "txtVentDiameter", tr("The vent across its corners in cm; 0 for none"));

  form_ = new QFormLayout;
  form_->addRow(tr("&Family:"), cboFamily_);
  form_->addRow(tr("Size &by:"), cboSizeBy_);
  form_->addRow(tr("&Size (cm):"), txtSize_);
  form_->addRow(tr("&Gores:"), txtGores_);
  form_->addRow(tr("S&ides:"), cboSides_);
  form_->addRow(tr("&Across:"), cboAcross_);
  form_->addRow(tr("C&one angle (\u00b0):"), txtConeAngle_);
  form_->addRow(tr("A&rm ratio:"), txtArmRatio_);
  form_->addRow(tr("Cu&t:"), cboCut_);
  form_->addRow(tr("&Vent diameter (cm):"), txtVentDiameter_);

  drawing_ = new FamilyPieceDrawing(this);
  lblAreas_ = new QLabel(this);
  lblAreas_->setObjectName(QStringLiteral("lblAreas"));
  lblAreas_->setTextFormat(Qt::PlainText);
  lblAreas_->setWordWrap(true);
  lblAreas_->setToolTip(tr("The reference areas and the drag of the family"));
  lblStatus_ = new QLabel(this);
  lblStatus_->setObjectName(QStringLiteral("lblStatus"));
  lblStatus_->setTextFormat(Qt::PlainText);
  lblStatus_->setWordWrap(true);

  cmdUse_ = new QPushButton(tr("&Use"), this);
  cmdUse_->setObjectName(QStringLiteral("cmdUse"));
  cmdUse_->setToolTip(
      tr("Cut and fly this canopy in the Cutting Pattern and Descent and Size windows"));
  cmdDome_ = new QPushButton(tr("&Dome"), this);
  cmdDome_->setObjectName(QStringLiteral("cmdDome"));
  cmdDome_->setToolTip(tr("Go back to the main window's dome"));
  cmdClose_ = new QPushButton(tr("&Close"), this);
  cmdClose_->setObjectName(QStringLiteral("cmdClose"));
  cmdClose_->setToolTip(tr("Close the window; the canopy in use stays"));
  for (QPushButton* button : {cmdUse_, cmdDome_, cmdClose_}) {
    button->setAutoDefault(false);
  }

  auto* top = new QHBoxLayout;
  top->addLayout(form_);
  top->addWidget(drawing_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(lblStatus_, 1);
  buttons->addWidget(cmdUse_);
  buttons->addWidget(cmdDome_);
  buttons->addWidget(cmdClose_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(lblAreas_);
  layout->addLayout(buttons);

  CanopyTexts stored;
  // The loop below replaces a text only where the settings hold one; the other members keep the
  // values CanopyTexts starts with.
  stored.family = "flat";
  {
    // The block closes these settings before SetEntries, whose Refresh opens them again to save.
    ProgramSettings settings;
    for (const CanopyField& field : kCanopyFields) {
      const QVariant value = settings.value(ProgramSettings::KeyOf(kCanopyGroup, field.member));
      if (value.isValid()) {
        std::string text = value.toString().toStdString();
        // Numbers are kept with the point, so that another locale reads them.
        if (field.number) {
          // Read with the default locale and written with the window's, so a stored 12.5 shows as
          // 12,5 where the comma is used. Text that is not a number is passed on as it is.
          if (const std::optional<double> number = ReadNumber(text, {})) {
            text = NumberText(*number, locale_);
          }
        }
        stored.*field.text = text;
      }
    }
  }
  // The dome is a known family name but is not in this window's list, so it needs a test of its
  // own.
  if (!FamilyFromName(stored.family) || stored.family == "dome") {
    stored.family = "flat";
  }
  // Done before the connections below, so that filling the widgets at the start emits no
  // EntriesEdited. SetEntries calls Refresh itself, so the drawing and the status are still
  // brought up to date.
  SetEntries(stored);

  connect(cboFamily_, &QComboBox::currentIndexChanged, this, [this] {
    // Has to come first: it refills cboSizeBy_, whose second item Refresh renames and whose index
    // Refresh reads.
    FamilyChosen();
    Refresh();
    emit EntriesEdited();
  });
  for (QComboBox* box : {cboSizeBy_, cboSides_, cboAcross_, cboCut_}) {
    connect(box, &QComboBox::currentIndexChanged, this, [this] {
      Refresh();
      emit EntriesEdited();
    });
  }
  for (QLineEdit* field : {txtSize_, txtGores_, txtConeAngle_, txtArmRatio_, txtVentDiameter_}) {
    // textEdited reports only the user's typing, so the setText calls in SetEntries do not come
    // through here.
    connect(field, &QLineEdit::textEdited, this, [this] {
      Refresh();
      emit EntriesEdited();
    });
  }
  connect(cmdUse_, &QPushButton::clicked, this, [this] {
    if (parameters_) {
      emit CanopyUsed(*parameters_);
    }
  });
  connect(cmdDome_, &QPushButton::clicked, this, &FrmCanopy::DomeChosen);
  connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);
  SetCancelButton(this, cmdClose_);
}

// The texts as they stand, unchecked. Fields in hidden rows are included, so their values survive
// a change to a family that does not read them.
CanopyTexts FrmCanopy::Entries() const {
  CanopyTexts t;
  t.family = cboFamily_->currentData().toString().toStdString();
  // Goes by position, because the shown text is translated and its second item changes with the
  // family.
  t.sizeBy = cboSizeBy_->currentIndex() == 1 ? "natural" : "nominal";
  t.size = txtSize_->text().toStdString();
  t.gores = txtGores_->text().toStdString();
  t.sides = cboSides_->currentText().toStdString();
  t.across = cboAcross_->currentData().toString().toStdString();
  t.coneAngle = txtConeAngle_->text().toStdString();
  t.armRatio = txtArmRatio_->text().toStdString();
  t.cut = cboCut_->currentData().toString().toStdString();
  t.ventDiameter = txtVentDiameter_->text().toStdString();
  return t;
}

void FrmCanopy::SetEntries(const CanopyTexts& t) {
  // Held over all the setters, so that Refresh runs once, on the full set. On half-filled widgets
  // it could save a mixture of old and new texts.
  loading_ = true;
  const int family = cboFamily_->findData(FromStd(t.family));
  cboFamily_->setCurrentIndex(std::max(family, 0));
  // Called directly, since setting an index that is already current emits no signal and the
  // constructor has nothing connected yet. It also gives cboSizeBy_ the two items that the next
  // line chooses from.
  FamilyChosen();
  cboSizeBy_->setCurrentIndex(t.sizeBy == "natural" ? 1 : 0);
  txtSize_->setText(FromStd(t.size));
  txtGores_->setText(FromStd(t.gores));
  cboSides_->setCurrentIndex(t.sides == "8" ? 1 : 0);
  cboAcross_->setCurrentIndex(t.across == "corners" ? 1 : 0);
  txtConeAngle_->setText(FromStd(t.coneAngle));
  txtArmRatio_->setText(FromStd(t.armRatio));
  cboCut_->setCurrentIndex(t.cut == "two-strips" ? 1 : 0);
  txtVentDiameter_->setText(FromStd(t.ventDiameter));
  loading_ = false;
  Refresh();
}

QString FrmCanopy::Status() const {
  return lblStatus_->text();
}

void FrmCanopy::FamilyChosen() {
  const std::optional<CanopyFamily> family =
      FamilyFromName(cboFamily_->currentData().toString().toStdString());
  if (!family) {
    return;
  }
  // Only the fields that depend on the family; the family, the way of sizing and the size itself
  // stay visible throughout.
  const std::pair<QWidget*, const char*> rows[] = {{txtGores_, "gores"},
                                                   {cboSides_, "sides"},
                                                   {cboAcross_, "across"},
                                                   {txtConeAngle_, "cone-angle"},
                                                   {txtArmRatio_, "arm-ratio"},
                                                   {cboCut_, "cut"},
                                                   {txtVentDiameter_, "vent-diameter"}};
  for (const auto& [widget, key] : rows) {
    form_->setRowVisible(widget, FamilyReads(*family, key));
  }
  // The second way to give the size is the family's own measure.
  CanopyParameters p;
  p.family = *family;
  p.across = cboAcross_->currentIndex() == 1 ? PolygonAcross::Corners : PolygonAcross::Flats;
  // Put back at the end instead of being set to false, because SetEntries calls this with loading_
  // on and still has fields to fill.
  const bool wasLoading = loading_;
  loading_ = true;
  // Read before clear() loses it. On the first call the box is empty and its index is -1, which
  // becomes 0.
  const int sizeBy = std::max(cboSizeBy_->currentIndex(), 0);
  cboSizeBy_->clear();
  cboSizeBy_->addItem(tr("nominal diameter D0"));
  QString natural = FromStd(std::string(NaturalSizeName(p)));
  cboSizeBy_->addItem(natural);
  cboSizeBy_->setCurrentIndex(sizeBy);
  loading_ = wasLoading;
}

void FrmCanopy::Refresh() {
  if (loading_) {
    return;
  }
  // The polygon's measure names the second way to give its size.
  cboSizeBy_->setItemText(
      1, FromStd(std::string(NaturalSizeName(
             {FamilyFromName(Entries().family).value_or(CanopyFamily::Flat), 100, 8, 0, 6,
              cboAcross_->currentIndex() == 1 ? PolygonAcross::Corners : PolygonAcross::Flats}))));
  std::string refusal;
  // Empty after a refusal, so that Use cannot offer the canopy of the entries before.
  parameters_ = ReadCanopyTexts(Entries(), locale_, refusal);
  cmdUse_->setEnabled(parameters_.has_value());
  if (!parameters_) {
    // What was shown for the earlier entries goes, and the return comes before SaveSettings, so
    // the settings keep the last texts that were accepted.
    drawing_->SetShape(std::nullopt, locale_);
    lblAreas_->clear();
    lblStatus_->setText(FromStd(refusal));
    return;
  }
  const CanopyShape shape = BuildCanopy(*parameters_);
  drawing_->SetShape(shape, locale_);
  const FamilyDrag& drag = shape.drag;
  const ReferenceAreas areas = CanopyReferenceAreas(shape);
  const auto area = [&](double cm2) { return NumberText(Round(cm2, 2), locale_) + " cm\u00b2"; };
  const auto cm = [&](double v) { return FixedText(v, 2, locale_) + " cm"; };
  QString text = (shape.piece.count == 1 ? tr("S0 %1, D0 %2; cloth %3 in %4 piece.  ")
                                         : tr("S0 %1, D0 %2; cloth %3 in %4 pieces.  "))
                     .arg(FromStd(area(shape.dS0)), FromStd(cm(shape.dD0)),
                          FromStd(area(shape.dClothArea)), QString::number(shape.piece.count));
  // A range appears only where the bounds differ: 62 and 66 read "62.00 cm to 66.00 cm", while 62
  // and 62 read "62.00 cm".
  if (shape.dDpMax > 0) {
    const QString dp =
        shape.dDpMax > shape.dDpMin
            ? tr("%1 to %2").arg(FromStd(cm(shape.dDpMin)), FromStd(cm(shape.dDpMax)))
            : FromStd(cm(shape.dDpMin));
    // The opening comes in square metres and is shown in square centimetres: 0.25 becomes 2500.
    text +=
        tr("Inflated diameter Dp %1, opening %2.  ").arg(dp, FromStd(area(areas.openingM2 * 1e4)));
  } else {
    text += tr("No inflated diameter is published.  ");
  }
  text +=
      tr("Cd %1 on S0 (%2 to %3).")
          .arg(FromStd(FixedText(drag.cd, 2, locale_)), FromStd(FixedText(drag.cdMin, 2, locale_)),
               FromStd(FixedText(drag.cdMax, 2, locale_)));
  lblAreas_->setText(text);
  // With no refusal to report, the status gives the size in the family's own measure, whichever
  // way it was typed.
  lblStatus_->setText(
      FromStd(std::string(NaturalSizeName(*parameters_)) + " " + cm(shape.dNaturalSize)));
  SaveSettings();
}

void FrmCanopy::SaveSettings() const {
  ProgramSettings settings;
  const CanopyTexts texts = Entries();
  for (const CanopyField& field : kCanopyFields) {
    std::string text = texts.*field.text;
    if (field.number) {
      if (const std::optional<double> number = ReadNumber(text, locale_)) {
        text = ExactNumberText(*number);
      }
    }
    settings.setValue(ProgramSettings::KeyOf(kCanopyGroup, field.member), FromStd(text));
  }
}
