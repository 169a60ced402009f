#include "ui/printing.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/pdf_pages.h"
#include "tests/ui/qt_application.h"

namespace {

// A black window three units wide and two high.
class BlackWindow : public QWidget {
 public:
  BlackWindow() {
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    resize(300, 200);
  }
};

class PrintingTest : public testing::Test {
 protected:
  // The PDF that Page() writes.
  QString Pdf() const { return folder_.filePath(QStringLiteral("page.pdf")); }
  // A page of a 1200 dots per inch PDF file, as a printer would take it.
  std::unique_ptr<QPdfWriter> Page() {
    auto page = std::make_unique<QPdfWriter>(Pdf());
    page->setResolution(1200);
    return page;
  }

  QtApplication app_;
  QTemporaryDir folder_;
  BlackWindow window_;
};

TEST_F(PrintingTest, NoPrinterIsNoPrinter) {
  EXPECT_EQ(PrintWidget(window_, QPrinterInfo()), PrintOutcome::kNoPrinter);
}

TEST_F(PrintingTest, ThePrivateFolderHasNoDefaultPrinterUntilItsSchedulerRuns) {
  EXPECT_TRUE(QPrinterInfo::defaultPrinter().isNull());
  EXPECT_EQ(PrintOnDefaultPrinter(window_), PrintOutcome::kNoPrinter);
}

TEST_F(PrintingTest, TheWindowFillsThePrintableAreaCentredWithItsProportionsKept) {
  if (!HavePdftoppm()) {
    GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  }
  // One page turned each way: the window fills the area's width on one and
  // its height on the other.
  for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter}) {
    for (const QSize size : {QSize(300, 200), QSize(200, 300), QSize(600, 150)}) {
      SCOPED_TRACE(QStringLiteral("%1 x %2 on %3")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(QPageSize::name(paper))
                       .toStdString());
      window_.resize(size);
      const QString pdf = Pdf();
      QRectF area;
      {
        const std::unique_ptr<QPdfWriter> printer = Page();
        printer->setPageSize(QPageSize(paper));
        printer->setPageMargins(QMarginsF(10, 20, 30, 40), QPageLayout::Millimeter);
        ASSERT_EQ(PrintWidget(window_, *printer), PrintOutcome::kPrinted);
        area = printer->pageLayout().paintRect(QPageLayout::Point);
      }
      ASSERT_TRUE(QFileInfo::exists(pdf));

      const QImage page = RenderFirstPage(pdf, 72);
      ASSERT_FALSE(page.isNull());
      EXPECT_EQ(page.width() > page.height(), size.width() > size.height())
          << "a wide window goes on a landscape page";
      const QRect ink = InkBounds(page);
      ASSERT_TRUE(ink.isValid());
      const double ratio = double(size.width()) / size.height();
      EXPECT_NEAR(double(ink.width()) / ink.height(), ratio, 0.02);
      // At 72 dots per inch one pixel is one point.
      EXPECT_NEAR(ink.left() - area.left(), area.right() - (ink.right() + 1), 1.5);
      EXPECT_NEAR(ink.top() - area.top(), area.bottom() - (ink.bottom() + 1), 1.5);
      // Whichever side limits the window, it reaches that side of the area.
      if (area.width() / area.height() <= ratio) {
        EXPECT_NEAR(ink.width(), area.width(), 2);
      } else {
        EXPECT_NEAR(ink.height(), area.height(), 2);
      }
    }
  }
}

TEST_F(PrintingTest, TheWindowPaintsItselfIntoThePrinterInsteadOfAPicture) {
  if (!HavePdftoppm()) {
    GTEST_SKIP() << "poppler-utils is not installed";
  }
  auto* label = new QLabel(QStringLiteral("Parachute Material:"), &window_);
  label->setGeometry(20, 20, 200, 30);
  QPalette white = label->palette();
  white.setColor(QPalette::WindowText, Qt::white);
  label->setPalette(white);
  const QString pdf = Pdf();
  ASSERT_EQ(PrintWidget(window_, *Page()), PrintOutcome::kPrinted);
  // A grab of the screen would be one picture of 300 x 200 pixels with no
  // text in it; here the label is text, drawn at the printer's resolution.
  EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("Parachute Material:")))
      << PdfText(pdf).toStdString();
  for (const QSize& picture : PdfPictureSizes(pdf)) {
    EXPECT_FALSE(picture.width() >= 300 || picture.height() >= 200)
        << picture.width() << " x " << picture.height();
  }
}

TEST_F(PrintingTest, APrinterThatCannotStartFails) {
  QPdfWriter page(folder_.filePath(QStringLiteral("missing/folder/page.pdf")));
  EXPECT_EQ(PrintWidget(window_, page), PrintOutcome::kFailed);
}

TEST_F(PrintingTest, PrintWindowTellsEachFailureAndNothingWhenPrinted) {
  struct Case {
    PrintResult result;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {PrintOutcome::kPrinted, {}},
      {PrintOutcome::kNoPrinter,
       {"The results could not be printed because no printer is available."}},
      {PrintOutcome::kFailed, {"The results could not be printed."}},
      // The queue's reason takes the full stop's place.
      {{PrintOutcome::kFailed, "Destination \"Office\" is not accepting jobs."},
       {"The results could not be printed: Destination \"Office\" is not accepting jobs."}},
      // Only a failure has a message, whatever came with the outcome.
      {{PrintOutcome::kNoPrinter, "No such file or directory"},
       {"The results could not be printed because no printer is available."}},
      {{PrintOutcome::kPrinted, "successful-ok"}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> messages;
    const QWidget* handed = nullptr;
    PrintWindow(
        window_,
        [&](QWidget& window) {
          handed = &window;
          return c.result;
        },
        [&messages](const std::string& m) { messages.push_back(m); });
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(handed, &window_);
  }
}

}  // namespace
