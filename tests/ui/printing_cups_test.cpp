/*
 * Checks how the choices made in a print dialog turn into the list of named options for a CUPS
 * job, without a scheduler or a printer. Each row of a table gives the choices and only the
 * options that differ from the usual set. The test lays those differences over a copy of that set,
 * reduces the produced list to one value per name, and compares the two maps whole. An unexpected
 * extra option therefore fails a row just as a missing or wrong one does.
 */
#include "ui/printing_cups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

namespace {

using Options = std::map<std::string, std::string>;

// What the queue is handed: of two options with one name (CUPS compares
// names without regard to case), the later one.
Options Handed(const CupsOptions& options) {
  Options handed;
  for (const auto& [name, value] : options) {
    std::string key = name.toStdString();
    // Going through unsigned char matters: std::tolower is undefined for a negative char, which a
    // non-ASCII byte can be.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Assignment overwrites, so list order decides: fit-to-page=true followed by Fit-To-Page=false
    // leaves only false. An emplace would keep the first value instead.
    handed[key] = value.toStdString();
  }
  return handed;
}

// One copy, one side, first page first, on A4, never scaled.
const Options kUsual = {{"copies", "1"},
                        {"multiple-document-handling", "separate-documents-uncollated-copies"},
                        {"collate", "false"},
                        {"sides", "one-sided"},
                        {"outputorder", "normal"},
                        {"media", "A4"},
                        {"print-scaling", "none"},
                        {"fit-to-page", "false"}};

TEST(CupsJobOptionsTest, EachChoiceOfTheDialogBecomesItsOption) {
  struct Case {
    const char* name;
    CupsJobChoices choices;
    // Names must be in lower case, as Handed() folds them: PDFVer is expected as pdfver. A row can
    // replace or add an option but cannot express that a usual one is absent.
    Options changed;  // from kUsual
  };
  const QString a4 = QStringLiteral("A4");
  // printerOptions is a flat list of alternating names and values. A null value still counts as a
  // value and is expected as an empty string (job-billing), whereas a last name with nothing after
  // it (number-up) must not appear at all.
  const Case cases[] = {
      {"the results window's page", {.media = a4}, {}},
      {"two collated copies, last page first",
       {.media = a4, .copies = 2, .collate = true, .pageOrder = QPrinter::LastPageFirst},
       {{"copies", "2"},
        {"multiple-document-handling", "separate-documents-collated-copies"},
        {"collate", "true"},
        {"outputorder", "reverse"}}},
      {"three uncollated copies on Letter",
       {.media = QStringLiteral("Letter"), .copies = 3},
       {{"copies", "3"}, {"media", "Letter"}}},
      {"both sides, turned at the long edge",
       {.media = a4, .duplex = QPrinter::DuplexLongSide},
       {{"sides", "two-sided-long-edge"}}},
      {"both sides, turned at the short edge",
       {.media = a4, .duplex = QPrinter::DuplexShortSide},
       {{"sides", "two-sided-short-edge"}}},
      {"the long edge stays the long edge on a landscape page",
       {.media = a4, .duplex = QPrinter::DuplexLongSide, .orientation = QPageLayout::Landscape},
       {{"sides", "two-sided-long-edge"}}},
      {"both sides as the page is read, portrait",
       {.media = a4, .duplex = QPrinter::DuplexAuto},
       {{"sides", "two-sided-long-edge"}}},
      {"both sides as the page is read, landscape",
       {.media = a4, .duplex = QPrinter::DuplexAuto, .orientation = QPageLayout::Landscape},
       {{"sides", "two-sided-short-edge"}}},
      {"the printer's own options and the job's, as the dialog set them",
       {.media = a4,
        .printerOptions = {QStringLiteral("PDFVer"), QStringLiteral("1.5"),
                           QStringLiteral("page-set"), QStringLiteral("odd"),
                           QStringLiteral("job-billing"), QString()}},
       {{"pdfver", "1.5"}, {"page-set", "odd"}, {"job-billing", ""}}},
      {"a page range that the document already holds is not applied again",
       {.media = a4, .printerOptions = {QStringLiteral("page-ranges"), QStringLiteral("2-3")}},
       {}},
      {"no option of the dialog scales the pages or changes their paper",
       {.media = a4,
        .printerOptions = {QStringLiteral("fit-to-page"), QStringLiteral("true"),
                           QStringLiteral("print-scaling"), QStringLiteral("fill"),
                           QStringLiteral("media"), QStringLiteral("Letter")}},
       {}},
      {"a name without its value is left out",
       {.media = a4, .printerOptions = {QStringLiteral("number-up")}},
       {}},
  };
  for (const Case& c : cases) {
    // A fresh copy for each row keeps one row's changes out of the next.
    Options expected = kUsual;
    for (const auto& [name, value] : c.changed) {
      expected[name] = value;
    }
    EXPECT_EQ(Handed(CupsJobOptions(c.choices)), expected) << c.name;
  }
}

}  // namespace
