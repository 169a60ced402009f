/*
 * Builds each window of the program twice, before and after a marking translator is installed, and
 * compares the texts found in the two by object name. A text without the mark never asked for a
 * translation, and each window's case lists exactly the texts for which that is right. Further
 * tests put a message and the print failure sentences through the same translator. With a compiled
 * German translation at hand, they also check its installation for a locale from a list of
 * folders. Texts are fixed when a window is built, so the translator has to be in place before the
 * window is made.
 */
#include "ui/translation.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTranslator>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/design_inputs.h"
#include "tests/support/memory_registry.h"
#include "tests/ui/qt_application.h"
#include "tests/ui/ui_test_support.h"
#include "ui/frm_about.h"
#include "ui/frm_canopy.h"
#include "ui/frm_descent.h"
#include "ui/frm_getting_started.h"
#include "ui/frm_main.h"
#include "ui/frm_pattern.h"
#include "ui/frm_progress.h"
#include "ui/frm_results.h"
#include "ui/printing.h"

namespace {

// Marks every text it is asked for, so that a text shown without the mark
// never went through a translation.
class MarkingTranslator : public QTranslator {
 public:
  static constexpr const char* kMark = "[tr] ";

  // A QTranslator that has loaded no file reports itself empty, and installTranslator() can refuse
  // an empty one.
  bool isEmpty() const override { return false; }
  // Context, disambiguation and number are ignored, so every source text gets an answer: "Height:"
  // becomes "[tr] Height:".
  QString translate(const char*, const char* source, const char*, int) const override {
    return QString::fromLatin1(kMark) + QString::fromUtf8(source);
  }
};

// Inside this unnamed namespace the name hides the class of the same name in ui_test_support.h.
class NoLauncher : public ProcessLauncher {
 public:
  bool FileExists(const std::string&) override { return false; }
  bool StartProgram(const std::string&) override { return false; }
};

// Every caption, item, menu entry, placeholder and tooltip that a window
// shows, by its object's name.
QMap<QString, QString> Texts(QWidget& window) {
  // The map sorts by key, so the key lists of two windows compare directly, whatever order their
  // children come in. Two objects of one name share a key, and the later text replaces the
  // earlier.
  QMap<QString, QString> texts;
  texts.insert(window.objectName() + QStringLiteral(".title"), window.windowTitle());
  // An object without a name has no key that would be the same in a second window, and an empty
  // text has nothing to translate; both are left out. A label lblHeight1 showing "Height:" is
  // stored as "lblHeight1.text".
  const auto add = [&texts](const QObject* object, const char* what, const QString& text) {
    if (!object->objectName().isEmpty() && !text.isEmpty()) {
      texts.insert(object->objectName() + QLatin1Char('.') + QLatin1String(what), text);
    }
  };
  // The search goes down through all levels of children. None of the classes asked for below
  // derives from another, so the order of the casts doesn't matter.
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    add(widget, "toolTip", widget->toolTip());
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      add(label, "text", label->text());
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      add(button, "text", button->text());
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
      add(group, "title", group->title());
    } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
      add(menu, "title", menu->title());
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      add(edit, "placeholder", edit->placeholderText());
    } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
      for (int i = 0; i < box->count(); ++i) {
        // The index serves as the last part of the key, as in "cboPaper.0". The temporary byte
        // array lives until add() has returned, so the pointer into it stays valid for the call.
        add(box, QByteArray::number(i).constData(), box->itemText(i));
      }
    } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
      for (int i = 0; i < tabs->count(); ++i) {
        add(tabs, QByteArray::number(i).constData(), tabs->tabText(i));
      }
    }
  }
  // Actions are not widgets, so the loop above doesn't reach them.
  for (QAction* action : window.findChildren<QAction*>()) {
    add(action, "text", action->text());
    add(action, "statusTip", action->statusTip());
  }
  return texts;
}

// The main window as the program makes it, with its messages kept.
class MainWindow {
 public:
  // The message callback holds this object's address, so the object must stay where it was built
  // while main_ can still report.
  MainWindow()
      : main_(
            registry_, launcher_, [this](const std::string& m) { messages.push_back(m); }, [] {}) {}

  FrmMain& Main() { return main_; }
  // The leading :: picks the free function; the plain name would find this method again.
  QMap<QString, QString> Texts() { return ::Texts(main_); }

  std::vector<std::string> messages;

 private:
  // main_ comes last because it is given the registry, the launcher and a callback that writes to
  // messages: all three are built before it and destroyed after it.
  MemoryRegistry registry_;
  NoLauncher launcher_;
  FrmMain main_;
};

// The temporary folder starts empty and is removed with the fixture, so a path in it names a
// missing file, and a search in it finds no translation.
class TranslationTest : public testing::Test {
 protected:
  QtApplication app_;
  QTemporaryDir dir_;
};

// A window as the program makes it, and the texts in it that come from the
// layers below, which are not the windows' to translate: the program's name,
// the algorithms' and families' names, the units, and the figures.
struct WindowCase {
  // Also the last part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  // A function instead of a window, because GoogleTest evaluates the cases inside
  // InitGoogleTest(), before main() has made the QApplication that widgets need. It also lets the
  // test build the same window twice.
  std::function<std::unique_ptr<QWidget>()> make;
  // Keys of the texts that must stay unmarked, in the map's sorted order, since the test compares
  // them as one joined string. The sorting is by character: an item 10 would come before an item
  // 2.
  QStringList english;
};

// GoogleTest finds this by argument-dependent lookup and prints the window's name for the
// parameter in its output.
void PrintTo(const WindowCase& window, std::ostream* out) {
  *out << window.name;
}

class TranslationWindowTest : public testing::TestWithParam<WindowCase> {
 protected:
  QtApplication app_;
};

TEST_P(TranslationWindowTest, EveryTextOfTheWindowsOwnGoesThroughTheTranslation) {
  const WindowCase& window = GetParam();
  // The window is a temporary and is gone at the end of the statement; only the copied texts
  // remain for the comparison.
  const QMap<QString, QString> english = Texts(*window.make());
  MarkingTranslator marking;
  ASSERT_TRUE(QCoreApplication::installTranslator(&marking));
  const QMap<QString, QString> translated = Texts(*window.make());
  QCoreApplication::removeTranslator(&marking);

  // The loop below looks up each English key in the other map, where a missing key would give an
  // empty string and pass for a changed text. So both windows must first show the same set.
  ASSERT_EQ(translated.keys(), english.keys());
  QStringList stayedEnglish;
  for (auto it = english.cbegin(); it != english.cend(); ++it) {
    if (translated.value(it.key()) == it.value()) {
      stayedEnglish << it.key();
    } else {
      // The English texts themselves are what the translation is asked for;
      // a text made of two has two marks.
      const QString shown = translated.value(it.key());
      EXPECT_TRUE(shown.startsWith(QLatin1String(MarkingTranslator::kMark))) << shown.toStdString();
      // remove() takes out every mark, so "[tr] A[tr] B" compares as "AB". It changes the string
      // it is called on, hence the copy.
      EXPECT_EQ(QString(shown).remove(QLatin1String(MarkingTranslator::kMark)).toStdString(),
                it.value().toStdString())
          << it.key().toStdString();
    }
  }
  // Fails both ways: when a text loses its translation and when a listed one gains it. Joined
  // strings show the whole of both lists in the failure.
  EXPECT_EQ(stayedEnglish.join(QLatin1Char(' ')).toStdString(),
            window.english.join(QLatin1Char(' ')).toStdString());
  // At least three texts must have changed; a window in which nothing was found would otherwise
  // match an empty list.
  EXPECT_GT(english.size() - stayedEnglish.size(), 2);
}

// What the windows are made with, once for the whole run.
const DesignRecord& Record() {
  static DesignRecord record;
  // The comma expression runs GenerateDesign() while the static is initialised, so only the first
  // call generates; the true merely gives the static its value.
  static const bool generated = (GenerateDesign(record), true);
  EXPECT_TRUE(generated);
  return record;
}
// A record of its own, handed out for writing, so that nothing done to it reaches the design that
// the other windows read.
DesignRecord& ProgressRecord() {
  static DesignRecord record;
  return record;
}
// Static, so it outlives every window that the cases make with a reference to it.
MemoryRegistry& Registry() {
  static MemoryRegistry registry;
  return registry;
}
NoLauncher& Launcher() {
  static NoLauncher launcher;
  return launcher;
}
void Ignore(const std::string&) {}

// An empty list, as for Results, demands that every text found in the window is translated.
INSTANTIATE_TEST_SUITE_P(
    Windows, TranslationWindowTest,
    testing::Values(
        WindowCase{"Main",
                   [] { return std::make_unique<FrmMain>(Registry(), Launcher(), Ignore, [] {}); },
                   {"cboAlgorithm.0", "cboAlgorithm.1", "frmMain.title"}},
        WindowCase{"Results",
                   [] {
                     return std::make_unique<FrmResults>(
                         Record(), [] { return std::string("Angle Repetition"); }, NumberLocale(),
                         Ignore);
                   },
                   {}},
        WindowCase{
            "Pattern",
            [] {
              return std::make_unique<FrmPattern>(
                  Record(), [] { return std::string("Angle Repetition"); }, NumberLocale(), Ignore,
                  StandardPatternDialogs(), nullptr);
            },
            {"cboPaper.0", "cboPaper.1", "cboPaper.2", "cboPaper.3", "cboPaper.4", "cboUnits.0",
             "cboUnits.1", "lblGap2.text", "lblHemAllowance2.text", "lblRollWidth2.text",
             "lblSeamAllowance2.text", "lblVentAllowance2.text", "lblVentDiameter2.text"}},
        WindowCase{
            "Descent",
            [] { return std::make_unique<FrmDescent>(Record(), DescentHost{}, NumberLocale()); },
            {"cboFabric.2",
             "cboFabric.3",
             "cboFabric.4",
             "cboFabric.5",
             "cboFabric.6",
             "cboFabric.7",
             "cboFabric.8",
             "lblAirDensityUnit.text",
             "lblAltitudeUnit.text",
             "lblDeploySpeedUnit.text",
             "lblDropHeightUnit.text",
             "lblFabricWeightUnit.text",
             "lblLineWeightUnit.text",
             "lblMaxDriftUnit.text",
             "lblMaxEnergyUnit.text",
             "lblMeasuredRateUnit.text",
             "lblPayloadMassUnit.text",
             "lblTargetUnit.text",
             "lblTemperatureUnit.text",
             "lblWindHeightUnit.text",
             "lblWindSpeedUnit.text"}},
        WindowCase{"Canopy",
                   [] { return std::make_unique<FrmCanopy>(NumberLocale()); },
                   {"cboFamily.0", "cboFamily.1", "cboFamily.2", "cboFamily.3", "cboFamily.4",
                    "cboSides.0", "cboSides.1", "cboSizeBy.1", "lblStatus.text"}},
        WindowCase{"About",
                   [] { return std::make_unique<FrmAbout>(Registry(), Launcher(), Ignore); },
                   {"lblTitle.text"}},
        WindowCase{"Progress",
                   [] { return std::make_unique<FrmProgress>(ProgressRecord()); },
                   {"lblPercent.text", "lblPoint2.text"}},
        WindowCase{"GettingStarted", [] { return std::make_unique<FrmGettingStarted>(); }, {}}),
    [](const testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// The translator is removed before the checks, so everything to be compared is produced and kept
// as plain strings first.
TEST_F(TranslationTest, AMessageAndAPrintFailureGoThroughTheTranslation) {
  MarkingTranslator marking;
  ASSERT_TRUE(QCoreApplication::installTranslator(&marking));
  MainWindow window;
  EXPECT_FALSE(window.Main().OpenRecentDesign(dir_.filePath(QStringLiteral("gone.velgora"))));
  const std::optional<std::string> noPrinter =
      PrintFailureMessage(PrintOutcome::kNoPrinter, kResultsPrintTexts);
  const std::optional<std::string> failed =
      PrintFailureMessage({PrintOutcome::kFailed, "queue stopped"}, kResultsPrintTexts);
  QCoreApplication::removeTranslator(&marking);

  // An assertion that ends the test, because front() on an empty vector is undefined.
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages.front(),
            "[tr] gone.velgora is no longer there.  It has been taken off the recent files.");
  EXPECT_EQ(noPrinter, "[tr] The results could not be printed because no printer is available.");
  // The queue's reason still takes the translated sentence's full stop.
  EXPECT_EQ(failed, "[tr] The results could not be printed: queue stopped");
}

#ifdef VELGORA_TEST_TRANSLATIONS
// velgora_de.qm, made by lrelease from tests/ui/velgora_de.ts.
const char* const kTranslations = VELGORA_TEST_TRANSLATIONS;

TEST_F(TranslationTest, TheLocalesTranslationFromTheFolderTranslatesTheWindows) {
  QTranslator german;
  // The first folder is empty and the second holds the translation, so success shows that the
  // search goes on past a folder without a match.
  ASSERT_TRUE(InstallTranslation(german, QLocale(QLocale::German, QLocale::Germany),
                                 {dir_.path(), QString::fromUtf8(kTranslations)}));
  MainWindow window;
  window.Main().OpenRecentDesign(dir_.filePath(QStringLiteral("gone.velgora")));
  const QMap<QString, QString> texts = window.Texts();
  const std::optional<std::string> noPrinter =
      PrintFailureMessage(PrintOutcome::kNoPrinter, kResultsPrintTexts);
  QCoreApplication::removeTranslator(&german);

  EXPECT_EQ(texts.value(QStringLiteral("lblDiameter1.text")).toStdString(), "Durchmesser:");
  EXPECT_EQ(texts.value(QStringLiteral("cmdGenerate.text")).toStdString(), "&Erzeugen");
  EXPECT_EQ(texts.value(QStringLiteral("mnuFile.title")).toStdString(), "&Datei");
  // toStdString() gives UTF-8, so the expected text must be encoded as UTF-8 too.
  EXPECT_EQ(texts.value(QStringLiteral("actOpen.text")).toStdString(), "&\u00D6ffnen...");
  EXPECT_EQ(texts.value(QStringLiteral("cmdClose.toolTip")).toStdString(),
            "Beendet das Programm (Esc).");
  // What the translation leaves out stays English.
  EXPECT_EQ(texts.value(QStringLiteral("lblHeight1.text")).toStdString(), "Height:");
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages.front(),
            "gone.velgora gibt es nicht mehr.  Sie wurde aus den letzten Dateien genommen.");
  EXPECT_EQ(noPrinter, "Die Ergebnisse konnten nicht gedruckt werden, weil kein Drucker da ist.");
}

// Two ways to find nothing: a locale that neither folder serves, and a served locale with only the
// empty folder to search. Both must return false and leave new windows with their English texts.
TEST_F(TranslationTest, NoTranslationForTheLocaleLeavesTheWindowsEnglish) {
  QTranslator french;
  EXPECT_FALSE(InstallTranslation(french, QLocale(QLocale::French, QLocale::France),
                                  {dir_.path(), QString::fromUtf8(kTranslations)}));
  EXPECT_FALSE(
      InstallTranslation(french, QLocale(QLocale::German, QLocale::Germany), {dir_.path()}));
  EXPECT_EQ(MainWindow().Texts().value(QStringLiteral("lblDiameter1.text")).toStdString(),
            "Diameter:");
}
#endif

}  // namespace
