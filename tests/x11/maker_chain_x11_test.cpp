// The maker's chain as a first-time user walks it, with the keyboard alone:
// "the payload weighs 150 g, it deploys at 30 m and should take 8 s to come
// down; the roll is 152 cm wide; print the gore on A4, find the fabric to
// buy, save the design". Every key press is counted, from the program's
// start to the saved design, and what each window shows is checked on the
// way: where the windows stand, the pages printed through the private CUPS
// scheduler, the length to buy as the window gives it (copied from its
// label), and the saved file, all against what velgora-cli says for the
// same inputs.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "tests/ui/private_cups.h"
#include "tests/x11/x11_test_support.h"

namespace {

namespace fs = std::filesystem;

// The whole chain may take this many key presses.
constexpr int kMostKeys = 20;

const QRect kScreen(0, 0, 1280, 1024);

std::string Cli(const std::string& arguments) {
  const CommandResult result =
      RunCommand(Quoted(VELGORA_CLI) + " " + arguments + " --locale C", Milliseconds(60000));
  EXPECT_EQ(result.status, 0) << arguments;
  return result.output;
}

// The first line of text that begins with prefix, without it.
std::string After(const std::string& text, const std::string& prefix) {
  const std::size_t at = text.find(prefix);
  if (at == std::string::npos) {
    return {};
  }
  const std::size_t end = text.find('\n', at);
  return text.substr(at + prefix.size(), end == std::string::npos ? end : end - at - prefix.size());
}

int PdfPages(const fs::path& pdf) {
  const std::string info = RunCommand("pdfinfo " + Quoted(pdf.string())).output;
  const std::string pages = After(info, "Pages:");
  return pages.empty() ? -1 : std::atoi(pages.c_str());
}

qint64 Area(const QRect& r) {
  return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

class MakerChainX11Test : public X11SettingsTest {
 protected:
  ~MakerChainX11Test() override {
    std::error_code ignored;
    if (!printed_.empty()) {
      fs::remove(printed_, ignored);
    }
  }

  std::vector<std::string> Environment() override {
    std::vector<std::string> environment = X11SettingsTest::Environment();
    if (!settings_.empty()) {
      // A home of its own, whose documents folder the save dialog starts in.
      fs::create_directories(Documents());
      environment.push_back("HOME=" + (settings_ / "home").string());
    }
    return environment;
  }

  void SetUp() override {
    std::string error;
    if (!scheduler_.Start(error)) {
      if (PrintTestRequired()) {
        FAIL() << "the private CUPS scheduler could not start: " << error;
      }
      GTEST_SKIP() << "the private CUPS scheduler could not start: " << error;
    }
    X11SettingsTest::SetUp();
  }

  fs::path Documents() const { return settings_ / "home" / "Documents"; }

  void Press(const std::string& keys) {
    ++keys_;
    PressKeys(keys);
  }
  void Type(const std::string& text) {
    keys_ += static_cast<int>(text.size());
    TypeText(text);
  }

  // The window with the caption has the keyboard.
  WindowId Active(const std::string& caption) {
    const WindowId window = Expect(caption);
    EXPECT_TRUE(WaitFor([&] { return ActiveWindow() == window; }, Milliseconds(10000)))
        << caption << " does not have the keyboard";
    return window;
  }

  // Every window of the program lies wholly on the screen.
  void ExpectAllOnScreen(const std::string& when) {
    for (const WindowId window : program_->MappedWindows()) {
      const QRect client = GeometryOf(window);
      EXPECT_TRUE(kScreen.contains(client))
          << when << ": a window at " << client.x() << "," << client.y() << " " << client.width()
          << "x" << client.height() << " leaves the screen";
    }
  }

  PrivateCupsScheduler scheduler_;
  fs::path output_ = CupsPdfOutputFolder();
  fs::path printed_;
  int keys_ = 0;
};

TEST_F(MakerChainX11Test, FromPayloadToSavedDesignInAtMostTwentyKeys) {
  ASSERT_FALSE(settings_.empty()) << "no settings folder";
  const std::string sized = Cli("size --payload-mass 150 --descent-time 8 --drop-height 30");
  const std::string diameter = After(sized, "Diameter: ");
  ASSERT_FALSE(diameter.empty()) << sized;

  // Descent and Size at once, without a Generate first: it generates the
  // main window's fields, and the results stand beside, not under it.
  Press("ctrl+d");
  const WindowId results = Expect("Results");
  const WindowId descent = Active("Descent and Size");
  ASSERT_NE(descent, 0u);
  GrabScreen("chain-1-descent");
  ExpectAllOnScreen("Descent and Size opened");
  // Where both fit on the screen side by side or one above the other, the
  // results stand beside; the window with its plot is nearly as tall as
  // the screen, and then the results keep at least a part in view.
  const QRect d = GeometryOf(descent);
  const QRect r = GeometryOf(results);
  const bool roomForBoth =
      d.width() + r.width() <= kScreen.width() || d.height() + r.height() <= kScreen.height();
  EXPECT_LT(Area(d.intersected(r)), roomForBoth ? Area(r) / 2 : Area(r))
      << "Descent and Size covers the results";

  // 150 g from 30 m in 8 s: the payload, the drop height, then the target
  // list's second choice, whose number takes the keyboard.
  Type("150");
  Press("alt+r");
  Type("30");
  Press("alt+a");
  Press("Down");
  Type("8");
  GrabScreen("chain-2-sized");
  Press("alt+u");
  // The run hides the window and shows it again with the sized design.
  EXPECT_TRUE(
      WaitFor([&] { return ActiveWindow() == descent && !program_->Windows("Results").empty(); },
              Milliseconds(20000)));
  RunCommand("sleep 0.5");

  // On to the pattern, the roll's width, and Print: no box before the dialog.
  Press("alt+p");
  const WindowId pattern = Active("Cutting Pattern");
  ASSERT_NE(pattern, 0u);
  ExpectAllOnScreen("Cutting Pattern opened");
  EXPECT_LT(Area(GeometryOf(pattern).intersected(GeometryOf(main_))), Area(GeometryOf(main_)))
      << "Cutting Pattern covers the main window";
  Press("alt+w");
  Type("152");
  const PdfListing before = PdfFiles(output_);
  Press("alt+p");
  const WindowId dialog = Active("Print");
  ASSERT_NE(dialog, 0u);
  GrabScreen("chain-3-print-dialog");
  Press("Return");
  ASSERT_TRUE(WaitFor(
      [&] { return !(printed_ = NewPdf(output_, before, "Velgora Cutting Pattern")).empty(); },
      Milliseconds(120000), Milliseconds(200)))
      << "no PDF arrived in " << output_;
  ASSERT_TRUE(WaitFor([&] { return ActiveWindow() == pattern; }, Milliseconds(10000)));
  GrabScreen("chain-4-printed");

  // Saved from the pattern window, in the documents folder as suggested.
  Press("ctrl+s");
  const WindowId save = Active("Save Design As");
  ASSERT_NE(save, 0u);
  GrabScreen("chain-5-save");
  Press("Return");
  const fs::path saved = Documents() / "design.velgora";
  ASSERT_TRUE(WaitFor([&] { return fs::exists(saved); }, Milliseconds(10000)))
      << "the design was not saved in the documents folder";
  EXPECT_NE(Expect("design.velgora - Velgora"), 0u);
  EXPECT_LE(keys_, kMostKeys) << "key presses from the start to the saved design";
  std::cout << "The chain took " << keys_ << " key presses.\n";

  // The file holds what the windows were given and what the sizing made.
  QFile file(QString::fromStdString(saved.string()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonObject design = QJsonDocument::fromJson(file.readAll()).object();
  const QJsonObject flight = design.value("flight").toObject();
  EXPECT_EQ(flight.value("payload_mass").toDouble(), 150);
  EXPECT_EQ(flight.value("drop_height").toDouble(), 30);
  EXPECT_EQ(flight.value("size_for").toString(), "time");
  EXPECT_EQ(flight.value("descent_time").toDouble(), 8);
  EXPECT_EQ(design.value("fabric").toObject().value("roll_width").toDouble(), 152);
  EXPECT_EQ(
      QString::number(design.value("design").toObject().value("diameter").toDouble(), 'f', 2) +
          " cm",
      QString::fromStdString(diameter))
      << "the main window's diameter is not the sized one";

  // The pages printed are the pattern's pages on A4.
  const std::string cliPattern =
      Cli("pattern --design " + Quoted(saved.string()) + " --paper a4 --output " +
          Quoted((settings_ / "cli.pdf").string()));
  const QRegularExpressionMatch pages =
      QRegularExpression(": (\\d+) pages").match(QString::fromStdString(cliPattern));
  ASSERT_TRUE(pages.hasMatch()) << cliPattern;
  // cups-pdf writes the file before it is complete: read it once whole.
  int printedPages = -1;
  WaitFor(
      [&] {
        printedPages = PdfPages(printed_);
        return printedPages > 0;
      },
      Milliseconds(60000), Milliseconds(500));
  EXPECT_EQ(printedPages, pages.captured(1).toInt());

  // The length to buy as the window shows it: its label copied as a user
  // copies it (outside the count), against the command line's sentence.
  ASSERT_TRUE(Activate(pattern));
  // From the roll width past the grain and the gap to the sentence.
  PressKeys("alt+w");
  PressKeys("Tab");
  PressKeys("Tab");
  PressKeys("Tab");
  PressKeys("ctrl+a");
  GrabScreen("chain-6-length-to-buy");
  PressKeys("ctrl+c");
  static int argc = 3;
  static char name[] = "x11_tests";
  static char platform[] = "-platform";
  static char xcb[] = "xcb";
  static char* argv[] = {name, platform, xcb, nullptr};
  QGuiApplication reader(argc, argv);
  const std::string layout = Cli("layout --design " + Quoted(saved.string()));
  QString copied;
  WaitFor(
      [&] {
        copied = QGuiApplication::clipboard()->text();
        return !copied.isEmpty();
      },
      Milliseconds(5000));
  EXPECT_EQ(copied.toStdString() + "\n", layout) << "the window's length to buy";
  EXPECT_NE(layout.find("of 152.0 cm fabric"), std::string::npos) << layout;
}

}  // namespace
