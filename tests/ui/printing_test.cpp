#include "ui/printing.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <string>
#include <vector>

#include "tests/ui/pdf_pages.h"
#include "tests/ui/qt_application.h"

namespace {

// A black picture three units wide and two high.
QImage BlackPicture() {
  QImage image(300, 200, QImage::Format_RGB32);
  image.fill(Qt::black);
  return image;
}

class PrintingTest : public testing::Test {
 protected:
  QtApplication app_;
  QTemporaryDir folder_;
};

TEST_F(PrintingTest, NoPrinterIsNoPrinter) {
  EXPECT_EQ(PrintImage(BlackPicture(), QPrinterInfo()), PrintOutcome::kNoPrinter);
}

TEST_F(PrintingTest, ThePrivateFolderHasNoDefaultPrinterUntilItsSchedulerRuns) {
  EXPECT_TRUE(QPrinterInfo::defaultPrinter().isNull());
  EXPECT_EQ(PrintOnDefaultPrinter(BlackPicture()), PrintOutcome::kNoPrinter);
}

TEST_F(PrintingTest, TheImageFillsThePrintableAreaWithItsProportionsKept) {
  if (!HavePdftoppm()) {
    GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = folder_.filePath(QStringLiteral("page.pdf"));
  printer.setOutputFileName(pdf);
  ASSERT_EQ(PrintImage(BlackPicture(), printer), PrintOutcome::kPrinted);
  ASSERT_TRUE(QFileInfo::exists(pdf));

  const QImage page = RenderFirstPage(pdf, 72);
  ASSERT_FALSE(page.isNull());
  EXPECT_GT(page.width(), page.height()) << "a wide picture goes on a landscape page";
  const QRect ink = InkBounds(page);
  ASSERT_TRUE(ink.isValid());
  EXPECT_NEAR(double(ink.width()) / ink.height(), 1.5, 0.02);
  // At 72 dots per inch one pixel is one point.
  const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
  EXPECT_NEAR(ink.left(), area.left(), 1.5);
  EXPECT_NEAR(ink.top(), area.top(), 1.5);
  // Whichever side limits the picture, it reaches that side of the area.
  const bool widthLimited = area.width() / area.height() <= 1.5;
  if (widthLimited) {
    EXPECT_NEAR(ink.width(), area.width(), 2);
  } else {
    EXPECT_NEAR(ink.height(), area.height(), 2);
  }
}

TEST_F(PrintingTest, APrinterThatCannotStartFails) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(folder_.filePath(QStringLiteral("missing/folder/page.pdf")));
  EXPECT_EQ(PrintImage(BlackPicture(), printer), PrintOutcome::kFailed);
}

TEST_F(PrintingTest, PrintWindowTellsEachFailureAndNothingWhenPrinted) {
  struct Case {
    PrintOutcome outcome;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {PrintOutcome::kPrinted, {}},
      {PrintOutcome::kNoPrinter,
       {"The results could not be printed because no printer is available."}},
      {PrintOutcome::kFailed, {"The results could not be printed."}},
  };
  QWidget window;
  window.resize(120, 80);
  for (const Case& c : cases) {
    std::vector<std::string> messages;
    QImage handed;
    PrintWindow(
        window,
        [&](const QImage& image) {
          handed = image;
          return c.outcome;
        },
        [&messages](const std::string& m) { messages.push_back(m); });
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(handed.deviceIndependentSize().toSize(), QSize(120, 80));
  }
}

}  // namespace
