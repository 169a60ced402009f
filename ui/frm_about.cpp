/*
 * Builds the About window from controls placed in twips and leaves the System Info button's work
 * to the registry search. The constructor gives its controls to one TwipsLayout, and Apply returns
 * the scale that the remaining geometry is worked out with. Load then fills in the caption, title
 * and version. StartSysInfo and GetKeyValue work on the registry that the constructor was given.
 */
#include "ui/frm_about.h"

#include "ui/tooltips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <utility>

#include "ui/program_icon.h"
#include "ui/twips_layout.h"
#include "ui/version.h"
#include "ui/window_system.h"

namespace {

// One straight line of the etched separator.
class SeparatorLine : public QWidget {
 public:
  SeparatorLine(QColor colour, QWidget* parent) : QWidget(parent), colour_(colour) {}

 protected:
  // Fills the whole widget, so the line is as thick as the widget is high.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), colour_);
  }

 private:
  QColor colour_;
};

// Returns the label it was given, so that the call can wrap PlaceControl.
QLabel* BlackText(QLabel* label) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(palette);
  return label;
}

}  // namespace

// The registry and the launcher are kept as references, so both must outlive the window.
FrmAbout::FrmAbout(Registry& registry, ProcessLauncher& launcher, ShowMessage showMessage,
                   QWidget* parent)
    : QWidget(parent),
      registry_(registry),
      launcher_(launcher),
      showMessage_(std::move(showMessage)),
      lblTitle_(nullptr),
      lblVersion_(nullptr),
      cmdOK_(nullptr) {
  setObjectName(QStringLiteral("frmAbout"));
  SetFrame(this, Frame::kFixedDialog);
  setWindowIcon(ProgramIcon());
  TwipsLayout layout;

  auto* picIcon = PlaceControl(layout, new QLabel(this), "picIcon", 240, 240, 540, 540);
  picIcon->setPixmap(ProgramIconPixmap());
  // It sizes itself to its picture.
  picIcon->setFixedSize(ProgramIconPixmap().size());

  lblTitle_ = BlackText(PlaceControl(layout, new QLabel(this), "lblTitle", 1050, 240, 3885, 480));
  lblVersion_ = PlaceControl(layout, new QLabel(this), "lblVersion", 1050, 780, 3885, 225);

  auto* lblDescription = BlackText(PlaceControl(
      layout,
      new QLabel(tr("Velgora lays out the gore panels of the dome-shaped parachute for "
                    "the bottle-rocket event of the school science competition.\n"
                    "Written by the Velgora team."),
                 this),
      "lblDescription", 1050, 1125, 3885, 1170));
  lblDescription->setWordWrap(true);
  lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  // Grey over white: the etched line between the texts and the buttons.
  auto* grey = PlaceControl(layout, new SeparatorLine(QColor(128, 128, 128), this), "Line1", 90,
                            2445, 5654 - 90, 15);
  grey->setProperty("index", 1);
  // Holds the line at one pixel whatever the scale; the white line's place, y() + 1, counts on it.
  grey->setFixedHeight(1);
  // Kept out of the layout, because its place follows from the grey line's after Apply. Both lines
  // have the same object name and differ by their index property.
  auto* white = new SeparatorLine(Qt::white, this);
  white->setObjectName(QStringLiteral("Line1"));
  white->setProperty("index", 0);

  cmdOK_ = PlaceControl(layout, new QPushButton(tr("&OK"), this), "cmdOK", 4245, 2625, 1260, 345);
  SetDefaultButton(this, cmdOK_);
  SetCancelButton(this, cmdOK_);
  connect(cmdOK_, &QPushButton::clicked, this, &QWidget::close);

  auto* cmdSysInfo = PlaceControl(layout, new QPushButton(tr("&System Info..."), this),
                                  "cmdSysInfo", 4260, 3075, 1245, 345);
  // Focused, it takes Enter itself; elsewhere Enter is OK's.
  cmdSysInfo->setAutoDefault(true);
  connect(cmdSysInfo, &QPushButton::clicked, this, &FrmAbout::StartSysInfo);

  const double scale = layout.Apply(this, QSize(5730, 3555));
  AddTooltips(this, NumberLocale());
  // Right below the grey line at every scale, so that the two read as one.
  const int whiteLeft = TwipsLayout::Pixels(105, scale);
  // right() is the last column inside the grey line, hence the + 1: with a right edge of 370 and a
  // left of 7 the width is 364, and both lines end in the same column.
  white->setGeometry(whiteLeft, grey->y() + 1, grey->geometry().right() - whiteLeft + 1, 2);
  // A fixed place: the client area's corner, not the frame's.
  const QPoint screen = QGuiApplication::primaryScreen()->geometry().topLeft();
  // The offset is taken at scale 1, so the layout's scale does not move the window's corner;
  // size() keeps the size it has.
  setGeometry(
      QRect(screen + QPoint(TwipsLayout::Pixels(2340, 1), TwipsLayout::Pixels(1935, 1)), size()));

  setTabOrder(cmdOK_, cmdSysInfo);
  // Enter closes the window from the start, until the focus moves to System Info.
  cmdOK_->setFocus();
  Load();
}

void FrmAbout::Load() {
  setWindowTitle(tr("About %1").arg(QString::fromLatin1(kApplicationTitle)));
  lblVersion_->setText(
      tr("Version %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision));
  lblTitle_->setText(QString::fromLatin1(kApplicationTitle));
}

void FrmAbout::StartSysInfo() {
  FindAndStartSysInfo(registry_, launcher_, showMessage_);
}

bool FrmAbout::GetKeyValue(const uint32_t& keyRoot, const std::string& keyName,
                           const std::string& subKeyRef, std::string& keyVal) {
  // Only kFailed clears keyVal here. After kNotRead it holds whatever the lookup left in it, so a
  // caller must go by the result and not by the text.
  switch (LookUpKeyValue(registry_, keyRoot, keyName, subKeyRef, keyVal)) {
    case KeyLookup::kRead:
      return true;
    case KeyLookup::kFailed:
      keyVal.clear();
      return false;
    case KeyLookup::kNotRead:
      return false;
  }
  return false;
}
