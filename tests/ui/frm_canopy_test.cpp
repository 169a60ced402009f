/*
 * Drives the canopy family window through the real main window and checks what reaches the others.
 * A family and a size chosen here become the canopy of the cutting pattern and the descent windows
 * once Use is clicked, a size found in the descent window comes back into this one, and Dome
 * undoes the choice. The fixture builds the main window on first use, opens the family window from
 * its menu action and collects the main window's messages in a list. Settings are forgotten around
 * each test, because the windows would otherwise start from earlier entries.
 */
#include "ui/frm_canopy.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/memory_registry.h"
#include "tests/support/scoped_qt_locale.h"
#include "tests/ui/qt_application.h"
#include "tests/ui/ui_test_support.h"
#include "ui/frm_descent.h"
#include "ui/frm_main.h"
#include "ui/frm_pattern.h"
#include "ui/frm_results.h"

namespace {

class FrmCanopyTest : public testing::Test {
 protected:
  FrmCanopyTest() { ForgetSettings(); }
  ~FrmCanopyTest() override {
    // The main window goes first, so that anything it stores while closing is forgotten with the
    // rest.
    main_.reset();
    ForgetSettings();
  }

  // Built on the first call, so that a test can prepare settings or a locale beforehand. Messages
  // go into messages_ instead of a box, which would block the test.
  FrmMain& Main() {
    if (!main_) {
      main_ = std::make_unique<FrmMain>(
          registry_, launcher_, [this](const std::string& m) { messages_.push_back(m); }, [] {});
    }
    return *main_;
  }

  // Tools > Canopy Family..., as the user opens it.
  FrmCanopy& Open() {
    Child<QAction>(Main(), "actCanopyFamily")->trigger();
    FrmCanopy* found = nullptr;
    // Looks through the visible top-level widgets only, so that a closed window of the same name
    // that has not been deleted yet is not taken for the open one.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == QStringLiteral("frmCanopy") && w->isVisible()) {
        found = qobject_cast<FrmCanopy*>(w);
      }
    }
    EXPECT_NE(found, nullptr);
    return *found;
  }

  // The order matters: Qt widgets need a living application object, and members are destroyed in
  // reverse, so main_ comes last and goes before the application, registry, launcher and message
  // list it uses.
  QtApplication app_;
  ScopedQtLocale locale_{QLocale::c()};
  MemoryRegistry registry_;
  NoLauncher launcher_;
  std::vector<std::string> messages_;
  std::unique_ptr<FrmMain> main_;
};

// A hexagon 60.96 cm across flats: 3218.26 cm^2 (6 a^2 tan 30, a = 30.48),
// D0 64.01 cm; Use makes it what the Cutting Pattern cuts and the Descent
// and Size window flies, both captions naming it; Dome gives the dome back.
TEST_F(FrmCanopyTest, UseMakesTheFamilyTheCanopyOfThePatternAndDescentWindows) {
  FrmCanopy& window = Open();
  EXPECT_FALSE(window.isModal());
  auto* family = Child<QComboBox>(window, "cboFamily");
  // Chosen by the item's data, so that the test depends neither on the order of the list nor on
  // the words shown in it.
  family->setCurrentIndex(family->findData(QStringLiteral("parasheet")));
  auto* sizeBy = Child<QComboBox>(window, "cboSizeBy");
  sizeBy->setCurrentIndex(1);
  EXPECT_EQ(sizeBy->currentText(), QStringLiteral("across flats"));
  Retype(Child<QLineEdit>(window, "txtSize"), QStringLiteral("60.96"));
  // D0 is the diameter of a circle with the same area: sqrt(4 * 3218.26 / pi) = 64.01 cm.
  const QString areas = Child<QLabel>(window, "lblAreas")->text();
  EXPECT_TRUE(areas.startsWith(QStringLiteral("S0 3218.26 cm\u00b2, D0 64.01 cm")))
      << areas.toStdString();
  EXPECT_TRUE(areas.contains(QStringLiteral("Cd 0.75 on S0 (0.75 to 0.80)")));
  // The gores field is the flat, conical and annular canopies' only.
  EXPECT_TRUE(Child<QLineEdit>(window, "txtGores")->isHidden());

  // Used before either window is opened, so both must pick the canopy up as they open. Dome,
  // further down, checks the other way: windows already open must follow.
  QTest::mouseClick(Child<QPushButton>(window, "cmdUse"), Qt::LeftButton);
  Child<QAction>(Main(), "actPattern")->trigger();
  ASSERT_NE(Main().Results(), nullptr);
  FrmPattern* pattern = Main().Results()->Pattern();
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(pattern->windowTitle(), QStringLiteral("Cutting Pattern - Parasheet"));
  ASSERT_TRUE(pattern->Pattern().canopy);
  // The hexagon is cut as one piece, not as gores, and its sewing line has one point for each of
  // the six corners.
  EXPECT_EQ(pattern->Pattern().nPanels, 1);
  EXPECT_EQ(pattern->Pattern().sewLine.size(), 6u);
  EXPECT_FALSE(Child<QLineEdit>(*pattern, "txtVentDiameter")->isEnabled());
  Child<QAction>(Main(), "actDescent")->trigger();
  ASSERT_NE(Main().Descent(), nullptr);
  EXPECT_EQ(Main().Descent()->windowTitle(), QStringLiteral("Descent and Size - Parasheet"));
  // The descent has no result until there is a payload mass.
  Retype(Child<QLineEdit>(*Main().Descent(), "txtPayloadMass"), QStringLiteral("200"));
  ASSERT_TRUE(Main().Descent()->Result());
  EXPECT_NEAR(Main().Descent()->Result()->areas.fabricM2, 0.321825570915, 1e-9);
  EXPECT_EQ(Main().Descent()->Result()->suspensionLines, 6);
  // Sized for 5 m/s: S0 = 2 g m / (rho Cd v^2 - 2 g s), D0 46.83 cm; Use
  // This Size makes it the canopy in use.
  Retype(Child<QLineEdit>(*Main().Descent(), "txtTarget"), QStringLiteral("5"));
  ASSERT_TRUE(Main().Descent()->CanopySizingResult());
  EXPECT_NEAR(Main().Descent()->CanopySizingResult()->parameters.dNominalDiameter, 46.83, 0.01);
  QTest::mouseClick(Child<QPushButton>(*Main().Descent(), "cmdUseSize"), Qt::LeftButton);
  // The size found is a D0, so the list must leave across flats along with the number. Otherwise
  // 46.83 would be read as a larger hexagon.
  EXPECT_EQ(Child<QLineEdit>(window, "txtSize")->text(), QStringLiteral("46.83"));
  EXPECT_EQ(Child<QComboBox>(window, "cboSizeBy")->currentIndex(), 0);
  EXPECT_EQ(pattern->Pattern().sewLine.size(), 6u);
  EXPECT_NEAR(pattern->Pattern().dCentreLineLengthMm, 446.0, 0.1);  // across flats

  QTest::mouseClick(Child<QPushButton>(window, "cmdDome"), Qt::LeftButton);
  EXPECT_EQ(pattern->windowTitle(), QStringLiteral("Cutting Pattern"));
  EXPECT_FALSE(pattern->Pattern().canopy);
  EXPECT_EQ(Main().Descent()->windowTitle(), QStringLiteral("Descent and Size"));
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(messages_.empty()) << messages_.front();

  if (const char* shots = std::getenv("VELGORA_SHOTS")) {
    window.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/canopy-family.png"));
  }
}

TEST_F(FrmCanopyTest, ARefusedEntryNamesItsRangeAndCannotBeUsed) {
  FrmCanopy& window = Open();
  auto* family = Child<QComboBox>(window, "cboFamily");
  family->setCurrentIndex(family->findData(QStringLiteral("conical")));
  // The range includes neither side of 40, so the window must say why and Use must be shut, or the
  // other windows would get a canopy that cannot be made.
  Retype(Child<QLineEdit>(window, "txtConeAngle"), QStringLiteral("40"));
  EXPECT_EQ(window.Status(), QStringLiteral("The canopy cannot be made because the cone angle must "
                                            "be from 10 to 30 degrees."));
  EXPECT_FALSE(Child<QPushButton>(window, "cmdUse")->isEnabled());
  Retype(Child<QLineEdit>(window, "txtConeAngle"), QStringLiteral("20"));
  EXPECT_TRUE(Child<QPushButton>(window, "cmdUse")->isEnabled());
  EXPECT_EQ(window.Status(), QStringLiteral("skirt diameter 101.66 cm"));
}

// Every family's piece and side view are drawn: ink on both halves of the
// drawing. VELGORA_SHOTS names a folder for the drawings as PNGs.
TEST_F(FrmCanopyTest, EveryFamilysPieceAndSideViewAreDrawn) {
  FrmCanopy& window = Open();
  // A fixed size, so that the pixel counts below do not depend on the size the window happens to
  // open with.
  window.resize(900, 420);
  auto* family = Child<QComboBox>(window, "cboFamily");
  for (int i = 0; i < family->count(); ++i) {
    family->setCurrentIndex(i);
    // A family without parameters would leave nothing to draw, so its status is reported here
    // instead of a bare pixel count.
    ASSERT_TRUE(window.Parameters()) << window.Status().toStdString();
    auto* drawing = Child<QWidget>(window, "picCanopy");
    const QImage image = drawing->grab().toImage();
    // Counts the pixels darker than middle grey in the columns from the first up to, but not
    // including, the last.
    const auto inked = [&](int from, int to) {
      int dark = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = from; x < to; ++x) {
          dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
      }
      return dark;
    };
    // The drawing is divided at six tenths of its width: one 500 pixels wide splits at column 300.
    // If the layout of the drawing changes, this must change with it.
    const int split = image.width() * 6 / 10;
    EXPECT_GT(inked(0, split), 100) << family->currentText().toStdString();
    EXPECT_GT(inked(split, image.width()), 20) << family->currentText().toStdString();
    // Named after the family's data rather than its shown text, which keeps one file per family.
    if (const char* shots = std::getenv("VELGORA_SHOTS")) {
      image.save(QString::fromLocal8Bit(shots) + QStringLiteral("/") +
                 family->currentData().toString() + QStringLiteral(".png"));
    }
  }
}

}  // namespace
