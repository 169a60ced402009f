// The main window's design files, driven as a user would: Save As, Open in
// a second window set, the caption, the question before changed values are
// dropped, a refused file, a dropped file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pattern_files/pattern_files.h"
#include "tests/support/memory_registry.h"
#include "tests/support/scoped_qt_locale.h"
#include "tests/ui/qt_application.h"
#include "tests/ui/ui_test_support.h"
#include "ui/frm_descent.h"
#include "ui/frm_main.h"

namespace {

// Answers no to both questions, so the window under test finds no helper program on the machine
// that runs the tests and starts none.
class NoLauncher : public ProcessLauncher {
 public:
  bool FileExists(const std::string&) override { return false; }
  bool StartProgram(const std::string&) override { return false; }
};

// One main window with every dialog answered by the test.
class Session {
 public:
  // The callbacks hold this and write to messages, asked, ends and the path queues. Those members,
  // registry_ and launcher_ are declared before main_, so they exist before the window can call
  // back and are destroyed after it. Keep main_ last.
  Session()
      : main_(
            registry_, launcher_, [this](const std::string& m) { messages.push_back(m); },
            [this] { ++ends; },
            DesignFileDialogs{[this](QWidget*, const QString&) { return Next(openPaths); },
                              [this](QWidget*, const QString&) { return Next(savePaths); },
                              [this](const QString& name) {
                                // Noted before the answer is returned, so a test can check how
                                // often the question was put and for which file name.
                                asked.push_back(name);
                                return answer;
                              }}) {}

  FrmMain& Main() { return main_; }
  QLineEdit* Field(const char* name) { return Child<QLineEdit>(main_, name); }
  // Null until the main window has made its results window, so a test must generate or open a
  // design before it passes the result to Type, which dereferences it.
  QLineEdit* ResultsField(const char* name) {
    return main_.Results() != nullptr ? Child<QLineEdit>(*main_.Results(), name) : nullptr;
  }
  // Edits by key events as a user does, because setText would not emit textEdited. The old text
  // goes first, so an empty text leaves the box cleared.
  void Type(QLineEdit* box, const QString& text) {
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
  }
  void Type(const char* name, const QString& text) { Type(Field(name), text); }

  std::vector<std::string> messages;
  std::vector<QString> asked;
  // With Cancel as the default, a question that a test did not expect stops the action and shows
  // up as a failure instead of quietly dropping values.
  SaveChangesAnswer answer = SaveChangesAnswer::kCancel;
  // One path is used up by each dialog, front first. A test must queue the path before it triggers
  // the command that asks for it.
  std::deque<QString> openPaths;
  std::deque<QString> savePaths;
  // Counts the calls of the window's end callback, so a test can tell one ending from none or two.
  int ends = 0;

 private:
  // An empty queue gives a null string, the same as QFileDialog returns when the user cancels it.
  static QString Next(std::deque<QString>& paths) {
    if (paths.empty()) {
      return {};
    }
    QString path = paths.front();
    paths.pop_front();
    return path;
  }

  MemoryRegistry registry_;
  NoLauncher launcher_;
  FrmMain main_;
};

// Looks through the whole application's windows, not those of one Session. With two sessions alive
// it returns whichever match comes first in Qt's list, and null if there is none.
QWidget* TopLevel(const char* name) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == QLatin1String(name)) {
      return widget;
    }
  }
  return nullptr;
}

// False both for a window that was never made and for one that is hidden, so it cannot tell these
// two apart.
bool Shown(const char* name) {
  const QWidget* window = TopLevel(name);
  return window != nullptr && window->isVisible();
}

// Runs a step inside the next delivery of events, which during a generation
// is one of the run's hand-overs to the window system.
void DuringRun(std::function<void()> step) {
  // Queued, so the step does not run here but when events are next processed. Call this before the
  // command that starts the generation, and keep what the step captures by reference alive until
  // then.
  QMetaObject::invokeMethod(qApp, std::move(step), Qt::QueuedConnection);
}

void ClickCancelOfTheProgressWindow() {
  QWidget* progress = TopLevel("frmProgress");
  // A failed ASSERT leaves this function only, not the test that posted it; the test goes on with
  // its failure recorded.
  ASSERT_NE(progress, nullptr);
  QTest::mouseClick(progress->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
}

// Counts the progress window's showings while it lives: one for each
// generation that it stands over.
class ProgressShowings : public QObject {
 public:
  // A filter on the application sees the events of its widgets, so the counter can be set up
  // before the progress window exists.
  ProgressShowings() { qApp->installEventFilter(this); }
  ~ProgressShowings() override { qApp->removeEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("frmProgress")) {
      ++count;
    }
    // False passes the event on, so counting does not change how the window behaves.
    return false;
  }
};

class FrmMainFilesTest : public testing::Test {
 protected:
  // The recent files are kept in the program's settings, which outlast a window. Without this,
  // files saved by an earlier test would appear in the list.
  FrmMainFilesTest() { ProgramSettings().remove("recentDesignFiles"); }
  QString PathOf(const QString& name) const { return dir_.filePath(name); }
  static QByteArray Bytes(const QString& path) {
    QFile file(path);
    // A file that cannot be read gives no bytes. Parsed as JSON these yield undefined values, so
    // the comparisons in the tests fail rather than pass by accident.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Queues one path for the Save As dialog and runs the command. It expects rather than asserts,
  // since ASSERT needs a void function. The name must end in .velgora: Save As appends that suffix
  // to other names, and the path returned here would then not be the one written.
  QString Save(Session& session, const QString& name) {
    session.savePaths.push_back(PathOf(name));
    EXPECT_TRUE(session.Main().SaveDesignAs()) << session.messages.size();
    return PathOf(name);
  }

  // Declared first, so the application exists before the other members and goes after them.
  // Sessions are locals of the test bodies, so their widgets are gone before it too.
  QtApplication app_;
  // Fixes the decimal point, so that texts such as 0.125 are typed and compared alike whatever the
  // machine's own locale is.
  ScopedQtLocale locale_{QLocale::c()};
  QTemporaryDir dir_;
};

TEST_F(FrmMainFilesTest, TheFileMenuComesFirstWithItsCommandsAndKeys) {
  Session s;
  const QList<QAction*> menus = Child<QMenuBar>(s.Main(), "mnuBar")->actions();
  // Asserted, not expected, because the indexing below would run past the end of a shorter list.
  ASSERT_GE(menus.size(), 3);
  EXPECT_EQ(menus[0]->text(), "&File");
  EXPECT_EQ(menus[1]->text(), "&Tools");
  QMenu* file = Child<QMenu>(s.Main(), "mnuFile");
  const struct {
    const char* text;  // empty: a separator
    QKeySequence key;
  } items[] = {{"&New", QKeySequence(Qt::CTRL | Qt::Key_N)},
               {"&Open...", QKeySequence(Qt::CTRL | Qt::Key_O)},
               {"Open &Recent", QKeySequence()},
               {"", QKeySequence()},
               {"&Save", QKeySequence(Qt::CTRL | Qt::Key_S)},
               {"Save &As...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
               {"", QKeySequence()},
               {"E&xit", QKeySequence(Qt::CTRL | Qt::Key_Q)}};
  const QList<QAction*> actions = file->actions();
  // The loop indexes items by the action's position, so the two lengths must agree before it
  // starts.
  ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(items)));
  for (qsizetype i = 0; i < actions.size(); ++i) {
    EXPECT_EQ(actions[i]->isSeparator(), QString(items[i].text).isEmpty()) << i;
    EXPECT_EQ(actions[i]->text(), items[i].text) << i;
    EXPECT_EQ(actions[i]->shortcut(), items[i].key) << items[i].text;
  }
  // The recent files, newest first; none yet at first.
  QMenu* recent = Child<QMenu>(s.Main(), "mnuRecent");
  EXPECT_FALSE(recent->isEnabled());
  // Saved in this order, second.velgora is the newer one and must stand at number 1 in the menu.
  const QString first = Save(s, "first.velgora");
  Save(s, "second.velgora");
  ASSERT_EQ(recent->actions().size(), 2);
  EXPECT_TRUE(recent->isEnabled());
  EXPECT_EQ(recent->actions()[0]->text(), "&1 second.velgora");
  EXPECT_EQ(recent->actions()[1]->text(), "&2 first.velgora");
  // Opening the older file from the menu moves it to the front, and the numbers in the texts are
  // given out anew.
  recent->actions()[1]->trigger();
  EXPECT_EQ(s.Main().Document().Path(), first);
  EXPECT_EQ(recent->actions()[0]->text(), "&1 first.velgora");

  // Ctrl+S saves the open file.
  ASSERT_TRUE(ShowActive(&s.Main()));
  s.Type("txtHeight", "42");
  // Sent to the window, not to a menu action, so the shortcut itself is tested. Qt matches such
  // shortcuts in the active window, hence ShowActive above.
  QTest::keyClick(&s.Main(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(s.Main().isWindowModified());
  EXPECT_EQ(
      QJsonDocument::fromJson(Bytes(first)).object().value("design").toObject().value("height"),
      QJsonValue(42));
}

TEST_F(FrmMainFilesTest, WithoutAFileNothingAsksAndTheCaptionIsTheProgramsName) {
  Session s;
  EXPECT_EQ(s.Main().windowTitle(), "Velgora");
  // No file is open, so there is nothing the value could differ from: the window stays unmarked
  // and neither close nor New asks.
  s.Type("txtDiameter", "77");
  EXPECT_FALSE(s.Main().isWindowModified());
  s.Main().close();
  EXPECT_EQ(s.ends, 1);
  EXPECT_TRUE(s.asked.empty());
  // Closing has only hidden the window, which still takes commands. New then puts the diameter
  // back from 77 to its default of 100.
  EXPECT_TRUE(s.Main().NewDesign());
  EXPECT_TRUE(s.asked.empty());
  EXPECT_EQ(s.Field("txtDiameter")->text(), "100");
}

TEST_F(FrmMainFilesTest, TheCaptionNamesTheFileAndMarksAChangedValue) {
  Session s;
  Save(s, "bottle.velgora");
  // The [*] is Qt's placeholder for the mark of a modified window. windowTitle returns it as
  // written, modified or not, so the mark itself is checked through isWindowModified.
  EXPECT_EQ(s.Main().windowTitle(), "bottle.velgora[*] - Velgora");
  EXPECT_FALSE(s.Main().isWindowModified());
  // The file was saved with the default height of 50, so 40 is a change. The mark follows a
  // comparison with the file's values, not the mere fact of an edit: 50.0 is equal to 50 as a
  // number and clears it again.
  s.Type("txtHeight", "40");
  EXPECT_TRUE(s.Main().isWindowModified());
  // The same value written otherwise is no change.
  s.Type("txtHeight", "50.0");
  EXPECT_FALSE(s.Main().isWindowModified());
  // The results window, which holds the density field, is not made until a design has been
  // generated.
  QTest::mouseClick(Child<QPushButton>(s.Main(), "cmdGenerate"), Qt::LeftButton);
  ASSERT_NE(s.Main().Results(), nullptr);
  s.Type(s.ResultsField("txtDensity"), "0.2");
  EXPECT_TRUE(s.Main().isWindowModified());
  ASSERT_TRUE(s.Main().SaveDesign());
  EXPECT_FALSE(s.Main().isWindowModified());
  EXPECT_EQ(QJsonDocument::fromJson(Bytes(PathOf("bottle.velgora")))
                .object()
                .value("material")
                .toObject()
                .value("density"),
            QJsonValue(0.2));
  // The streamed part runs only when the check fails, which means that messages is not empty, so
  // front is valid here. The same form is used throughout.
  EXPECT_TRUE(s.messages.empty()) << s.messages.front();
}

// Two names that differ only in a byte that is not UTF-8, as the command
// line gives them: each opens its own design, the caption shows the name
// quoted, and Save writes back to that very file, not to a name Qt made of it.
TEST_F(FrmMainFilesTest, ANameThatIsNotUtf8OpensAndSavesItsOwnFile) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows names files in UTF-16: there is no name that is not Unicode";
#endif
  const std::string folder = FileNameBytes(dir_.path());
  // In UTF-8 the byte E9 starts a sequence of three bytes, but a full stop follows it, so the name
  // is invalid. The byte E8 is of the same kind: a decoder that replaces bad bytes would turn both
  // names into one.
  const std::string acute = folder + "/rocket\xe9.velgora";
  const std::string grave = folder + "/rocket\xe8.velgora";
  for (const auto& [path, diameter] : {std::pair{acute, "60"}, std::pair{grave, "70"}}) {
    DesignEntries entries = DefaultDesignEntries({});
    // Different diameters show which of the two files was really read.
    entries.design.diameter = diameter;
    std::string error;
    ASSERT_TRUE(WriteDesignFile(path, entries, {}, error)) << error;
  }
  Session s;
  ASSERT_TRUE(s.Main().OpenDesignBytes(grave));
  EXPECT_EQ(s.Field("txtDiameter")->text(), "70");
  ASSERT_TRUE(s.Main().OpenDesignBytes(acute));
  EXPECT_EQ(s.Field("txtDiameter")->text(), "60");
  // The bad byte is shown in octal: E9 is 233, which is 3 * 64 + 5 * 8 + 1, hence 351. The doubled
  // backslash is one character of the caption.
  EXPECT_EQ(s.Main().windowTitle(), "$'rocket\\351.velgora'[*] - Velgora");
  s.Type("txtDiameter", "65");
  ASSERT_TRUE(s.Main().SaveDesign());
  EXPECT_TRUE(s.messages.empty()) << s.messages.front();
  // Lists the folder by the names' own bytes. Had Save written to a converted name, that file
  // would be a third entry here.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"rocket\xe8.velgora", "rocket\xe9.velgora"}));
  // A fresh session reads both files from disk again: the edited one must hold 65 and its
  // neighbour must still hold 70.
  Session other;
  ASSERT_TRUE(other.Main().OpenDesignBytes(acute));
  EXPECT_EQ(other.Field("txtDiameter")->text(), "65");
  ASSERT_TRUE(other.Main().OpenDesignBytes(grave));
  EXPECT_EQ(other.Field("txtDiameter")->text(), "70");
}

// A FIFO or a folder given as a design is refused at once with what it is;
// the window never waits for a writer.
TEST_F(FrmMainFilesTest, AFifoOrAFolderAsADesignIsRefusedAtOnce) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no FIFOs, and names a folder's failure otherwise";
#else
  const std::string fifo = FileNameBytes(PathOf("pipe.velgora"));
  // The owner may read and write the FIFO, so the refusal comes from its kind and not from its
  // permissions.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Session s;
  // Opening a FIFO for reading normally blocks until a writer comes, and there is none here. A
  // window that simply opened it would hang the test at this call.
  EXPECT_FALSE(s.Main().OpenDesignBytes(fifo));
  // A path that ends in a slash has no file name after it. The message expected below gives the
  // whole path, slash included, while the FIFO is named by its file name alone.
  EXPECT_FALSE(s.Main().OpenDesign(dir_.path() + "/"));
  ASSERT_EQ(s.messages.size(), 2u);
  EXPECT_EQ(s.messages[0],
            "pipe.velgora cannot be opened.  The file cannot be read: it is a FIFO, not a regular "
            "file.");
  EXPECT_EQ(s.messages[1], FileNameBytes(dir_.path()) +
                               "/ cannot be opened.  The file cannot be read: it is a folder.");
#endif
}

// Saved from one window set, opened in another: the same texts everywhere,
// and the design generated.
TEST_F(FrmMainFilesTest, SaveThenOpenInANewWindowSetGivesTheSameTexts) {
  Session a;
  const std::vector<std::pair<const char*, QString>> texts = {
      {"txtDiameter", "87.5"}, {"txtHeight", "41.25"}, {"txtOverhang", "7.5"},
      {"txtPanels", "10"},     {"txtPoints", "25"},    {"txtPrecision", "3.5"}};
  for (const auto& [name, text] : texts) {
    a.Type(name, text);
  }
  Child<QComboBox>(a.Main(), "cboAlgorithm")->setCurrentIndex(0);
  // Makes the results window, whose thickness and density fields are typed into next. They are
  // saved along with the main window's values.
  QTest::mouseClick(Child<QPushButton>(a.Main(), "cmdGenerate"), Qt::LeftButton);
  a.Type(a.ResultsField("txtThickness"), "0.02");
  a.Type(a.ResultsField("txtDensity"), "0.125");
  const QString path = Save(a, "round.velgora");

  Session b;
  // Nothing has been generated in this session, so the results window checked below can only come
  // from the open itself.
  ASSERT_TRUE(b.Main().OpenDesign(path));
  EXPECT_TRUE(b.messages.empty()) << b.messages.front();
  for (const auto& [name, text] : texts) {
    EXPECT_EQ(b.Field(name)->text(), text) << name;
  }
  EXPECT_EQ(Child<QComboBox>(b.Main(), "cboAlgorithm")->currentIndex(), 0);
  ASSERT_NE(b.Main().Results(), nullptr);
  EXPECT_TRUE(b.Main().Results()->isVisible());
  EXPECT_EQ(b.ResultsField("txtThickness")->text(), "0.02");
  EXPECT_EQ(b.ResultsField("txtDensity")->text(), "0.125");
  // The record holds the numbers that the generation used, so this shows that the design was made
  // from the file and not just that the fields were filled.
  EXPECT_EQ(b.Main().Record().nPanels, 10);
  EXPECT_EQ(b.Main().Record().dDiameter, 87.5);
  EXPECT_EQ(b.Main().windowTitle(), "round.velgora[*] - Velgora");
  EXPECT_FALSE(b.Main().isWindowModified());
}

// The main window fills and watches the calculator through the results
// window itself, whatever its fields are named.
TEST_F(FrmMainFilesTest, TheCalculatorsTextsOpenAndMarkTheCaptionWhateverItsFieldsAreNamed) {
  Session a;
  QTest::mouseClick(Child<QPushButton>(a.Main(), "cmdGenerate"), Qt::LeftButton);
  a.Type(a.ResultsField("txtThickness"), "0.03");
  a.Type(a.ResultsField("txtDensity"), "0.25");
  const QString path = Save(a, "renamed.velgora");

  Session b;
  QTest::mouseClick(Child<QPushButton>(b.Main(), "cmdGenerate"), Qt::LeftButton);
  ASSERT_NE(b.Main().Results(), nullptr);
  // Both fields are looked up before they are renamed, and the pointers are kept, because
  // ResultsField could no longer find them by their old names.
  QLineEdit* thickness = b.ResultsField("txtThickness");
  QLineEdit* density = b.ResultsField("txtDensity");
  thickness->setObjectName(QStringLiteral("thickness"));
  density->setObjectName(QStringLiteral("density"));
  ASSERT_TRUE(b.Main().OpenDesign(path));
  EXPECT_EQ(thickness->text(), "0.03");
  EXPECT_EQ(density->text(), "0.25");
  // Filling the fields from the file must not count as an edit.
  EXPECT_FALSE(b.Main().isWindowModified());
  b.Type(density, "0.5");
  EXPECT_TRUE(b.Main().isWindowModified());
  EXPECT_TRUE(b.messages.empty()) << b.messages.front();
}

// The Cutting Pattern window's entries travel in the file too, whether the
// window is open or not yet made.
TEST_F(FrmMainFilesTest, ThePatternWindowsEntriesAreSavedAndOpened) {
  // The windows are reached in this order because each is opened from the one before: Generate
  // makes the results window, whose button makes the pattern window.
  const auto patternWindow = [](Session& s) {
    QTest::mouseClick(Child<QPushButton>(s.Main(), "cmdGenerate"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(*s.Main().Results(), "cmdPattern"), Qt::LeftButton);
    return s.Main().Results()->Pattern();
  };
  Session a;
  FrmPattern* pattern = patternWindow(a);
  ASSERT_NE(pattern, nullptr);
  // Typed while the units are still centimetres, so the file receives 1.5 and 6 unchanged.
  a.Type(Child<QLineEdit>(*pattern, "txtSeamAllowance"), "1.5");
  a.Type(Child<QLineEdit>(*pattern, "txtVentDiameter"), "6");
  // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so it is
  // emitted by hand. The units change to inches in this loop, so what is typed before and after it
  // is read in different units.
  for (const auto& [name, index] :
       {std::pair{"cboPaper", 2}, std::pair{"cboUnits", 1}, std::pair{"cboGrain", 2}}) {
    QComboBox* box = Child<QComboBox>(*pattern, name);
    box->setCurrentIndex(index);
    emit box->activated(index);
  }
  // In inches, as the units now are; the file keeps centimetres.
  a.Type(Child<QLineEdit>(*pattern, "txtRollWidth"), "60");
  a.Type(Child<QLineEdit>(*pattern, "txtGap"), "1/16");
  const QString path = Save(a, "cut.velgora");
  const QJsonObject fabric =
      QJsonDocument::fromJson(Bytes(path)).object().value("fabric").toObject();
  // 60 in times 2.54 is 152.4 cm.
  EXPECT_EQ(fabric.value("roll_width"), QJsonValue(152.4));
  // Unlike the roll width, the gap is written in millimetres: 1/16 in is 0.0625 in, and times 25.4
  // that is 1.5875 mm.
  EXPECT_EQ(fabric.value("gap"), QJsonValue(1.5875));
  EXPECT_EQ(fabric.value("grain"), QJsonValue("bias"));
  const QJsonObject saved =
      QJsonDocument::fromJson(Bytes(path)).object().value("pattern").toObject();
  EXPECT_EQ(saved.value("seam_allowance"), QJsonValue(1.5));
  EXPECT_EQ(saved.value("vent_diameter"), QJsonValue(6));
  EXPECT_EQ(saved.value("paper"), QJsonValue("a3"));
  EXPECT_EQ(saved.value("units"), QJsonValue("in"));

  // Nothing remembered: what the second window set shows comes from the file.
  ProgramSettings().remove("pattern");
  Session b;
  ASSERT_TRUE(b.Main().OpenDesign(path));
  FrmPattern* opened = patternWindow(b);
  ASSERT_NE(opened, nullptr);
  // In inches, as saved: 1.5 cm is 0.5906 in, 2 cm 0.7874, 6 cm 2.3622.
  EXPECT_EQ(Child<QLineEdit>(*opened, "txtSeamAllowance")->text(), "0.591");
  EXPECT_EQ(Child<QLineEdit>(*opened, "txtHemAllowance")->text(), "0.787");
  EXPECT_EQ(Child<QLineEdit>(*opened, "txtVentDiameter")->text(), "2.362");
  EXPECT_EQ(opened->Paper(), PaperKind::A3);
  EXPECT_EQ(opened->Units(), PatternUnits::Inches);
  // The option keeps the file's exact 1.5 cm. Read back from the field, 0.591 in would have given
  // 1.50114 cm.
  EXPECT_EQ(opened->Options().dSeamAllowance, 1.5);
  EXPECT_EQ(Child<QLineEdit>(*opened, "txtRollWidth")->text(), "60");
  EXPECT_EQ(Child<QLineEdit>(*opened, "txtGap")->text(), "1/16");
  EXPECT_EQ(Child<QComboBox>(*opened, "cboGrain")->currentIndex(), 2);
  EXPECT_FALSE(b.Main().isWindowModified());
  // An edit in this second-level window must reach the main window's caption too.
  b.Type(Child<QLineEdit>(*opened, "txtHemAllowance"), "3");
  EXPECT_TRUE(b.Main().isWindowModified());
  EXPECT_TRUE(b.messages.empty()) << b.messages.front();
}

// Opening a file and saving it again, nothing edited, gives the file's bytes:
// numbers that the windows show rounded (a roll width in inches), that their
// settings keep in other units (the roll width in millimetres) or that no
// window shows keep the file's values, whether the windows are made or not.
TEST_F(FrmMainFilesTest, OpenedThenSavedUneditedKeepsTheFilesBytes) {
  // The values are awkward on purpose. The roll width of 112.81 cm is 44.41339 in, shown with
  // three decimals as 44.413, and that text converts back to 112.80902 cm. A save that read the
  // fields would therefore change the file.
  const QByteArray file = R"({
    "design": {"algorithm": "angle", "diameter": 60.123456789, "height": 30.3, "overhang": 5.25,
               "panels": 9, "points": 21, "precision": 2.5},
    "fabric": {"gap": 1.37, "grain": "across", "pieces": 11, "roll_width": 112.81},
    "flight": {"air_density": 1.1234567, "altitude": 1234.5, "canopy_mass": false,
               "cd": 0.7777, "cd_area": "opening", "cx": 1.65, "deploy_speed": 12.3,
               "descent_rate": 4.56, "drop_height": 31.7, "line_factor": 1.15,
               "measured_rate": 5.43, "payload_mass": 151.3, "size_for": "rate",
               "temperature": 21.7, "units": "imperial"},
    "format": "velgora-design",
    "material": {"density": 0.1234567, "thickness": 0.00812345},
    "pattern": {"hem_allowance": 2.0001, "paper": "a3", "seam_allowance": 1.27,
                "units": "in", "vent_allowance": 0.635, "vent_diameter": 6.35},
    "version": 1
})";
  // A failed ASSERT inside the lambda ends the lambda only; the open that follows would then fail
  // in its turn.
  const auto write = [&](const QString& path) {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
  };
  // As one line in the keys' order, which shows a difference plainly.
  const auto Compact = [](const QByteArray& bytes) {
    // Both sides are parsed and written anew, so the comparison covers keys and values but not the
    // spacing or the order of the keys.
    return QJsonDocument::fromJson(bytes).toJson(QJsonDocument::Compact).toStdString();
  };
  // Without windows the values must survive with no field to hold them; with windows they must
  // survive being shown in fields that already exist.
  for (const bool windowsMade : {false, true}) {
    SCOPED_TRACE(windowsMade ? "the windows made" : "no window made");
    // The first round opens the pattern window, and what the settings remember of it must not
    // reach the second.
    ProgramSettings().remove("pattern");
    Session s;
    if (windowsMade) {
      QTest::mouseClick(Child<QPushButton>(s.Main(), "cmdGenerate"), Qt::LeftButton);
      QTest::mouseClick(Child<QPushButton>(*s.Main().Results(), "cmdPattern"), Qt::LeftButton);
      Child<QAction>(s.Main(), "actDescent")->trigger();
    }
    const QString path = PathOf("kept.velgora");
    write(path);
    ASSERT_TRUE(s.Main().OpenDesign(path));
    EXPECT_FALSE(s.Main().isWindowModified());
    ASSERT_TRUE(s.Main().SaveDesign());
    EXPECT_TRUE(s.messages.empty()) << s.messages.front();
    EXPECT_EQ(Compact(Bytes(path)), Compact(file));
    // The windows made now (by the open's generation and by asking for them)
    // give the same again.
    QTest::mouseClick(Child<QPushButton>(*s.Main().Results(), "cmdPattern"), Qt::LeftButton);
    Child<QAction>(s.Main(), "actDescent")->trigger();
    // Now the windows exist in both rounds and have been filled from the open file, so this save
    // would reveal any value taken from a rounded text.
    ASSERT_TRUE(s.Main().SaveDesign());
    EXPECT_EQ(Compact(Bytes(path)), Compact(file));
  }
}

// The layout is made on the roll the file gives, not on the rounding of it
// that the field shows in inches.
TEST_F(FrmMainFilesTest, TheLayoutIsOnTheFilesRollWidth) {
  const QString path = PathOf("roll.velgora");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Only the units and the roll width are given. The open still succeeds, so a design file may
  // leave out the other values.
  file.write(R"({"format": "velgora-design", "version": 1, "pattern": {"units": "in"},
                 "fabric": {"roll_width": 110}})");
  // Closing flushes the text to disk before the window reads the file.
  file.close();
  Session s;
  ASSERT_TRUE(s.Main().OpenDesign(path));
  QTest::mouseClick(Child<QPushButton>(*s.Main().Results(), "cmdPattern"), Qt::LeftButton);
  FrmPattern* pattern = s.Main().Results()->Pattern();
  ASSERT_NE(pattern, nullptr);
  // 110 cm divided by 2.54 is 43.30709 in, shown with three decimals.
  EXPECT_EQ(Child<QLineEdit>(*pattern, "txtRollWidth")->text(), "43.307");
  ASSERT_TRUE(pattern->Layout().has_value());
  // The exact 1100 mm of the file. Taken from the field, 43.307 in would have made 1099.9978 mm.
  EXPECT_EQ(pattern->Layout()->rollWidthMm, 1100);
  // Typed, the width is what is typed.
  s.Type(Child<QLineEdit>(*pattern, "txtRollWidth"), "40");
  // Return commits the typed width, and the layout is then expected at 40 * 25.4 = 1016 mm.
  QTest::keyClick(Child<QLineEdit>(*pattern, "txtRollWidth"), Qt::Key_Return);
  ASSERT_TRUE(pattern->Layout().has_value());
  EXPECT_DOUBLE_EQ(pattern->Layout()->rollWidthMm, 40 * 25.4);
}

// And the Descent and Size window's.
TEST_F(FrmMainFilesTest, TheDescentWindowsEntriesAreSavedAndOpened) {
  const auto descentWindow = [](Session& s) {
    Child<QAction>(s.Main(), "actDescent")->trigger();
    return s.Main().Descent();
  };
  Session a;
  FrmDescent* descent = descentWindow(a);
  ASSERT_NE(descent, nullptr);
  a.Type(Child<QLineEdit>(*descent, "txtPayloadMass"), "150");
  // Leaves the field empty, to see how a value that is not given is written to the file.
  a.Type(Child<QLineEdit>(*descent, "txtTemperature"), "");
  a.Type(Child<QLineEdit>(*descent, "txtDropHeight"), "12.5");
  QComboBox* sizeFor = Child<QComboBox>(*descent, "cboSizeFor");
  sizeFor->setCurrentIndex(1);
  // As with the other combo boxes, the user's choice is signalled by hand, because setCurrentIndex
  // alone does not emit activated.
  emit sizeFor->activated(1);
  // Typed after the choice, which decides what the number means: with index 1 the 8 is saved as
  // descent_time.
  a.Type(Child<QLineEdit>(*descent, "txtTarget"), "8");
  const QString path = Save(a, "flight.velgora");
  const QJsonObject saved =
      QJsonDocument::fromJson(Bytes(path)).object().value("flight").toObject();
  EXPECT_EQ(saved.value("payload_mass"), QJsonValue(150));
  // isNull is false for a missing key, which is undefined. So the empty field must be written as
  // an explicit null.
  EXPECT_TRUE(saved.value("temperature").isNull());
  EXPECT_EQ(saved.value("drop_height"), QJsonValue(12.5));
  EXPECT_EQ(saved.value("size_for"), QJsonValue("time"));
  EXPECT_EQ(saved.value("descent_time"), QJsonValue(8));

  // Clears what the settings remember of the first session's window, so that the texts below can
  // only come from the file.
  ProgramSettings().remove("descent");
  Session b;
  ASSERT_TRUE(b.Main().OpenDesign(path));
  FrmDescent* opened = descentWindow(b);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(Child<QLineEdit>(*opened, "txtPayloadMass")->text(), "150");
  EXPECT_EQ(Child<QLineEdit>(*opened, "txtDropHeight")->text(), "12.5");
  EXPECT_EQ(Child<QLineEdit>(*opened, "txtTarget")->text(), "8");
  EXPECT_EQ(Child<QComboBox>(*opened, "cboSizeFor")->currentIndex(), 1);
  EXPECT_FALSE(b.Main().isWindowModified());
  b.Type(Child<QLineEdit>(*opened, "txtCx"), "1.4");
  EXPECT_TRUE(b.Main().isWindowModified());
  EXPECT_TRUE(b.messages.empty()) << b.messages.front();
}

// The drag coefficient the drop test measured, taken with Use it, is a
// change of the file's values as typing it would be.
TEST_F(FrmMainFilesTest, TakingTheMeasuredDragCoefficientMarksTheCaption) {
  const QString path = PathOf("drop.velgora");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The file gives a payload mass and a measured rate but no drag coefficient. With these the
  // button is expected to be enabled as soon as the window is made.
  file.write(R"({"format": "velgora-design", "version": 1,
                 "flight": {"payload_mass": 150, "measured_rate": 5}})");
  file.close();
  Session s;
  ASSERT_TRUE(s.Main().OpenDesign(path));
  Child<QAction>(s.Main(), "actDescent")->trigger();
  ASSERT_NE(s.Main().Descent(), nullptr);
  QPushButton* useCd = Child<QPushButton>(*s.Main().Descent(), "cmdUseCd");
  ASSERT_TRUE(useCd->isEnabled());
  EXPECT_FALSE(s.Main().isWindowModified());
  // No key is pressed in txtCd here: the new value arrives by a button click and must still mark
  // the caption.
  QTest::mouseClick(useCd, Qt::LeftButton);
  EXPECT_NE(Child<QLineEdit>(*s.Main().Descent(), "txtCd")->text(), "0.75");
  EXPECT_TRUE(s.Main().isWindowModified());
}

TEST_F(FrmMainFilesTest, ACommaLocalesFileOpensUnderTheCLocaleAndTheReverse) {
  const QLocale german(QLocale::German, QLocale::Germany);
  const struct {
    QLocale from;
    QLocale to;
    QString typed;
    QString shown;
  } cases[] = {{german, QLocale::c(), "12,5", "12.5"}, {QLocale::c(), german, "12.5", "12,5"}};
  for (const auto& c : cases) {
    QString path;
    {
      // The inner block ends the first session and then its locale before the second locale is
      // set, so the two never overlap. The file is all that passes between them.
      const ScopedQtLocale from(c.from);
      Session a;
      a.Type("txtOverhang", c.typed);
      path = Save(a, "locale.velgora");
    }
    const ScopedQtLocale to(c.to);
    Session b;
    ASSERT_TRUE(b.Main().OpenDesign(path));
    EXPECT_EQ(b.Field("txtOverhang")->text(), c.shown);
    // Nobody typed this value. It shows that numbers the program fills in by itself follow the
    // locale as well.
    EXPECT_EQ(b.ResultsField("txtThickness")->text(), c.to == german ? "0,01" : "0.01");
  }
}

TEST_F(FrmMainFilesTest, ARefusedFileChangesNothing) {
  QFile bad(PathOf("bad.velgora"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // This is well-formed JSON with the right format and version, so it is refused by the check of
  // the design, which needs three panels, and not by the parser.
  bad.write(R"({"format": "velgora-design", "version": 1, "design": {"panels": 2}})");
  bad.close();
  Session s;
  Save(s, "good.velgora");
  s.Type("txtDiameter", "90");
  // Discard lets the open go on past the question about the changed diameter. Only the file's own
  // fault can then stop it.
  s.answer = SaveChangesAnswer::kDiscard;
  EXPECT_FALSE(s.Main().OpenDesign(PathOf("bad.velgora")));
  ASSERT_EQ(s.messages.size(), 1u);
  EXPECT_EQ(s.messages.front(),
            "bad.velgora cannot be opened.  The parachute cannot be generated because there must "
            "be at least three panels.");
  // The edit survives although Discard was answered: the values are given up only once the new
  // file has been accepted.
  EXPECT_EQ(s.Field("txtDiameter")->text(), "90");
  EXPECT_EQ(s.Field("txtPanels")->text(), "8");
  EXPECT_EQ(s.Main().Document().Path(), PathOf("good.velgora"));
  EXPECT_EQ(s.Main().windowTitle(), "good.velgora[*] - Velgora");
  EXPECT_EQ(s.Main().Results(), nullptr);
}

// The file's check is the generation that opening shows: it runs through
// the progress window before anything is taken from the file, and no second
// one follows.
TEST_F(FrmMainFilesTest, OpeningChecksTheFileByTheOneGenerationItShows) {
  QFile file(PathOf("ten.velgora"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      R"({"format": "velgora-design", "version": 1, "design": {"panels": 10, "points": 25}})");
  file.close();
  Session s;
  ProgressShowings showings;
  bool progressShown = false;
  QString panelsDuringRun;
  // Posted before the open, so it runs in the middle of the generation. The locals it captures by
  // reference live until the test ends.
  DuringRun([&] {
    progressShown = Shown("frmProgress");
    panelsDuringRun = s.Field("txtPanels")->text();
  });

  ASSERT_TRUE(s.Main().OpenDesign(PathOf("ten.velgora")));

  EXPECT_TRUE(s.messages.empty()) << s.messages.front();
  EXPECT_TRUE(progressShown);
  // Still the default of 8 while the file's 10 panels are being generated, so the fields are
  // filled only after the check has passed.
  EXPECT_EQ(panelsDuringRun, "8");
  // One showing stands for one generation. A separate check before the generation that is shown
  // would have made it two.
  EXPECT_EQ(showings.count, 1);
  EXPECT_FALSE(Shown("frmProgress"));
  EXPECT_EQ(s.Field("txtPanels")->text(), "10");
  EXPECT_TRUE(Shown("frmResults"));
  const DesignRecord& record = s.Main().Record();
  EXPECT_FALSE(record.bCancel);
  EXPECT_EQ(record.nPanels, 10);
  ASSERT_EQ(record.dPointArrayY.size(), 25u);
  // The 25 points have the indexes 0 to 24. The file gives no height, so the last point lies at
  // the default of 50.
  EXPECT_EQ(record.dPointArrayY[24], 50);
}

// Cancel in the progress window while a file is checked leaves the fields,
// the open file and the design shown as they were.
TEST_F(FrmMainFilesTest, CancellingAnOpenKeepsTheWindowsAndTheirDesign) {
  QFile file(PathOf("ten.velgora"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"({"format": "velgora-design", "version": 1, "design": {"panels": 10}})");
  file.close();
  Session s;
  QTest::mouseClick(Child<QPushButton>(s.Main(), "cmdGenerate"), Qt::LeftButton);
  Save(s, "first.velgora");
  // Typed after the generation, so the field says 90 while the design shown was made with 100. The
  // checks below tell the two apart.
  s.Type("txtDiameter", "90");
  s.answer = SaveChangesAnswer::kDiscard;
  // Must be posted before the open, which does not return until its generation has ended.
  DuringRun(ClickCancelOfTheProgressWindow);

  EXPECT_FALSE(s.Main().OpenDesign(PathOf("ten.velgora")));

  EXPECT_TRUE(s.messages.empty()) << s.messages.front();
  EXPECT_FALSE(Shown("frmProgress"));
  EXPECT_EQ(s.Field("txtDiameter")->text(), "90");
  EXPECT_EQ(s.Field("txtPanels")->text(), "8");
  EXPECT_EQ(s.Main().Document().Path(), PathOf("first.velgora"));
  EXPECT_EQ(s.Main().windowTitle(), "first.velgora[*] - Velgora");
  // Discard was answered, but the open did not complete, so the changed diameter still counts as
  // unsaved.
  EXPECT_TRUE(s.Main().isWindowModified());
  EXPECT_TRUE(Shown("frmResults"));
  const DesignRecord& record = s.Main().Record();
  // The cancelled run must not replace the window's record: it is still the first design, with 8
  // panels and a diameter of 100.
  EXPECT_FALSE(record.bCancel);
  EXPECT_EQ(record.nPanels, 8);
  EXPECT_EQ(record.dDiameter, 100);
}

// Saving checks the design by a generation through the progress window; its
// Cancel writes nothing and leaves the window without a file.
TEST_F(FrmMainFilesTest, SavingChecksTheFileWithoutARunThatWouldHideTheWindows) {
  Session s;
  // Set up before the save, or a showing during it would be missed.
  ProgressShowings showings;
  const QString saved = Save(s, "kept.velgora");
  // The progress window is not shown at all while saving.
  EXPECT_EQ(showings.count, 0);
  EXPECT_TRUE(s.messages.empty()) << s.messages.front();
  EXPECT_TRUE(QFile::exists(saved));
  EXPECT_TRUE(s.Main().Document().HasFile());
  // The check's record is its own: the window still has no design.
  EXPECT_EQ(s.Main().Record().nPoints, 0);
  EXPECT_EQ(s.Main().Results(), nullptr);
}

// Close, New, Open and Exit each ask when the open file's values have
// changed: Cancel keeps everything, Discard goes on, Save saves and goes on.
TEST_F(FrmMainFilesTest, ChangedValuesAskBeforeCloseNewOpenAndExit) {
  // The lambda is called on the spot so that its session is gone before the cases begin; only the
  // saved file remains.
  const QString other = [&] {
    Session o;
    o.Type("txtDiameter", "66");
    return Save(o, "other.velgora");
  }();
  // Each entry pairs a way to leave the current design with a test of whether it happened. In the
  // failure texts, close is the window's own close and Close is the button.
  const struct {
    const char* name;
    std::function<void(Session&)> act;
    std::function<bool(Session&)> wentAhead;
  } actions[] = {
      {"close", [](Session& s) { s.Main().close(); }, [](Session& s) { return s.ends == 1; }},
      {"New", [](Session& s) { Child<QAction>(s.Main(), "actNew")->trigger(); },
       [](Session& s) { return !s.Main().Document().HasFile(); }},
      {"Open",
       [&](Session& s) {
         // Queued before the trigger, because the dialog takes its path while the command runs.
         // After Cancel the path just stays in this session's queue.
         s.openPaths.push_back(other);
         Child<QAction>(s.Main(), "actOpen")->trigger();
       },
       [&](Session& s) { return s.Main().Document().Path() == other; }},
      {"Exit", [](Session& s) { Child<QAction>(s.Main(), "actExit")->trigger(); },
       [](Session& s) { return s.ends == 1; }},
      {"Close",
       [](Session& s) {
         QTest::mouseClick(Child<QPushButton>(s.Main(), "cmdClose"), Qt::LeftButton);
       },
       [](Session& s) { return s.ends == 1; }},
  };
  for (const auto& action : actions) {
    for (const SaveChangesAnswer answer :
         {SaveChangesAnswer::kCancel, SaveChangesAnswer::kDiscard, SaveChangesAnswer::kSave}) {
      // A new session for each of the five actions with each of the three answers, so that ends,
      // asked and the open file start afresh.
      Session s;
      // Writes the file again with the default height of 50. Without this, the 44 saved in an
      // earlier round would still be in it.
      const QString path = Save(s, "mine.velgora");
      s.Type("txtHeight", "44");
      s.answer = answer;
      action.act(s);
      const std::string what =
          std::string(action.name) + " answered " + std::to_string(static_cast<int>(answer));
      // Exactly one question: an action that also closes the window must not ask a second time. It
      // is asserted because front is read next.
      ASSERT_EQ(s.asked.size(), 1u) << what;
      EXPECT_EQ(s.asked.front(), "mine.velgora") << what;
      EXPECT_EQ(action.wentAhead(s), answer != SaveChangesAnswer::kCancel) << what;
      const QJsonValue height =
          QJsonDocument::fromJson(Bytes(path)).object().value("design").toObject().value("height");
      // Only Save brings the typed 44 into the file; after Cancel and Discard it still holds 50.
      EXPECT_EQ(height, QJsonValue(answer == SaveChangesAnswer::kSave ? 44 : 50)) << what;
      if (answer == SaveChangesAnswer::kCancel) {
        EXPECT_EQ(s.Field("txtHeight")->text(), "44") << what;
        EXPECT_EQ(s.Main().Document().Path(), path) << what;
      }
    }
  }
  // Unchanged values ask nothing.
  Session s;
  Save(s, "same.velgora");
  s.Main().close();
  EXPECT_TRUE(s.asked.empty());
  EXPECT_EQ(s.ends, 1);
}

TEST_F(FrmMainFilesTest, ARecentFileThatIsGoneIsTakenOffTheList) {
  Session s;
  const QString kept = Save(s, "kept.velgora");
  const QString gone = Save(s, "gone.velgora");
  EXPECT_EQ(s.Main().RecentDesigns(), (QStringList{gone, kept}));
  // Deleted behind the program's back, so its list still names the file when the open is tried.
  ASSERT_TRUE(QFile::remove(gone));
  EXPECT_FALSE(s.Main().OpenRecentDesign(gone));
  ASSERT_EQ(s.messages.size(), 1u);
  EXPECT_EQ(s.messages.front(),
            "gone.velgora is no longer there.  It has been taken off the recent files.");
  EXPECT_EQ(s.Main().RecentDesigns(), QStringList{kept});
  // The other entry must be unharmed and still open normally.
  EXPECT_TRUE(s.Main().OpenRecentDesign(kept));
  EXPECT_EQ(s.Main().Document().Path(), kept);
}

TEST_F(FrmMainFilesTest, ADroppedDesignFileOpens) {
  // The session that writes the file ends inside the lambda, so the file is dropped on a window
  // that has never seen it.
  const QString path = [&] {
    Session a;
    a.Type("txtDiameter", "64");
    return Save(a, "dropped.velgora");
  }();
  Session s;
  s.Main().show();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  const QPoint at(10, 10);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // Sent by hand, since no real drag takes place. In a real one Qt delivers the drop only if the
  // window accepted the enter event.
  QApplication::sendEvent(&s.Main(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&s.Main(), &drop);
  // Delivers whatever the drop may have left in the event queue before the result is checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(s.Main().Document().Path(), path);
  EXPECT_EQ(s.Field("txtDiameter")->text(), "64");

  // Save As gives any other name the suffix, so that what it writes opens
  // and drops like any design.
  s.savePaths.push_back(PathOf("notes.txt"));
  ASSERT_TRUE(s.Main().SaveDesignAs());
  // The suffix is added to the whole name and does not replace .txt, and no file is written under
  // the name as typed.
  EXPECT_EQ(s.Main().Document().Path(), PathOf("notes.txt.velgora"));
  EXPECT_FALSE(QFile::exists(PathOf("notes.txt")));

  QMimeData text;
  text.setUrls({QUrl::fromLocalFile(PathOf("notes.txt"))});
  QDragEnterEvent refused(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  // Starts the event as not accepted, so that only the window's own acceptance could turn it true.
  refused.setAccepted(false);
  QApplication::sendEvent(&s.Main(), &refused);
  EXPECT_FALSE(refused.isAccepted());
}

}  // namespace
