/*
 * Checks the parts that guard a user's design files: the document that knows which file is open
 * and whether the entries differ from it, the list of recent files, the question asked before
 * changes are lost, and the two save dialogs. The document tests compare sets of entries directly
 * and need no window. The recent list lives in the program's settings, which separate instances
 * share, so its fixture clears that key around each test. The box and dialog tests call code that
 * blocks until it is answered, so the answering handler or timer must be in place before the call.
 */
#include "ui/design_document.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <string>

#include "tests/ui/ui_test_support.h"
#include "ui/frm_pattern.h"

namespace {

// Entries are texts, so comparing them by value needs the separator they were typed with: here
// "0,0100" is a number and "50.0" is not.
const NumberLocale kComma{","};

// The caption takes the last part of the path and drops the folders. The [*] is Qt's placeholder
// for the modified mark in a window title, so it must stay in the caption for the window to show
// unsaved changes.
TEST(DesignDocumentTest, TheCaptionNamesTheOpenFile) {
  DesignDocument document;
  EXPECT_FALSE(document.HasFile());
  EXPECT_EQ(document.Caption(), QStringLiteral("Velgora"));
  document.SetFile(QStringLiteral("/home/ann/rockets/bottle.velgora"),
                   DefaultDesignEntries(kComma));
  EXPECT_EQ(document.Caption(), QStringLiteral("bottle.velgora[*] - Velgora"));
  document.Clear();
  EXPECT_EQ(document.Caption(), QStringLiteral("Velgora"));
}

// Modified compares values, not texts, wherever both texts can be read as numbers. A text that
// cannot be read counts as a change, even one that looks close, such as 5x.
TEST(DesignDocumentTest, OnlyADifferentValueIsAChange) {
  DesignDocument document;
  DesignEntries current = DefaultDesignEntries(kComma);
  current.design.diameter = "120";
  // Without a file there is nothing to differ from.
  EXPECT_FALSE(document.Modified(current, kComma));

  // The file is given the defaults while current still holds the diameter of 120, so the same
  // entries that were no change a moment ago now are one.
  document.SetFile(QStringLiteral("a.velgora"), DefaultDesignEntries(kComma));
  EXPECT_TRUE(document.Modified(current, kComma));
  // Each change is a lambda without captures, which converts to the plain function pointer held
  // here. A change that captured something would not compile.
  const struct {
    const char* name;
    void (*change)(DesignEntries&);
    bool modified;
  } cases[] = {
      // A one-letter text is assigned as a string: GCC 12 warns falsely of
      // overlapping copies (-Wrestrict) when it inlines assigning "5".
      {"the same value written otherwise", [](DesignEntries& e) { e.thickness = "0,0100"; }, false},
      {"a diameter of 100,0", [](DesignEntries& e) { e.design.diameter = "100,0"; }, false},
      {"a text that is no number", [](DesignEntries& e) { e.design.height = "5x"; }, true},
      {"a point in a comma locale", [](DesignEntries& e) { e.design.height = "50.0"; }, true},
      {"another algorithm",
       [](DesignEntries& e) { e.algorithm = ProfileAlgorithm::kAngleRepetition; }, true},
      {"a paper chosen", [](DesignEntries& e) { e.paper = PaperKind::A4; }, true},
      {"other units", [](DesignEntries& e) { e.units = "in"; }, true},
      {"a vent", [](DesignEntries& e) { e.pattern.ventDiameter = std::string("5"); }, true},
      {"a flight entry", [](DesignEntries& e) { e.flight.texts.cd = "0,8"; }, true},
      {"the same flight entry", [](DesignEntries& e) { e.flight.texts.cd = "0,750"; }, false},
      {"a wind", [](DesignEntries& e) { e.flight.texts.windSpeed = std::string("3"); }, true},
      {"a wind of the power law",
       [](DesignEntries& e) { e.flight.texts.windProfile = WindProfile::kPowerLaw; }, true},
      {"a time window", [](DesignEntries& e) { e.flight.texts.maxTimeAloft = "120"; }, true},
      {"the same wind height", [](DesignEntries& e) { e.flight.texts.windHeight = "10,0"; }, false},
  };
  // Each case starts from fresh defaults, so one change cannot hide or cause the result of the
  // next, while the document keeps the baseline set above.
  for (const auto& c : cases) {
    DesignEntries changed = DefaultDesignEntries(kComma);
    c.change(changed);
    EXPECT_EQ(document.Modified(changed, kComma), c.modified) << c.name;
  }
}

// Clears the stored list before and after each test, so that files kept by an earlier run do not
// take places among the eight and none are left for the next.
class RecentDesignFilesTest : public testing::Test {
 protected:
  RecentDesignFilesTest() { Clear(); }
  ~RecentDesignFilesTest() override { Clear(); }
  static void Clear() { ProgramSettings().remove("recentDesignFiles"); }
};

TEST_F(RecentDesignFilesTest, KeepsTheLastEightNewestFirst) {
  // The list keeps whole names: on Windows /designs lies on the current drive.
  const auto path = [](int i) {
    return QFileInfo(QStringLiteral("/designs/%1.velgora").arg(i)).absoluteFilePath();
  };
  // Ten names for eight places: 1 and 2 drop off the end, leaving 10 down to 3. Adding 5 again
  // moves it to the front instead of listing it twice, which gives 5, 10, 9, 8, 7, 6, 4, 3.
  RecentDesignFiles recent;
  for (int i = 1; i <= 10; ++i) {
    recent.Add(path(i));
  }
  recent.Add(path(5));
  const QStringList expected = {path(5), path(10), path(9), path(8),
                                path(7), path(6),  path(4), path(3)};
  EXPECT_EQ(recent.Paths(), expected);
  // Another instance reads what this one kept.
  EXPECT_EQ(RecentDesignFiles().Paths(), expected);
  // Removing a name leaves seven: the ones that dropped off earlier do not come back to fill the
  // place.
  recent.Remove(path(10));
  EXPECT_EQ(recent.Paths().size(), 7);
  EXPECT_FALSE(recent.Paths().contains(path(10)));
}

TEST(AskSaveChangesTest, TheBoxNamesTheFileAndGivesEachAnswer) {
  const struct {
    QMessageBox::StandardButton button;
    SaveChangesAnswer answer;
  } cases[] = {{QMessageBox::Save, SaveChangesAnswer::kSave},
               {QMessageBox::Discard, SaveChangesAnswer::kDiscard},
               {QMessageBox::Cancel, SaveChangesAnswer::kCancel}};
  for (const auto& c : cases) {
    QString text;
    QString title;
    // The handler copies the text and title out while the box exists, because the box belongs to
    // the call below and the checks run after it has returned.
    const MessageBoxAnswer answer([&](QMessageBox& box) {
      text = box.text();
      title = box.windowTitle();
      box.button(c.button)->click();
    });
    EXPECT_EQ(AskSaveChangesWithBox(QStringLiteral("bottle.velgora")), c.answer);
    EXPECT_EQ(text, QStringLiteral("Save the changes to bottle.velgora?"));
    EXPECT_EQ(title, QStringLiteral("Velgora"));
  }
}

// The answers a save dialog gets: the name typed, and whether it asked to
// replace a file (answered No, after which the dialog is cancelled).
struct SaveDialogRun {
  QString path;
  bool asked = false;
};

// Calls ask, which blocks in the dialog's own event loop, and plays the user from a timer that
// ticks inside that loop. The first tick that finds the file dialog types the name and accepts it.
// If a replace question follows, it gets No, and the tick after that cancels the dialog, so the
// path comes back empty.
SaveDialogRun TypeIntoSaveDialog(const std::function<QString()>& ask, const QString& typed) {
  SaveDialogRun run;
  bool typedIn = false;
  QElapsedTimer waited;
  waited.start();
  // Declared after the variables its slot captures by reference, so that it is destroyed before
  // them.
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    // A replace question lies over the file dialog and is then the active modal widget, so it is
    // answered before the dialog below it is touched.
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      run.asked = true;
      box->button(QMessageBox::No)->click();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      if (!typedIn) {
        typedIn = true;
        // This is the object name of the line edit in Qt's own file dialog. A native system dialog
        // has no such child, so the dialogs under test must be shown as Qt widgets.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
        // Queued, so that this slot returns first: accept may open the replace question in a
        // nested event loop, and the timer does not tick again while its slot is still running. It
        // is called by name because accept is protected in QFileDialog.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
      } else {
        // Finding the dialog again after the name was accepted means that it stayed open, as it
        // does after a No.
        dialog->reject();
      }
    }
    // Bounded: after 5 s every dialog is closed.
    if (waited.elapsed() > 5000 && modal != nullptr) {
      ADD_FAILURE() << "a dialog stayed open";
      modal->close();
    }
  });
  timer.start(20);
  run.path = ask();
  return run;
}

// Save As with a name typed without its extension: the dialog gives the
// name the extension before it looks for a file to replace, so that an
// existing design or pattern of that name is not overwritten unasked.
TEST(SaveDialogsTest, ANameWithoutTheExtensionAsksBeforeReplacingTheFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QDir folder(dir.path());
  for (const char* name : {"keep.velgora", "gore.pdf"}) {
    QFile file(folder.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
  }
  // Kept in named variables because the cases below hold references to them.
  const std::function<QString()> design = [&] {
    return StandardDesignFileDialogs().askSavePath(nullptr, folder.filePath("design.velgora"));
  };
  const std::function<QString()> pattern = [&] {
    return StandardPatternDialogs().askSavePath(nullptr, folder.filePath("pattern.pdf"));
  };
  const struct {
    const std::function<QString()>& ask;
    const char* typed;
    const char* returned;  // in the folder; nothing: cancelled
    bool asked;
  } cases[] = {{design, "keep", nullptr, true},
               {design, "fresh", "fresh.velgora", false},
               {pattern, "gore", nullptr, true},
               {pattern, "fresh", "fresh.pdf", false}};
  // Typing keep finds keep.velgora only once the extension is added: it asks, gets No and returns
  // nothing. Typing fresh finds no such file and returns the full name without a question.
  for (const auto& c : cases) {
    const SaveDialogRun run = TypeIntoSaveDialog(c.ask, QString::fromLatin1(c.typed));
    const QString returned =
        c.returned != nullptr ? folder.filePath(QString::fromLatin1(c.returned)) : QString();
    EXPECT_EQ(run.path.toStdString(), returned.toStdString()) << c.typed;
    EXPECT_EQ(run.asked, c.asked) << c.typed;
  }
  // Reads both files back, since a dialog that asked properly could still have emptied the file it
  // asked about.
  for (const char* name : {"keep.velgora", "gore.pdf"}) {
    QFile file(folder.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "kept") << name;
  }
}

}  // namespace
