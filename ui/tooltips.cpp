/*
 * Gives the controls of a window their tooltips from one constant table, kTips, keyed by object
 * names. AddTooltips picks the rows of the given window, finds each control among its descendants
 * and builds the text in a fixed order: translated first, then with the length limits put in for
 * %1 and %2, then with the sentence from RangeText where the row names a flight field. The
 * controls must have their object names, and the translation must be loaded, before the call,
 * since the finished text is stored in the control.
 */
#include "ui/tooltips.h"

#include <QCoreApplication>
#include <QString>
#include <QWidget>

#include <string>

#include "design/input_checks.h"
#include "design/number_text.h"
#include "flight/flight_inputs.h"

namespace {

// One row of kTips, written there as a brace list; a row that leaves out the last member gets no
// range. Window and control together are the key: txtPoints stands under both frmMain and
// frmResults with different texts, and cmdClose under several windows. Were a key listed twice,
// the later row would win, since setToolTip replaces the earlier text.
struct Tip {
  // Compared whole and with its case against the window's objectName, so a window that is renamed
  // loses its tips, without an error, until its rows are renamed too.
  const char* window;
  // Looked up at any depth below the window, so a control may sit inside a group box or another
  // container. The name has to be unique within the window, as findChild returns one match only.
  const char* control;
  // The English source text. QT_TRANSLATE_NOOP marks it for Qt's translation tools but leaves it
  // as it is; AddTooltips translates it at run time under the same "Tooltips" context. The text is
  // also the key of its translation, so a changed word leaves the tip in English until the
  // translations are updated.
  const char* text;
  // The field whose range follows the text, for the flight's fields.
  const FlightField* range = nullptr;
};

// Tip::range is a pointer so that nullptr can stand for no range, but an enumerator has no
// address. These constants give each flight field used in the table an object that lives as long
// as the program, so that a row can point to it. A new row with a flight range needs a constant
// here for its field, if there is none yet, and that constant's address as its fourth member.
constexpr FlightField kPayloadMass = FlightField::kPayloadMass;
constexpr FlightField kCd = FlightField::kCd;
constexpr FlightField kAltitude = FlightField::kAltitude;
// RangeText adds the limits only, so a rule such as "empty for the standard atmosphere's" has to
// be told in the row's own text, as it is for this field and the air density.
constexpr FlightField kTemperature = FlightField::kTemperature;
constexpr FlightField kAirDensity = FlightField::kAirDensity;
constexpr FlightField kDropHeight = FlightField::kDropHeight;
constexpr FlightField kDeploySpeed = FlightField::kDeploySpeed;
constexpr FlightField kCx = FlightField::kCx;
// The text calls this a multiple of D0 and names no unit; where RangeOf gives an empty unit, the
// added sentence closes right after the maximum.
constexpr FlightField kLineFactor = FlightField::kLineFactor;
constexpr FlightField kMeasuredRate = FlightField::kMeasuredRate;
constexpr FlightField kWindSpeed = FlightField::kWindSpeed;
constexpr FlightField kWindHeight = FlightField::kWindHeight;
// Belongs to the control txtMaxEnergy: the constant follows the enumerator's name, and only the
// table's row ties it to the control.
constexpr FlightField kMaxLandingEnergy = FlightField::kMaxLandingEnergy;
constexpr FlightField kMaxDrift = FlightField::kMaxDrift;
constexpr FlightField kMinTimeAloft = FlightField::kMinTimeAloft;
constexpr FlightField kMaxTimeAloft = FlightField::kMaxTimeAloft;
// By its text the field counts only when the fabric is Weight per area, but the tip and its range
// are set whatever is chosen, since AddTooltips does not look at the window's entries.
constexpr FlightField kFabricWeight = FlightField::kFabricWeight;
constexpr FlightField kLineWeight = FlightField::kLineWeight;

// The main window's lengths take %1 and %2 for the smallest and largest length.
const Tip kTips[] = {
    {"frmMain", "txtDiameter",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "Diameter of the canopy's opening, across its rim, in cm.  From %1 to %2 cm.")},
    {"frmMain", "txtHeight",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "Height of the apex above the opening, in cm.  From %1 to %2 cm.  Half the diameter gives "
         "a hemisphere; less, a flatter dome.")},
    {"frmMain", "txtOverhang",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "How far each gore reaches on below the rim, as an arc, in cm; 0 or less for a straight "
         "bottom edge.  An overhang above 0 is at least 0.1 cm and shorter than the panels' width "
         "allows.")},
    {"frmMain", "txtPanels",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "Number of gores sewn together, from 3 to 32767.  More gores give a rounder canopy and "
         "narrower pieces to cut.")},
    {"frmMain", "txtPoints",
     QT_TRANSLATE_NOOP("Tooltips",
                       "Calculated Points: how many points along the side profile shape each "
                       "gore's edges, from 3 "
                       "to 32767.  More points give a smoother outline and a longer run.")},
    {"frmMain", "txtPrecision",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "Precision Factor p, from 0 to 10: the profile is walked in steps of 10^-p.  A higher "
         "factor "
         "places the points more exactly and takes longer; 3 is plenty for a model canopy.")},
    {"frmMain", "cboAlgorithm",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "How the points are placed at equal lengths along the profile: Angle Repetition steps "
         "round the ellipse by angle, Tangent Points along its tangent.  The analysis gives each "
         "one's percent error.")},
    {"frmMain", "cmdGenerate",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "Check the fields, lay out the gore and show it in the Results window (Alt+G).")},
    {"frmMain", "cmdAbout",
     QT_TRANSLATE_NOOP("Tooltips", "The program's version, and the system's information (Alt+A).")},
    {"frmMain", "cmdClose", QT_TRANSLATE_NOOP("Tooltips", "End the program (Esc).")},

    {"frmResults", "picPanelView",
     QT_TRANSLATE_NOOP("Tooltips", "One gore laid flat, with its overhang arc.")},
    {"frmResults", "picSideView", QT_TRANSLATE_NOOP("Tooltips", "The canopy seen from the side.")},
    {"frmResults", "txtPoints",
     QT_TRANSLATE_NOOP("Tooltips", "The gore's outline: its points' coordinates, in cm.")},
    {"frmResults", "txtAnalysis",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "The design's dimensions, areas and volume, the profile's ellipse and the algorithm's "
         "error.")},
    {"frmResults", "txtThickness",
     QT_TRANSLATE_NOOP("Tooltips",
                       "Thickness of the fabric, in cm (0.01 cm is a tenth of a millimetre).")},
    {"frmResults", "txtDensity",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "Density of the fabric, in grams per cubic centimetre: its mass per area divided by its "
         "thickness.")},
    {"frmResults", "cmdCalculate",
     QT_TRANSLATE_NOOP("Tooltips", "Work out the fabric's volume and mass.")},
    {"frmResults", "txtVolume",
     QT_TRANSLATE_NOOP("Tooltips", "Volume of the canopy's fabric, in cubic centimetres.")},
    {"frmResults", "txtMass",
     QT_TRANSLATE_NOOP("Tooltips", "Mass of the canopy's fabric, in grams.")},
    {"frmResults", "cmdPrint",
     QT_TRANSLATE_NOOP("Tooltips",
                       "Print this window on the default printer, without a dialog (Alt+P).")},
    {"frmResults", "cmdClose", QT_TRANSLATE_NOOP("Tooltips", "Hide this window (Esc).")},
    {"frmResults", "cmdPattern",
     QT_TRANSLATE_NOOP("Tooltips",
                       "The Cutting Pattern window: the gore at true size to print or save, and "
                       "the fabric to buy "
                       "(Alt+T).")},

    {"frmProgress", "prgPoint", QT_TRANSLATE_NOOP("Tooltips", "The point being calculated.")},
    {"frmProgress", "prgPercent", QT_TRANSLATE_NOOP("Tooltips", "How far the run has come.")},
    {"frmProgress", "cmdCancel",
     QT_TRANSLATE_NOOP("Tooltips", "Stop the run; no results are shown (Esc).")},

    {"frmAbout", "cmdOK", QT_TRANSLATE_NOOP("Tooltips", "Close this window (Enter or Esc).")},
    {"frmAbout", "cmdSysInfo",
     QT_TRANSLATE_NOOP("Tooltips", "Start the system's information tool (Alt+S).")},

    {"frmDescent", "txtPayloadMass",
     QT_TRANSLATE_NOOP("Tooltips",
                       "Mass of what hangs under the canopy, in the unit shown beside it."),
     &kPayloadMass},
    {"frmDescent", "chkCanopyMass",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "Add the canopy's own fabric, from the Results window's thickness and density, to the "
         "mass that comes down.")},
    {"frmDescent", "cboFabric",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "How the canopy's fabric is weighed: the Results window's thickness times density, a "
         "weight per area as fabric is sold, or one of the fabrics listed with its nominal "
         "weight.")},
    {"frmDescent", "txtFabricWeight",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "The fabric's weight per area, in the unit shown beside it (g/m\u00B2 or oz/yd\u00B2), as "
         "the seller states it; used when the fabric is Weight per area."),
     &kFabricWeight},
    {"frmDescent", "txtLineWeight",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "The suspension line's weight per length, in the unit shown beside it; empty for none.  "
         "The lines' mass counts with the canopy's fabric."),
     &kLineWeight},
    {"frmDescent", "txtCd",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "Drag coefficient Cd: the drag over the dynamic pressure times the area chosen beside it. "
         " "
         "About 0.75 for a dome on its fabric area; a Cd on the opening's area is larger for the "
         "same canopy."),
     &kCd},
    {"frmDescent", "cboCdArea",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "The area Cd is given on: the fabric area S0, or the area of the opening.  Published "
         "figures say which they use.")},
    {"frmDescent", "txtAltitude",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "Height of the ground above sea level, in the unit shown beside it; sets the air density "
         "by the standard atmosphere."),
     &kAltitude},
    {"frmDescent", "txtTemperature",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "Air temperature, in the unit shown beside it; empty for the standard atmosphere's at the "
         "altitude."),
     &kTemperature},
    {"frmDescent", "txtAirDensity",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "Air density, in the unit shown beside it; empty to work it out from the altitude and "
         "temperature."),
     &kAirDensity},
    {"frmDescent", "txtDropHeight",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "Height at which the canopy has opened, above the ground, in the unit shown beside it; "
         "with the rate it gives the descent time."),
     &kDropHeight},
    {"frmDescent", "txtDeploySpeed",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "Downward speed at which the canopy opens, where the descent starts, in the unit shown "
         "beside it; empty to start from rest, with no opening shock.  With Cx it gives the "
         "opening shock."),
     &kDeploySpeed},
    {"frmDescent", "txtCx",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "Opening-shock factor Cx: how many times the steady drag at the deployment speed the peak "
         "force at opening reaches; about 1.6 for a solid canopy."),
     &kCx},
    {"frmDescent", "txtLineFactor",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "Length of each suspension line as a multiple of D0, the diameter of a flat disc of the "
         "canopy's fabric; about 1 for a model."),
     &kLineFactor},
    {"frmDescent", "txtWindSpeed",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "Speed of the wind, in the unit shown beside it; the canopy drifts with the air from "
         "deployment to the ground."),
     &kWindSpeed},
    {"frmDescent", "cboWindProfile",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "A wind of the same speed at every height, or one measured at the height below that "
         "grows with height as (z / height)^(1/7), as near the ground.")},
    {"frmDescent", "txtWindHeight",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "Height above the ground at which the wind was measured, in the unit shown beside it; "
         "usually 10 m."),
     &kWindHeight},
    {"frmDescent", "txtMaxEnergy",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "The most kinetic energy the payload may land with, in the unit shown beside it; empty "
         "for none."),
     &kMaxLandingEnergy},
    {"frmDescent", "txtMaxDrift",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "The farthest the wind may carry the canopy from under its deployment, in the unit shown "
         "beside it; empty for none."),
     &kMaxDrift},
    {"frmDescent", "txtMinTimeAloft",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "The shortest time from deployment to the ground a team must reach, in seconds; empty "
         "for none."),
     &kMinTimeAloft},
    {"frmDescent", "txtMaxTimeAloft",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "The longest time from deployment to the ground allowed, in seconds; empty for none."),
     &kMaxTimeAloft},
    {"frmDescent", "chtDescent",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "Altitude, drift and speed from deployment to the ground, with the ground and the limits "
         "as lines.")},
    {"frmDescent", "cboUnits",
     QT_TRANSLATE_NOOP("Tooltips", "The units the results are shown in.")},
    {"frmDescent", "cboSizeFor",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "Size the canopy for a descent rate, or for a descent time from the drop height (Alt+A, "
         "then the arrow keys; the choice goes on to the number).")},
    {"frmDescent", "txtTarget",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "The descent rate or time to size for, in the unit shown beside it: the canopy keeps the "
         "design's proportions and its size changes.")},
    {"frmDescent", "cmdUseSize",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "Put the sized lengths into the main window and generate the design (Alt+U).")},
    {"frmDescent", "cmdPattern",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "The Cutting Pattern window of the design: the gore at true size and the fabric to buy "
         "(Alt+P).")},
    {"frmDescent", "txtMeasuredRate",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "The descent rate a drop test measured, in the unit shown beside it; gives the canopy's "
         "real Cd."),
     &kMeasuredRate},
    {"frmDescent", "cmdUseCd",
     QT_TRANSLATE_NOOP("Tooltips", "Take the drop test's Cd into the Cd field (Alt+I).")},
    {"frmDescent", "cmdClose",
     QT_TRANSLATE_NOOP("Tooltips", "Close this window; its entries are kept (Esc).")},

    {"frmPattern", "txtSeamAllowance",
     QT_TRANSLATE_NOOP("Tooltips",
                       "Fabric added outside the sew line along both long sides, in the unit shown "
                       "beside it, 0 or "
                       "more; the seams take it.")},
    {"frmPattern", "txtHemAllowance",
     QT_TRANSLATE_NOOP("Tooltips",
                       "Fabric added below the bottom edge for the hem, in the unit shown beside "
                       "it, 0 or more.")},
    {"frmPattern", "txtVentDiameter",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "Diameter of a vent cut out at the apex, in the unit shown beside it; 0 for none.  A vent "
         "steadies the descent "
         "and lowers the drag a little.")},
    {"frmPattern", "txtVentAllowance",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "Fabric added around the vent for its hem, in the unit shown beside it, 0 or more.")},
    {"frmPattern", "cboPaper",
     QT_TRANSLATE_NOOP("Tooltips",
                       "The printer's paper; the pattern is tiled over as many sheets as it needs, "
                       "or drawn on one "
                       "sheet of its own size for a plotter.")},
    {"frmPattern", "cboUnits",
     QT_TRANSLATE_NOOP("Tooltips", "The units of the pattern's lengths and of the fabric.")},
    {"frmPattern", "txtRollWidth",
     QT_TRANSLATE_NOOP("Tooltips",
                       "Usable width of the fabric roll, in the unit shown beside it, above 0; the "
                       "gores are laid "
                       "across it to find the length to buy.")},
    {"frmPattern", "cboGrain",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "How the gores' grain line lies on the roll: along it, across it, or at 45 degrees.  The "
         "grain decides how the fabric stretches under load.")},
    {"frmPattern", "txtGap",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "Space left between neighbouring pieces on the roll, in the unit shown beside it, 0 or "
         "more, for the scissors.")},
    {"frmPattern", "cmdPrint",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "Choose a printer and print the pages at actual size (Alt+P).  Check the 100 mm square on "
         "page 1.")},
    {"frmPattern", "cmdSave",
     QT_TRANSLATE_NOOP("Tooltips", "Save the pattern as PDF pages, or as SVG or DXF (Alt+S).")},
    {"frmPattern", "cmdSaveLayout",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "Save the gores on the roll, with the length to buy, as SVG, DXF or PDF (Alt+L).")},
    {"frmPattern", "cmdCancelLayout",
     QT_TRANSLATE_NOOP("Tooltips",
                       "Stop making the fabric layout; Enter in a Fabric field makes it again.")},
    {"frmPattern", "prgLayout",
     QT_TRANSLATE_NOOP("Tooltips", "How far the fabric layout being made has come.")},
    {"frmPattern", "cmdDescent",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "The Descent and Size window: the descent of this design, and a size for a target rate or "
         "time (Alt+D).")},
    {"frmPattern", "cmdClose",
     QT_TRANSLATE_NOOP("Tooltips", "Close this window; its entries are kept (Esc).")},
    {"frmPattern", "lblFabricBuy",
     QT_TRANSLATE_NOOP(
         "Tooltips", "The length of fabric to buy for every gore on this roll; Ctrl+C copies it.")},
    {"frmPattern", "cmdFit",
     QT_TRANSLATE_NOOP("Tooltips", "Show every sheet in the view (Alt+F); the wheel zooms.")},
    {"frmPattern", "picPreview",
     QT_TRANSLATE_NOOP(
         "Tooltips",
         "The pages as they are taped together; the mouse wheel zooms about the pointer.")},

    {"frmGettingStarted", "cmdClose", QT_TRANSLATE_NOOP("Tooltips", "Close this window (Esc).")},
};

// Builds the sentence that ends a flight field's tip from the limits RangeOf gives, so that the
// tip follows when they change. With a minimum of 0, a maximum of 20 and the unit m it gives "
// From 0 to 20 m." where the minimum itself is allowed, and "  Above 0, at most 20 m." where it is
// not; the maximum counts as allowed in both. The two leading spaces part it from the row's text,
// so a translation has to keep them.
QString RangeText(FlightField field, const NumberLocale& locale) {
  const FlightRange& range = RangeOf(field);
  // The space comes with the unit and not with the pattern, so a field without one ends in "20."
  // with no gap before the full stop. The unit may be empty but not null, since its first
  // character is read. Decoding it as UTF-8 keeps signs outside ASCII, such as a raised two,
  // whole.
  const QString unit =
      *range.unit != '\0' ? QStringLiteral(" ") + QString::fromUtf8(range.unit) : QString();
  // Made into text here with the caller's locale, as the main window's length limits are, so that
  // both kinds of tip write numbers alike and arg has only strings to insert.
  const QString min = QString::fromStdString(NumberText(range.min, locale));
  const QString max = QString::fromStdString(NumberText(range.max, locale));
  // The range in the program's own unit, whatever the window shows.
  return (range.minIncluded ? QCoreApplication::translate("Tooltips", "  From %1 to %2%3.")
                            : QCoreApplication::translate("Tooltips", "  Above %1, at most %2%3."))
      .arg(min, max, unit);
}

}  // namespace

// Sets the tips of one window, which must not be null. A row whose control is not found is passed
// over silently, so a misspelled name shows only as a missing tip, and a control without a row
// keeps the tip it had. Each text is built afresh from the table, so another call, after a change
// of language for instance, replaces the tips and does not lengthen them.
void AddTooltips(QWidget* window, const NumberLocale& locale) {
  // A window without an object name matches no row and gets no tips.
  const QString name = window->objectName();
  for (const Tip& tip : kTips) {
    if (name != QLatin1String(tip.window)) {
      continue;
    }
    // Asking for a plain QWidget finds a control of any kind, be it a text field, a list or a
    // button. The window itself is not among the candidates, only what lies below it.
    QWidget* control = window->findChild<QWidget*>(QString::fromLatin1(tip.control));
    if (control == nullptr) {
      continue;
    }
    // Translated before any number goes in, because the translation is looked up by the source
    // text with %1 and %2 still in it. A translation may then put the two in another order.
    QString text = QCoreApplication::translate("Tooltips", tip.text);
    // Only the diameter's and the height's texts hold %1. The others skip this step, as arg warns
    // about a text with no place for its arguments.
    if (text.contains(QStringLiteral("%1"))) {
      // One call with both values fills the places in a single pass, so nothing inside the first
      // value could be taken for %2. Were the limits 1 and 500, "From %1 to %2 cm." would become
      // "From 1 to 500 cm."
      text = text.arg(QString::fromStdString(NumberText(kMinLength, locale)),
                      QString::fromStdString(NumberText(kMaxLength, locale)));
    }
    // Added last, when RangeText has already filled its own %1 to %3, so the step above sees only
    // the row's own places. For txtCd the tip is thus its translated text followed by the range of
    // kCd.
    if (tip.range != nullptr) {
      text += RangeText(*tip.range, locale);
    }
    // Qt shows a tip as plain text unless it looks like rich text, so a new row's text should hold
    // no tags if it is to appear as written.
    control->setToolTip(text);
  }
}
