#include "ui/design_document.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include "tests/ui/ui_test_support.h"

namespace {

const NumberLocale kComma{","};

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

TEST(DesignDocumentTest, OnlyADifferentValueIsAChange) {
  DesignDocument document;
  DesignEntries current = DefaultDesignEntries(kComma);
  current.design.diameter = "120";
  // Without a file there is nothing to differ from.
  EXPECT_FALSE(document.Modified(current, kComma));

  document.SetFile(QStringLiteral("a.velgora"), DefaultDesignEntries(kComma));
  EXPECT_TRUE(document.Modified(current, kComma));
  const struct {
    const char* name;
    void (*change)(DesignEntries&);
    bool modified;
  } cases[] = {
      {"the same value written otherwise", [](DesignEntries& e) { e.thickness = "0,0100"; }, false},
      {"a diameter of 100,0", [](DesignEntries& e) { e.design.diameter = "100,0"; }, false},
      {"a text that is no number", [](DesignEntries& e) { e.design.height = "5x"; }, true},
      {"a point in a comma locale", [](DesignEntries& e) { e.design.height = "50.0"; }, true},
      {"another algorithm",
       [](DesignEntries& e) { e.algorithm = ProfileAlgorithm::kAngleRepetition; }, true},
      {"a paper chosen", [](DesignEntries& e) { e.paper = PaperKind::A4; }, true},
      {"other units", [](DesignEntries& e) { e.units = "in"; }, true},
      {"a vent", [](DesignEntries& e) { e.pattern.ventDiameter = "5"; }, true},
      {"a flight entry", [](DesignEntries& e) { e.flight.texts.cd = "0,8"; }, true},
      {"the same flight entry", [](DesignEntries& e) { e.flight.texts.cd = "0,750"; }, false},
  };
  for (const auto& c : cases) {
    DesignEntries changed = DefaultDesignEntries(kComma);
    c.change(changed);
    EXPECT_EQ(document.Modified(changed, kComma), c.modified) << c.name;
  }
}

class RecentDesignFilesTest : public testing::Test {
 protected:
  RecentDesignFilesTest() { Clear(); }
  ~RecentDesignFilesTest() override { Clear(); }
  static void Clear() {
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Velgora", "Velgora")
        .remove("recentDesignFiles");
  }
};

TEST_F(RecentDesignFilesTest, KeepsTheLastEightNewestFirst) {
  RecentDesignFiles recent;
  for (int i = 1; i <= 10; ++i) {
    recent.Add(QStringLiteral("/designs/%1.velgora").arg(i));
  }
  recent.Add(QStringLiteral("/designs/5.velgora"));
  const QStringList expected = {"/designs/5.velgora", "/designs/10.velgora", "/designs/9.velgora",
                                "/designs/8.velgora", "/designs/7.velgora",  "/designs/6.velgora",
                                "/designs/4.velgora", "/designs/3.velgora"};
  EXPECT_EQ(recent.Paths(), expected);
  // Another instance reads what this one kept.
  EXPECT_EQ(RecentDesignFiles().Paths(), expected);
  recent.Remove(QStringLiteral("/designs/10.velgora"));
  EXPECT_EQ(recent.Paths().size(), 7);
  EXPECT_FALSE(recent.Paths().contains(QStringLiteral("/designs/10.velgora")));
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

// Save As with a name typed without ".velgora": the dialog gives the name
// the suffix before it looks for a file to replace, so that an existing
// design of that name is not overwritten unasked.
TEST(DesignFileDialogsTest, SaveAsANameWithoutTheSuffixAsksBeforeReplacingIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString kept = QDir(dir.path()).filePath(QStringLiteral("keep.velgora"));
  {
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{}");
  }
  const struct {
    const char* typed;
    QString returned;
    bool asked;
  } cases[] = {{"keep", QString(), true},
               {"fresh", QDir(dir.path()).filePath(QStringLiteral("fresh.velgora")), false}};
  for (const auto& c : cases) {
    // Types the name and accepts; refuses to replace the file if asked, and
    // then cancels the dialog. Bounded: after 5 s every dialog is closed.
    bool asked = false;
    bool typed = false;
    QElapsedTimer waited;
    waited.start();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        asked = true;
        box->button(QMessageBox::No)->click();
      } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        if (!typed) {
          typed = true;
          dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
              ->setText(QString::fromLatin1(c.typed));
          QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        } else {
          dialog->reject();
        }
      }
      if (waited.elapsed() > 5000 && modal != nullptr) {
        ADD_FAILURE() << "a dialog stayed open";
        modal->close();
      }
    });
    timer.start(20);
    const QString path = StandardDesignFileDialogs().askSavePath(
        nullptr, QDir(dir.path()).filePath("design.velgora"));
    EXPECT_EQ(path.toStdString(), c.returned.toStdString()) << c.typed;
    EXPECT_EQ(asked, c.asked) << c.typed;
  }
  QFile file(kept);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "{}");
}

}  // namespace
