// One round as a user makes it: Generate, the results window, Print through a
// CUPS scheduler of the test's own (tests/ui/private_cups.sh, a cups-pdf
// queue as its default printer), then About. The scheduler needs root; where
// it cannot start the test skips, unless CI or VELGORA_REQUIRE_PRINT_TEST is
// set.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "tests/ui/private_cups.h"
#include "tests/x11/x11_test_support.h"

namespace {

namespace fs = std::filesystem;

// Pixels darker than light grey on the first page.
int InkOnFirstPage(const fs::path& pdf) {
  const fs::path png = pdf.string() + "-page";
  if (RunCommand("pdftoppm -r 36 -f 1 -l 1 -png -singlefile " + Quoted(pdf.string()) + " " +
                 Quoted(png.string()))
          .status != 0) {
    return -1;
  }
  const QImage page(QString::fromStdString(png.string() + ".png"));
  std::error_code ignored;
  fs::remove(png.string() + ".png", ignored);
  int ink = 0;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      ink += qGray(page.pixel(x, y)) < 200 ? 1 : 0;
    }
  }
  return page.isNull() ? -1 : ink;
}

class RoundTripX11Test : public X11Test {
 protected:
  ~RoundTripX11Test() override {
    std::error_code ignored;
    if (!printed_.empty()) {
      fs::remove(printed_, ignored);
    }
  }

  void SetUp() override {
    std::string error;
    if (!scheduler_.Start(error)) {
      if (PrintTestRequired()) {
        FAIL() << "the private CUPS scheduler could not start: " << error;
      }
      GTEST_SKIP() << "the private CUPS scheduler could not start: " << error;
    }
    X11Test::SetUp();
  }

  PrivateCupsScheduler scheduler_;
  fs::path output_ = CupsPdfOutputFolder();
  fs::path printed_;
};

TEST_F(RoundTripX11Test, GenerateResultsPrintAbout) {
  PressKeys("alt+g");
  const WindowId results = Expect("Results");
  ASSERT_NE(results, 0u);
  ASSERT_TRUE(Activate(results));
  GrabScreen("round-results");
  const PdfListing before = PdfFiles(output_);

  PressKeys("alt+p");

  ASSERT_TRUE(WaitFor([&] { return !(printed_ = NewPdf(output_, before, "Results")).empty(); },
                      Milliseconds(120000), Milliseconds(200)))
      << "no PDF arrived in " << output_;
  // cups-pdf writes the file before it is complete; wait until it has settled.
  std::uintmax_t last = 0;
  WaitFor(
      [&] {
        std::error_code error;
        const std::uintmax_t size = fs::file_size(printed_, error);
        const bool settled = size > 0 && size == last;
        last = size;
        return settled;
      },
      Milliseconds(60000), Milliseconds(500));
  EXPECT_GT(InkOnFirstPage(printed_), 0) << printed_ << " is blank or cannot be read";
  EXPECT_EQ(program_->Windows("Velgora").size(), 1u) << "a message was shown";
  EXPECT_EQ(program_->Windows("Results").size(), 1u);

  ASSERT_TRUE(Activate(main_));
  PressKeys("alt+a");
  const WindowId about = Expect("About Velgora");
  ASSERT_TRUE(Activate(about));
  GrabScreen("round-about");
  PressKeys("Escape");
  EXPECT_TRUE(program_->WaitForNoWindow("About Velgora"));
  EXPECT_TRUE(program_->Running());
}

}  // namespace
