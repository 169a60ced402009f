// Prints the results window and the cutting pattern for real: through a CUPS scheduler of the
// test's own (tests/ui/private_cups.sh) to a cups-pdf queue, its default printer. Where that
// scheduler cannot start (it needs root and the packages cups, cups-client, printer-driver-cups-pdf
// and poppler-utils) the test skips, unless CI or VELGORA_REQUIRE_PRINT_TEST is set: there it must
// run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QPageSize>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QTransform>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "design/inputs.h"
#include "pattern/pattern.h"
#include "tests/support/design_inputs.h"
#include "tests/ui/pdf_pages.h"
#include "tests/ui/private_cups.h"
#include "tests/ui/qt_application.h"
#include "tests/ui/ui_test_support.h"
#include "ui/frm_pattern.h"
#include "ui/frm_results.h"
#include "ui/printing.h"

namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// The smallest rectangle of the pixels that are not white: the window's
// background is light grey, the paper white.
QRect WindowBounds(const QImage& page) {
  const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
  QRect bounds;
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* row = grey.constScanLine(y);
    int first = -1;
    int last = -1;
    for (int x = 0; x < grey.width(); ++x) {
      if (row[x] < 250) {
        first = first < 0 ? x : first;
        last = x;
      }
    }
    if (first >= 0) {
      bounds |= QRect(first, y, last - first + 1, 1);
    }
  }
  return bounds;
}

// Of the dark pixels of a, the share that are dark in b as well.
double SharedDarkness(const QImage& a, const QImage& b) {
  const QImage greyA = a.convertToFormat(QImage::Format_Grayscale8);
  const QImage greyB = b.convertToFormat(QImage::Format_Grayscale8);
  long dark = 0;
  long shared = 0;
  for (int y = 0; y < greyA.height(); ++y) {
    for (int x = 0; x < greyA.width(); ++x) {
      if (greyA.constScanLine(y)[x] < 128) {
        ++dark;
        shared += greyB.constScanLine(y)[x] < 192 ? 1 : 0;
      }
    }
  }
  return dark > 0 ? double(shared) / dark : 0;
}

// The window's part of the page at the window's size and upright, turned
// whichever way matches look better.
QImage Upright(const QImage& page, const QRect& drawn, const QImage& look) {
  const QImage window = page.copy(drawn);
  if (drawn.width() >= drawn.height()) {
    return window.scaled(look.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  QImage best;
  for (const int degrees : {90, -90}) {
    const QImage turned = window.transformed(QTransform().rotate(degrees))
                              .scaled(look.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (best.isNull() || SharedDarkness(look, turned) > SharedDarkness(look, best)) {
      best = turned;
    }
  }
  return best;
}

// look stretched over the page's window the way the window used to be
// printed, softened or blocky.
QImage Stretched(const QImage& look, const QSize& pageSize, const QRect& drawn, bool smooth) {
  QImage page(pageSize, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
  const bool turned = drawn.height() > drawn.width();
  const double longSide = std::max(drawn.width(), drawn.height());
  const double shortSide = std::min(drawn.width(), drawn.height());
  painter.translate(QRectF(drawn).center());
  painter.rotate(turned ? -90 : 0);
  painter.drawImage(QRectF(-longSide / 2, -shortSide / 2, longSide, shortSide), look);
  return page;
}

// Of the dark pixels in a page's window, the share that meets a light pixel
// right beside it (a steep edge) away from the boundaries of the window's
// own pixels, which lie every `pitch` page pixels from the window's corner.
// A screen image stretched over the page has no such edge: softened, its
// edges are not steep; blocky, they lie on those boundaries. Text and lines
// drawn at the page's resolution have them everywhere.
double FineEdgeShare(const QImage& page, const QRect& drawn, double pitch) {
  const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
  const auto offGrid = [pitch](double boundary) {
    const double phase = boundary / pitch - std::floor(boundary / pitch);
    return phase > 0.2 && phase < 0.8;
  };
  long dark = 0;
  long fine = 0;
  for (int y = drawn.top() + 1; y < drawn.bottom(); ++y) {
    const uchar* above = grey.constScanLine(y - 1);
    const uchar* row = grey.constScanLine(y);
    const uchar* below = grey.constScanLine(y + 1);
    for (int x = drawn.left() + 1; x < drawn.right(); ++x) {
      if (row[x] >= 96) {
        continue;
      }
      ++dark;
      const double u = x - drawn.left();
      const double v = y - drawn.top();
      const bool steepFine = (row[x - 1] > 208 && offGrid(u)) ||
                             (row[x + 1] > 208 && offGrid(u + 1)) ||
                             (above[x] > 208 && offGrid(v)) || (below[x] > 208 && offGrid(v + 1));
      fine += steepFine ? 1 : 0;
    }
  }
  return dark > 0 ? double(fine) / dark : 0;
}

class PrintCupsTest : public testing::Test {
 protected:
  ~PrintCupsTest() override {
    std::error_code ignored;
    if (!printed_.empty()) {
      fs::remove(printed_, ignored);
    }
    if (createdOutput_) {
      fs::remove(output_, ignored);  // only when empty
    }
  }

  // Starts the private scheduler; false, with the test failed or skipped,
  // when it cannot run.
  bool StartScheduler() {
    std::string error;
    const bool pdftoppm = HavePdftoppm();
    if (pdftoppm && scheduler_.Start(error)) {
      const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
      EXPECT_EQ(printer.printerName(), PrivateCupsScheduler::kQueue)
          << "the default printer must be the private queue";
      return printer.printerName() == PrivateCupsScheduler::kQueue;
    }
    const std::string reason = pdftoppm ? "the private CUPS scheduler could not start: " + error
                                        : "pdftoppm (poppler-utils) is not installed";
    if (PrintTestRequired()) {
      ADD_FAILURE() << reason;
    } else {
      skipReason_ = reason;
    }
    return false;
  }

  // The results window of the default design, shown and drawn.
  FrmResults& Results() {
    GenerateDesign(record_);
    results_.show();
    results_.Redraw();
    return results_;
  }

  // The first page that cups-pdf writes for the document's job, once it has
  // settled; empty when none arrives.
  QImage PrintedPage(const PdfListing& before, int dotsPerInch,
                     const std::string& document = kPrintDocumentName) {
    // The job goes through the scheduler's filters on its own time.
    QElapsedTimer waited;
    waited.start();
    while ((printed_ = NewPdf(output_, before, document)).empty() && waited.elapsed() < 120000) {
      QTest::qWait(200);
    }
    if (printed_.empty()) {
      ADD_FAILURE() << "no PDF arrived in " << output_;
      return QImage();
    }
    // cups-pdf writes the file before it is complete: wait until the job
    // has left the queue, and the file's size has settled and it can be read.
    // A file of a job still running would also turn up in the next test.
    std::string busy;
    EXPECT_TRUE(scheduler_.WaitUntilIdle(busy)) << busy;
    std::error_code sizeError;
    QImage page;
    while (page.isNull() && waited.elapsed() < 120000) {
      for (std::uintmax_t last = 0, size = 1; size != last && waited.elapsed() < 120000;) {
        last = size;
        QTest::qWait(500);
        size = fs::file_size(printed_, sizeError);
      }
      page = RenderFirstPage(QString::fromStdString(printed_.string()), dotsPerInch);
    }
    return page;
  }

  QtApplication app_;
  PrivateCupsScheduler scheduler_;
  fs::path output_ = CupsPdfOutputFolder();
  bool createdOutput_ = !fs::exists(output_);
  fs::path printed_;
  std::string skipReason_;
  DesignRecord record_;
  std::vector<std::string> messages_;
  FrmResults results_{
      record_, [] { return std::string(AlgorithmCaption(ProfileAlgorithm::kTangentPoints)); },
      NumberLocale{}, [this](const std::string& m) { messages_.push_back(m); }};
};

TEST_F(PrintCupsTest, PrintSendsASharpPageOfTheWindowToTheDefaultPrinter) {
  if (!StartScheduler()) {
    GTEST_SKIP() << skipReason_;
  }
  FrmResults& results = Results();
  const QSize window = results.size();
  const QImage look = results.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const PdfListing before = PdfFiles(output_);
  QTest::mouseClick(Child<QPushButton>(results, "cmdPrint"), Qt::LeftButton);
  EXPECT_TRUE(messages_.empty());

  constexpr int kDotsPerInch = 300;
  const QImage page = PrintedPage(before, kDotsPerInch);
  ASSERT_FALSE(page.isNull()) << printed_ << " could not be rendered";
  const QRect drawn = WindowBounds(page);
  ASSERT_TRUE(drawn.isValid()) << "the page is blank";

  // The paper may come back turned: a wide window goes across it.
  const double longSide = std::max(drawn.width(), drawn.height());
  const double shortSide = std::min(drawn.width(), drawn.height());
  EXPECT_NEAR(longSide / shortSide, double(window.width()) / window.height(), 0.01);
  // As large as the printable area allows, centred on the paper (the
  // queue's margins are the same on opposite sides).
  const QPrinter device(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
  QPageLayout layout = device.pageLayout();
  layout.setOrientation(QPageLayout::Landscape);
  const QRectF area = layout.paintRect(QPageLayout::Point);
  const double perPoint = kDotsPerInch / 72.0;
  const double scale = std::min(area.width() * perPoint / window.width(),
                                area.height() * perPoint / window.height());
  EXPECT_NEAR(longSide, window.width() * scale, 3);
  EXPECT_NEAR(shortSide, window.height() * scale, 3);
  EXPECT_NEAR(drawn.center().x(), page.width() / 2.0, 3);
  EXPECT_NEAR(drawn.center().y(), page.height() / 2.0, 3);

  // What the window shows, the page shows, and nothing that it does not.
  const QImage printed = Upright(page, drawn, look);
  FrmResults empty(
      record_, [] { return std::string(AlgorithmCaption(ProfileAlgorithm::kTangentPoints)); },
      NumberLocale{}, [](const std::string&) {});
  empty.resize(window);
  const QImage emptyLook = empty.grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Dark in the window is dark on the page; the page's lines come out a
  // little heavier, so the other way round somewhat less.
  EXPECT_GT(SharedDarkness(look, printed), 0.9);
  EXPECT_GT(SharedDarkness(printed, look), 0.7);
  // The window before anything was drawn or written in it, for contrast.
  EXPECT_LT(SharedDarkness(look, emptyLook), 0.5);
  EXPECT_LT(SharedDarkness(printed, emptyLook), 0.5);

  // Detail finer than the window's pixels: the window stretched over the
  // page as it used to be printed has next to none.
  const double pitch = longSide / window.width();
  const double fine = FineEdgeShare(page, drawn, pitch);
  const double smooth = FineEdgeShare(Stretched(look, page.size(), drawn, true), drawn, pitch);
  const double blocky = FineEdgeShare(Stretched(look, page.size(), drawn, false), drawn, pitch);
  EXPECT_GT(fine, 0.05);
  EXPECT_GT(fine, 4 * std::max(smooth, blocky)) << "stretched: " << smooth << ", " << blocky;
}

TEST_F(PrintCupsTest, AQueueThatRefusesJobsShowsTheMessageAndChangesNothing) {
  if (!StartScheduler()) {
    GTEST_SKIP() << skipReason_;
  }
  std::string error;
  ASSERT_TRUE(scheduler_.RejectJobs(error)) << error;
  FrmResults& results = Results();
  const QString points = Child<QPlainTextEdit>(results, "txtPoints")->toPlainText();
  QTest::mouseClick(Child<QPushButton>(results, "cmdPrint"), Qt::LeftButton);
  // The queue's reason names it: the window's own words do not.
  EXPECT_THAT(messages_, ElementsAre(AllOf(StartsWith("The results could not be printed: "),
                                           HasSubstr(PrivateCupsScheduler::kQueue))));
  EXPECT_TRUE(results.isVisible());
  EXPECT_EQ(Child<QPlainTextEdit>(results, "txtPoints")->toPlainText(), points);
}

// Three pages, page n with a black bar n times 30 mm long: the PDF that
// cups-pdf writes keeps no text to read back.
bool PaintNumberedPages(QPagedPaintDevice& device) {
  QPainter painter;
  if (!painter.begin(&device)) {
    return false;
  }
  const double dotsPerMm = device.logicalDpiX() / 25.4;
  for (int page = 1; page <= 3; ++page) {
    if (page > 1 && !device.newPage()) {
      return false;
    }
    painter.fillRect(QRectF(10 * dotsPerMm, 10 * dotsPerMm, 30 * page * dotsPerMm, 20 * dotsPerMm),
                     Qt::black);
  }
  return painter.end();
}

// The number of each page of a PDF that PaintNumberedPages drew, from its
// bar's length; 0 for a page without one.
std::vector<int> PageNumbers(const fs::path& pdf) {
  std::vector<int> numbers;
  const QString path = QString::fromStdString(pdf.string());
  const std::size_t pages = PdfPageSizes(path).size();
  for (std::size_t page = 1; page <= pages; ++page) {
    constexpr int kDotsPerInch = 72;
    const QRect bar = InkBounds(RenderPage(path, static_cast<int>(page), kDotsPerInch));
    const double barsPerPixel = 25.4 / kDotsPerInch / 30;
    numbers.push_back(bar.isValid() ? static_cast<int>(std::lround(bar.width() * barsPerPixel))
                                    : 0);
  }
  return numbers;
}

TEST_F(PrintCupsTest, ThePrintDialogsChoicesReachTheQueue) {
  if (!StartScheduler()) {
    GTEST_SKIP() << skipReason_;
  }
  QPrinter printer(QPrinter::HighResolution);
  {
    QPrintDialog dialog(&printer);
    Child<QSpinBox>(dialog, "copies")->setValue(2);
    Child<QCheckBox>(dialog, "collate")->setChecked(true);
    Child<QCheckBox>(dialog, "reverse")->setChecked(true);
    auto* pageSet = Child<QComboBox>(dialog, "pageSetCombo");
    pageSet->setCurrentIndex(pageSet->findText(QStringLiteral("Odd Pages")));
    ASSERT_GE(pageSet->currentIndex(), 0);
    // The driver's own option, in the printer's properties: the PDF's version.
    bool versionChosen = false;
    QTimer::singleShot(0, [&versionChosen] {
      auto* properties = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (properties == nullptr) {
        return;
      }
      for (QComboBox* choices : properties->findChildren<QComboBox*>()) {
        const int version = choices->findText(QStringLiteral("1.5"));
        if (version >= 0 && choices->findText(QStringLiteral("1.2")) >= 0) {
          choices->setCurrentIndex(version);
          versionChosen = true;
        }
      }
      properties->accept();
    });
    QTest::mouseClick(Child<QPushButton>(dialog, "properties"), Qt::LeftButton);
    ASSERT_TRUE(versionChosen) << "the printer's properties have no PDF version";
    dialog.accept();
  }
  ASSERT_EQ(printer.printerName(), PrivateCupsScheduler::kQueue);
  const PdfListing before = PdfFiles(output_);

  const PrintResult result =
      PrintPages(printer, QStringLiteral("Velgora Choices"), PaintNumberedPages);
  EXPECT_EQ(result.outcome, PrintOutcome::kPrinted) << result.reason;

  ASSERT_FALSE(PrintedPage(before, 36, "Velgora Choices").isNull());
  // The odd pages, last first, in two collated copies.
  EXPECT_EQ(PageNumbers(printed_), (std::vector<int>{3, 1, 3, 1}));
  EXPECT_TRUE(PopplerOutput(QStringLiteral("pdfinfo"), {QString::fromStdString(printed_.string())})
                  .contains(QRegularExpression(QStringLiteral("PDF version: +1\\.5\\n"))));
}

// The pattern window of a design, opened from its results window, printing
// through the standard dialog's answer: the default printer.
class PatternPrintCupsTest : public PrintCupsTest {
 protected:
  FrmPattern& Pattern(const DesignRecord& record) {
    PatternDialogs answers{[this](QWidget*, QPrinter& printer, int) {
                             ++dialogs_;
                             if (dialogPaper_) {
                               printer.setPageSize(QPageSize(*dialogPaper_));
                             }
                             return PrintAnswer::kPrint;
                           },
                           [](QWidget*, const QString&) { return QString(); }};
    results_ = std::make_unique<FrmResults>(
        record, [] { return std::string(AlgorithmCaption(ProfileAlgorithm::kTangentPoints)); },
        NumberLocale{}, [this](const std::string& m) { messages_.push_back(m); },
        PrintOnDefaultPrinter, answers);
    results_->show();
    results_->Redraw();
    QTest::mouseClick(Child<QPushButton>(*results_, "cmdPattern"), Qt::LeftButton);
    EXPECT_NE(results_->Pattern(), nullptr);
    FrmPattern& pattern = *results_->Pattern();
    auto* paper = Child<QComboBox>(pattern, "cboPaper");
    paper->setCurrentIndex(0);
    emit paper->activated(0);
    EXPECT_EQ(pattern.Paper(), PaperKind::A4);
    return pattern;
  }

  int dialogs_ = 0;
  // The paper chosen in the print dialog; none: as the queue has it.
  std::optional<QPageSize::PageSizeId> dialogPaper_;
  std::unique_ptr<FrmResults> results_;
};

// A design of the given canopy.
DesignInputs Canopy(double diameter, double height, int16_t panels) {
  DesignInputs inputs;
  inputs.diameter = diameter;
  inputs.height = height;
  inputs.overhang = 0;
  inputs.panels = panels;
  return inputs;
}

TEST_F(PatternPrintCupsTest, ThePatternPrintsAtActualSizeOnThePaperItIsPrintedOn) {
  if (!StartScheduler()) {
    GTEST_SKIP() << skipReason_;
  }
  struct Case {
    const char* name;
    DesignInputs inputs;
    // The paper chosen in the print dialog; none: as the queue has it (A4).
    std::optional<QPageSize::PageSizeId> dialogPaper;
    PaperKind printed;              // the paper the pages come out on
    QSizeF points;                  // its size in points, the short side first
    std::optional<bool> landscape;  // the tiling's in the window, where the case needs it
  };
  const Case cases[] = {
      // One gore on three sheets.
      {"a narrow, tall canopy on A4", Canopy(30, 60, 12), std::nullopt, PaperKind::A4,
       QSizeF(595.276, 841.890), false},
      // Two sheets across; the queue may turn them onto its paper.
      {"a short, wide gore on A4", Canopy(30, 10, 4), std::nullopt, PaperKind::A4,
       QSizeF(595.276, 841.890), true},
      // The window's tiling is A4's; the pages are tiled again for Letter,
      // not scaled.
      {"the default design on the dialog's Letter", DesignInputs{}, QPageSize::Letter,
       PaperKind::Letter, QSizeF(612, 792), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages_.clear();
    dialogs_ = 0;
    dialogPaper_ = c.dialogPaper;
    DesignRecord record;
    GenerateDesign(record, c.inputs);
    FrmPattern& pattern = Pattern(record);
    if (c.landscape) {
      ASSERT_EQ(pattern.Tiling().landscape, *c.landscape);
    }
    const std::optional<PatternTiling> sheets =
        TilePattern(pattern.Pattern(), c.printed, [](const std::string&) {});
    ASSERT_TRUE(sheets);
    const PdfListing before = PdfFiles(output_);

    QTest::mouseClick(Child<QPushButton>(pattern, "cmdPrint"), Qt::LeftButton);
    EXPECT_EQ(dialogs_, 1);
    EXPECT_TRUE(messages_.empty()) << "no box before the dialog or after the job";
    const int sent = static_cast<int>(sheets->tiles.size());
    EXPECT_TRUE(
        pattern.Status().startsWith(QStringLiteral("%1 page%2 sent to %3.")
                                        .arg(sent)
                                        .arg(sent == 1 ? "" : "s")
                                        .arg(QString::fromLatin1(PrivateCupsScheduler::kQueue))))
        << pattern.Status().toStdString();

    // 254 dots an inch: ten pixels a millimetre.
    const QImage page = PrintedPage(before, 254, kPatternDocumentName);
    ASSERT_FALSE(page.isNull()) << printed_ << " could not be rendered";
    const std::vector<QSizeF> sizes = PdfPageSizes(QString::fromStdString(printed_.string()));
    EXPECT_EQ(sizes.size(), sheets->tiles.size());
    for (const QSizeF& size : sizes) {
      EXPECT_NEAR(std::min(size.width(), size.height()), c.points.width(), 1);
      EXPECT_NEAR(std::max(size.width(), size.height()), c.points.height(), 1);
    }
    const QSizeF square = MeasureSquare(page, 10, 100);
    EXPECT_NEAR(square.width(), 100, 0.1);
    EXPECT_NEAR(square.height(), 100, 0.1);
    std::error_code ignored;
    fs::remove(printed_, ignored);
    printed_.clear();
  }
}

TEST_F(PatternPrintCupsTest, AQueueThatRefusesThePatternShowsTheMessage) {
  if (!StartScheduler()) {
    GTEST_SKIP() << skipReason_;
  }
  std::string error;
  ASSERT_TRUE(scheduler_.RejectJobs(error)) << error;
  DesignRecord record;
  GenerateDesign(record);
  FrmPattern& pattern = Pattern(record);
  const PdfListing before = PdfFiles(output_);
  QTest::mouseClick(Child<QPushButton>(pattern, "cmdPrint"), Qt::LeftButton);
  EXPECT_THAT(messages_, ElementsAre(AllOf(StartsWith("The pattern could not be printed: "),
                                           HasSubstr(PrivateCupsScheduler::kQueue))));
  EXPECT_TRUE(pattern.isVisible());
  EXPECT_TRUE(NewPdf(output_, before, kPatternDocumentName).empty());
}

}  // namespace
