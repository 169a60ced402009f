// Every text box of the windows shows its whole text, at the smallest size
// its window allows, in locales of every kind of decimal separator, with the
// toolkit's font and with one twice as large (a screen scaled by two): the
// text's width is measured against the room the style leaves inside the box.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionFrame>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/memory_registry.h"
#include "tests/support/scoped_qt_locale.h"
#include "tests/ui/qt_application.h"
#include "tests/ui/ui_test_support.h"
#include "ui/frm_main.h"

namespace {

// The application's font scaled while it lives.
class ScopedFontScale {
 public:
  explicit ScopedFontScale(double scale) : before_(QApplication::font()) {
    QFont font = before_;
    font.setPointSizeF(before_.pointSizeF() * scale);
    QApplication::setFont(font);
  }
  ~ScopedFontScale() { QApplication::setFont(before_); }
  ScopedFontScale(const ScopedFontScale&) = delete;
  ScopedFontScale& operator=(const ScopedFontScale&) = delete;

 private:
  QFont before_;
};

// The pixels of text the box shows without scrolling: its contents as the
// style gives them, less the text margins and the two pixels a side that a
// QLineEdit keeps, and one for the cursor.
int Room(const QLineEdit& field) {
  QStyleOptionFrame option;
  option.initFrom(&field);
  option.rect = field.rect();
  option.lineWidth = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field);
  const QRect contents =
      field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
  return contents.marginsRemoved(field.textMargins()).width() - 2 * 2 - 1;
}

// Every visible box of the window whose text does not fit, with its widths.
// In a window of fixed twips a box too narrow for a result may instead hold
// the whole of it in its tooltip.
std::vector<std::string> Clipped(QWidget& window, bool orInTooltip = false) {
  std::vector<std::string> clipped;
  for (const QLineEdit* field : window.findChildren<QLineEdit*>()) {
    if (!field->isVisibleTo(&window) || qobject_cast<QComboBox*>(field->parentWidget())) {
      continue;
    }
    const QString text = field->text().isEmpty() ? field->placeholderText() : field->text();
    const int needed = field->fontMetrics().horizontalAdvance(text);
    if (needed > Room(*field) && !(orInTooltip && field->toolTip().contains(text))) {
      clipped.push_back(window.objectName().toStdString() + "." +
                        field->objectName().toStdString() + " \"" + text.toStdString() +
                        "\": " + std::to_string(needed) + " px in " + std::to_string(Room(*field)));
    }
  }
  return clipped;
}

// At its smallest: the window's layout does not let it go below that.
void Smallest(QWidget& window) {
  window.resize(1, 1);
  QApplication::processEvents();
}

struct Setting {
  const char* name;
  QLocale locale;
  double fontScale;
};

class WholeFieldsTest : public testing::TestWithParam<Setting> {
 protected:
  WholeFieldsTest() { ForgetSettings(); }
  ~WholeFieldsTest() override { ForgetSettings(); }

  QtApplication app_;
  MemoryRegistry registry_;
  NoLauncher launcher_;
};

TEST_P(WholeFieldsTest, EveryFieldShowsItsWholeTextAtTheSmallestWindowSize) {
  const Setting& setting = GetParam();
  const ScopedQtLocale locale(setting.locale);
  const ScopedFontScale font(setting.fontScale);
  std::vector<std::string> messages;
  FrmMain main(
      registry_, launcher_, [&messages](const std::string& m) { messages.push_back(m); }, [] {});
  main.show();
  Child<QAction>(main, "actDescent")->trigger();
  Child<QAction>(main, "actPattern")->trigger();
  ASSERT_TRUE(messages.empty()) << messages.front();
  ASSERT_NE(main.Descent(), nullptr);
  ASSERT_NE(main.Results(), nullptr);
  ASSERT_NE(main.Results()->Pattern(), nullptr);
  FrmDescent& descent = *main.Descent();
  FrmPattern& pattern = *main.Results()->Pattern();

  // The windows of fixed twips as they open.
  for (QWidget* window : {static_cast<QWidget*>(&main), static_cast<QWidget*>(main.Results())}) {
    EXPECT_EQ(Clipped(*window, true), std::vector<std::string>{}) << setting.name;
  }
  // The windows of layouts with their texts, and with long numbers typed
  // into every box ("10.75" and longer), at their smallest.
  const QString separator = setting.locale.decimalPoint();
  for (QWidget* window : {static_cast<QWidget*>(&descent), static_cast<QWidget*>(&pattern)}) {
    Smallest(*window);
    EXPECT_EQ(Clipped(*window), std::vector<std::string>{}) << setting.name;
    for (const QString& typed : {QStringLiteral("10") + separator + QStringLiteral("75"),
                                 QStringLiteral("-1234") + separator + QStringLiteral("567")}) {
      for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
        if (!field->isReadOnly() && qobject_cast<QComboBox*>(field->parentWidget()) == nullptr) {
          field->setText(typed);
        }
      }
      Smallest(*window);
      EXPECT_EQ(Clipped(*window), std::vector<std::string>{})
          << setting.name << " " << typed.toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    LocalesAndScales, WholeFieldsTest,
    testing::Values(Setting{"C", QLocale::c(), 1}, Setting{"C2", QLocale::c(), 2},
                    Setting{"German", QLocale(QLocale::German, QLocale::Germany), 1},
                    Setting{"German2", QLocale(QLocale::German, QLocale::Germany), 2},
                    Setting{"Pashto", QLocale(QLocale::Pashto, QLocale::Afghanistan), 1},
                    Setting{"Pashto2", QLocale(QLocale::Pashto, QLocale::Afghanistan), 2}),
    [](const testing::TestParamInfo<Setting>& info) { return std::string(info.param.name); });

}  // namespace
