// Prints the results window for real: through a CUPS scheduler of the test's
// own (tests/ui/private_cups.sh) to a cups-pdf queue, its default printer.
// Where that scheduler cannot start (it needs root and the packages cups,
// cups-client, printer-driver-cups-pdf and poppler-utils) the test skips,
// unless CI or VELGORA_REQUIRE_PRINT_TEST is set: there it must run.
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QString>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "design/inputs.h"
#include "tests/support/design_inputs.h"
#include "tests/ui/pdf_pages.h"
#include "tests/ui/private_cups.h"
#include "tests/ui/qt_application.h"
#include "tests/ui/ui_test_support.h"
#include "ui/frm_results.h"

namespace {

namespace fs = std::filesystem;

bool PrintTestRequired() {
  for (const char* name : {"CI", "VELGORA_REQUIRE_PRINT_TEST"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      return true;
    }
  }
  return false;
}

using Listing = std::map<fs::path, fs::file_time_type>;

Listing PdfFiles(const fs::path& folder) {
  Listing files;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() == ".pdf") {
      files[it->path()] = it->last_write_time(error);
    }
  }
  return files;
}

// A PDF that was not in before, or has been written since.
fs::path NewPdf(const fs::path& folder, const Listing& before) {
  for (const auto& [path, time] : PdfFiles(folder)) {
    const auto old = before.find(path);
    if (old == before.end() || old->second != time) {
      return path;
    }
  }
  return {};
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

  QtApplication app_;
  PrivateCupsScheduler scheduler_;
  fs::path output_ = CupsPdfOutputFolder();
  bool createdOutput_ = !fs::exists(output_);
  fs::path printed_;
};

TEST_F(PrintCupsTest, PrintSendsTheWindowToTheDefaultPrinter) {
  std::string error;
  const bool pdftoppm = HavePdftoppm();
  if (!pdftoppm || !scheduler_.Start(error)) {
    const std::string reason = pdftoppm ? "the private CUPS scheduler could not start: " + error
                                        : "pdftoppm (poppler-utils) is not installed";
    if (PrintTestRequired()) {
      FAIL() << reason;
    }
    GTEST_SKIP() << reason;
  }
  const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
  ASSERT_FALSE(printer.isNull());
  ASSERT_EQ(printer.printerName(), PrivateCupsScheduler::kQueue)
      << "the default printer must be the private queue";

  DesignRecord record;
  GenerateDesign(record);
  std::vector<std::string> messages;
  FrmResults results(
      record, [] { return std::string(AlgorithmCaption(ProfileAlgorithm::kTangentPoints)); },
      NumberLocale{}, [&messages](const std::string& m) { messages.push_back(m); });
  results.show();
  results.Redraw();
  const Listing before = PdfFiles(output_);

  QTest::mouseClick(Child<QPushButton>(results, "cmdPrint"), Qt::LeftButton);
  EXPECT_TRUE(messages.empty());

  // The job goes through the scheduler's filters on its own time.
  QElapsedTimer waited;
  waited.start();
  while ((printed_ = NewPdf(output_, before)).empty() && waited.elapsed() < 120000) {
    QTest::qWait(200);
  }
  ASSERT_FALSE(printed_.empty()) << "no PDF arrived in " << output_;
  // cups-pdf writes the file before it is complete; wait until it has settled.
  std::error_code sizeError;
  for (std::uintmax_t last = 0, size = 1; size != last && waited.elapsed() < 120000;) {
    last = size;
    QTest::qWait(500);
    size = fs::file_size(printed_, sizeError);
  }

  const QImage page = RenderFirstPage(QString::fromStdString(printed_.string()));
  ASSERT_FALSE(page.isNull()) << printed_ << " could not be rendered";
  const QRect ink = InkBounds(page);
  ASSERT_TRUE(ink.isValid()) << "the page is blank";
  // The window fills most of the page in one direction or the other (a wide
  // window prints across a page turned to landscape).
  EXPECT_GT(std::max(double(ink.width()) / page.width(), double(ink.height()) / page.height()),
            0.6);
}

}  // namespace
