#include "pattern_files/pattern_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <set>
#include <string>

#include "design/design_record.h"
#include "pattern_files/pattern_style.h"
#include "pattern_files/pattern_texts.h"
#include "tests/pattern/outline_checks.h"
#include "tests/pattern_files/file_readers.h"
#include "tests/pattern_files/hand_pattern.h"
#include "tests/support/design_inputs.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/scoped_locale.h"

namespace {

constexpr double kMmPerPoint = 25.4 / 72;

struct P2 {
  double x = 0;
  double y = 0;
};

// Does the segment a-b meet the box: an end inside it, or a side crossed?
bool SegmentMeetsBox(P2 a, P2 b, double left, double top, double right, double bottom) {
  const auto inside = [&](P2 p) {
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
  };
  if (inside(a) || inside(b)) {
    return true;
  }
  const outline_checks::P corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  for (int k = 0; k < 4; ++k) {
    if (outline_checks::SegmentsMeet({a.x, a.y}, {b.x, b.y}, corners[k], corners[(k + 1) % 4])) {
      return true;
    }
  }
  return false;
}

struct Written {
  QTemporaryDir dir;
  std::string path;
};

class PatternFilesTest : public testing::Test {
 protected:
  PatternFilesTest() : pattern_(HandPattern()), tiling_(HandTiling(pattern_)) {
    record_.dDiameter = 100;
    record_.dHeight = 50;
    record_.dOverhang = 10;
    record_.nPanels = 8;
    record_.nPoints = 10;
    record_.dPrecisionFactor = 3;
    info_.algorithmCaption = "Tangent Points (10/99)";
    info_.date = "2026-12-23";
  }

  std::string Write(const std::string& name) {
    const std::string path = QDir(dir_.path()).filePath(QString::fromStdString(name)).toStdString();
    std::string error;
    const std::optional<PatternFormat> format = PatternFormatFor(path);
    EXPECT_TRUE(format.has_value());
    EXPECT_TRUE(WritePatternFile(path, *format, record_, pattern_, tiling_, info_, error)) << error;
    return path;
  }

  QStringList Entries() const {
    return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  // The readers and the expected texts go through strtod and snprintf,
  // which follow the C library's locale; the files are the same in any.
  ScopedLocale cLocale_{"C"};
  DesignRecord record_;
  GorePattern pattern_;
  PatternTiling tiling_;
  PatternInfo info_;
  QTemporaryDir dir_;
};

TEST(PatternFormatTest, FollowsTheExtensionInAnyCase) {
  const struct {
    const char* path;
    std::optional<PatternFormat> format;
  } cases[] = {{"gore.pdf", PatternFormat::Pdf},
               {"a/b.c/GORE.SVG", PatternFormat::Svg},
               {"x.Dxf", PatternFormat::Dxf},
               {"gore.png", std::nullopt},
               {"pdf", std::nullopt},
               {"dir.pdf/gore", std::nullopt}};
  for (const auto& c : cases) {
    EXPECT_EQ(PatternFormatFor(c.path), c.format) << c.path;
  }
}

TEST(PatternUnitsTest, OneNameForEachAndTheLabelsUnit) {
  EXPECT_EQ(PatternUnitsNamed("mm"), PatternUnits::Metric);
  EXPECT_EQ(PatternUnitsNamed("in"), PatternUnits::Inches);
  for (const char* other : {"cm", "", "MM", "inch"}) {
    EXPECT_FALSE(PatternUnitsNamed(other)) << other;
  }
  EXPECT_STREQ(PatternUnitsOf(PatternUnits::Metric).labelUnit, "cm");
  EXPECT_STREQ(PatternUnitsOf(PatternUnits::Inches).labelUnit, "in");
}

TEST(PatternTextsTest, LabelsNameWhatTheyMeasure) {
  const struct {
    LabelKind kind;
    double lengthMm;
    const char* text;
  } cases[] = {
      {LabelKind::CentreLineLength, 885.4, "Centre line 88.54 cm"},
      {LabelKind::HemWidth, 392.7, "Bottom width 39.27 cm"},
      {LabelKind::HemLength, 457.4, "Hem 45.74 cm"},
      {LabelKind::VentWidth, 39.3, "vent edge 3.93 cm"},
      {LabelKind::Grain, 0, "Grain"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LabelText({c.kind, {}, 0, c.lengthMm}, PatternUnits::Metric, {}), c.text);
  }
  EXPECT_EQ(LabelText({LabelKind::HemLength, {}, 0, 457.2}, PatternUnits::Inches, {}), "Hem 18 in");
  // The gore's share of the vent, with the vent it is a share of.
  EXPECT_EQ(LabelText({LabelKind::VentWidth, {}, 90, 23.6, 60}, PatternUnits::Metric, {}),
            "vent edge 2.36 cm (vent 6 cm)");
  EXPECT_EQ(LabelText({LabelKind::VentWidth, {}, 90, 23.6, 60}, PatternUnits::Metric, {","}),
            "vent edge 2,36 cm (vent 6 cm)");
}

TEST(PatternTextsTest, TitleSaysWhatTheCutLineDoesAtTheApex) {
  // Without a vent the apex allowance is no allowance of its own: a cap where
  // the side allowances would meet higher up, else where they meet.
  const struct {
    double heightMm;
    bool capped;
    PatternUnits units;
    const char* line;
  } cases[] = {
      {10, true, PatternUnits::Metric, "Apex: cut straight across 1 cm above the tip"},
      {8.2, false, PatternUnits::Metric, "Apex: the seam allowances meet 0.82 cm above the tip"},
      {25.4, false, PatternUnits::Inches, "Apex: the seam allowances meet 1 in above the tip"},
      {0, false, PatternUnits::Metric, "Apex: the seam allowances meet at the tip"},
  };
  DesignRecord record;
  for (const auto& c : cases) {
    GorePattern pattern;
    pattern.dApexCutMm = c.heightMm;
    pattern.apexCapped = c.capped;
    PatternInfo info;
    info.units = c.units;
    const std::vector<std::string> lines = TitleLines(record, pattern, info);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Vent: none"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), c.line), 1) << c.line;
    for (const std::string& line : lines) {
      EXPECT_EQ(line.find("apex allowance"), std::string::npos) << line;
    }
  }
  // With a vent, the vent's line and no apex.
  GorePattern vented;
  vented.options.dVentDiameter = 20;
  for (const std::string& line : TitleLines(record, vented, {})) {
    EXPECT_NE(line.rfind("Apex", 0), 0U) << line;
  }
}

TEST(PatternDateTest, SourceDateEpochFixesTheDate) {
  {
    const ScopedEnvironment epoch("SOURCE_DATE_EPOCH", "1797984000");  // 2026-12-23 00:00 UTC
    EXPECT_EQ(PatternDate(), "2026-12-23");
  }
  {
    const ScopedEnvironment epoch("SOURCE_DATE_EPOCH", "1797983999");
    EXPECT_EQ(PatternDate(), "2026-12-22");
  }
  const ScopedEnvironment none("SOURCE_DATE_EPOCH", std::nullopt);
  EXPECT_EQ(PatternDate().size(), 10u);
}

TEST_F(PatternFilesTest, PdfHasOnePagePerTileAtTheExactPaperSize) {
  SKIP_WITHOUT_POPPLER();
  const struct {
    const char* name;
    double widthMm;
    double heightMm;
    double widthPt;
    double heightPt;
  } cases[] = {{"A4 portrait", 210, 297, 595.276, 841.890},
               {"Letter landscape", 279.4, 215.9, 792, 612},
               {"A3 portrait", 297, 420, 841.890, 1190.551},
               {"Legal portrait", 215.9, 355.6, 612, 1008},
               // A single sheet whose size rounds up to a whole number of
               // points with one digit more: 999.694 pt.
               {"single sheet", 352.67, 1244.39, 999.694, 3527.405}};
  for (const auto& c : cases) {
    tiling_.pageWidthMm = c.widthMm;
    tiling_.pageHeightMm = c.heightMm;
    const auto sizes = PdfPageSizes(Write("gore.pdf"));
    ASSERT_EQ(sizes.size(), tiling_.tiles.size()) << c.name;
    // pdfinfo prints six significant digits.
    const auto near = [](double v) { return v < 1000 ? 0.001 : 0.006; };
    for (const auto& [w, h] : sizes) {
      EXPECT_NEAR(w, c.widthPt, near(w)) << c.name;
      EXPECT_NEAR(h, c.heightPt, near(h)) << c.name;
    }
  }
}

TEST_F(PatternFilesTest, PdfAsksForActualSizeOnThePaperItWasMadeFor) {
  SKIP_WITHOUT_POPPLER();
  // Viewers start their print dialog at actual size, not fit to page; the
  // file stays sound for a reader (no repair of its cross references).
  const std::string path = Write("gore.pdf");
  const PdfCatalog catalog = ReadPdfCatalog(path);
  EXPECT_TRUE(catalog.xrefSound);
  EXPECT_NE(catalog.text.find("/Type /Catalog"), std::string::npos) << catalog.text;
  EXPECT_NE(catalog.text.find("/ViewerPreferences << /PrintScaling /None >>"), std::string::npos)
      << catalog.text;
  EXPECT_EQ(ToolErrors("pdfinfo", {QString::fromStdString(path)}).toStdString(), "");
  EXPECT_EQ(PdfPageSizes(path).size(), tiling_.tiles.size());
  // Page 1's instruction names the paper.
  const struct {
    double widthMm;
    double heightMm;
    std::optional<PaperKind> paper;
    const char* instruction;
  } cases[] = {
      {210, 297, PaperKind::A4, "Print on A4 at 100 %, never fit to page."},
      {297, 210, PaperKind::A4, "Print on A4 landscape at 100 %, never fit to page."},
      {279.4, 215.9, PaperKind::Letter, "Print on Letter landscape at 100 %, never fit to page."},
      {436, 937, PaperKind::Single,
       "Print on one 436 \u00d7 937 mm sheet at 100 %, never fit to "
       "page."},
      {200, 300, std::nullopt, "Print on 200 \u00d7 300 mm paper at 100 %, never fit to page."},
  };
  for (const auto& c : cases) {
    tiling_ = HandTiling(pattern_, c.widthMm, c.heightMm);
    tiling_.paper = c.paper;
    EXPECT_EQ(PrintInstruction(tiling_), c.instruction);
  }
  tiling_ = HandTiling(pattern_);
  const QString text = QString::fromUtf8(
      RunTool("pdftotext", {"-f", "1", "-l", "1", QString::fromStdString(Write("gore.pdf")), "-"}));
  // pdftotext writes the fi ligature the font draws.
  EXPECT_TRUE(text.contains(QStringLiteral("Print on A4 at 100 %, never \ufb01t to page.")) ||
              text.contains(QStringLiteral("Print on A4 at 100 %, never fit to page.")))
      << text.toStdString();
}

TEST_F(PatternFilesTest, EveryPageHasAScaleBarAndSaysHowManyToCut) {
  SKIP_WITHOUT_POPPLER();
  // 50 mm between the bar's end ticks on every page, and 2 in below it where
  // the units are inches; how many pieces to cut in page 1's title block
  // only, not beside every page's number, where it read as being about
  // the page.
  for (const PatternUnits units : {PatternUnits::Metric, PatternUnits::Inches}) {
    info_.units = units;
    const std::string path = Write("gore.pdf");
    const bool inches = units == PatternUnits::Inches;
    for (int page = 1; page <= static_cast<int>(tiling_.tiles.size()); ++page) {
      SCOPED_TRACE(page);
      // The bar lies in the top band, or else the bottom one, away from the
      // pattern's lines: the longest dark run along its rows.
      int longest = 0;
      double from = 0;
      double bandTop = 0;
      for (const double top :
           {kPageMarginMm, kPageMarginMm + tiling_.printableHeightMm - kPageBandMm}) {
        const double y = top + (inches ? 3 : 5);
        const Raster band =
            RasterOf(path, page, 254, kPageMarginMm, y - 0.3, tiling_.printableWidthMm, 0.6);
        for (int row = 0; row < band.height; ++row) {
          int run = 0;
          for (int x = 0; x < band.width; ++x) {
            run = band.At(x, row) < 160 ? run + 1 : 0;
            if (run > longest && run < 520) {
              longest = run;
              from = band.leftMm + (x - run + 1) / band.pxPerMm;
              bandTop = top;
            }
          }
        }
      }
      ASSERT_GT(longest, 450);
      struct Bar {
        double y;
        double length;
      };
      std::vector<Bar> bars = {{bandTop + (inches ? 3 : 5), 50}};
      if (inches) {
        bars.push_back({bandTop + 7, 50.8});
      }
      for (const Bar& bar : bars) {
        // Across the ticks, a little above the bar itself, short of the text.
        const Raster r = RasterOf(path, page, 254, from - 2, bar.y - 1, bar.length + 4, 0.3);
        const double start = LineCentre(r, true, 1, 16, 24);
        const int tick = static_cast<int>((bar.length + 2) * 10);
        const double end = LineCentre(r, true, 1, tick - 4, tick + 4);
        EXPECT_NEAR((end - start) / r.pxPerMm, bar.length, 0.1);
      }
      const QString text = QString::fromUtf8(
          RunTool("pdftotext", {"-f", QString::number(page), "-l", QString::number(page),
                                QString::fromStdString(path), "-"}));
      EXPECT_EQ(text.contains(QStringLiteral("Cut 8 pieces of fabric")), page == 1)
          << text.toStdString();
      EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("Cut 8\\b(?! pieces)"))))
          << text.toStdString();
    }
  }
}

TEST_F(PatternFilesTest, PdfPageOneSquaresMeasure100MmAnd4In) {
  SKIP_WITHOUT_POPPLER();
  const ScaleSquares squares = MeasureScaleSquares(Write("gore.pdf"), 1);
  ASSERT_TRUE(squares.found) << "no 100 mm square on page 1";
  EXPECT_NEAR(squares.innerWidthMm, 100.0, 0.05);
  EXPECT_NEAR(squares.innerHeightMm, 100.0, 0.05);
  EXPECT_NEAR(squares.outerWidthMm, 101.6, 0.05);
}

// Where the crosses land checks the whole mapping from pattern to page,
// including the exact page heights that Qt rounds to whole points.
TEST_F(PatternFilesTest, PdfCrossOnTwoNeighboursDiffersByTheTileStep) {
  SKIP_WITHOUT_POPPLER();
  const struct {
    const char* name;
    double widthMm;
    double heightMm;
  } cases[] = {{"A4 portrait", 210, 297}, {"A4 landscape", 297, 210}, {"A3 portrait", 297, 420}};
  for (const auto& c : cases) {
    tiling_ = HandTiling(pattern_, c.widthMm, c.heightMm);
    const std::string path = Write("gore.pdf");
    // The first sheets with a neighbour to the right and below share two
    // crosses with it.
    for (const bool right : {true, false}) {
      int pairs = 0;
      for (const PatternTile& tile : tiling_.tiles) {
        const std::string& other = right ? tile.rightOf : tile.below;
        if (!other.empty() && pairs++ == 0) {
          EXPECT_EQ(CheckSharedCrosses(path, tiling_, tile.label, other), 2) << c.name;
        }
      }
      EXPECT_GT(pairs, 0) << c.name;
    }
  }
}

TEST_F(PatternFilesTest, PagesTapedByWhatTheyPrintGiveTheCutLine) {
  SKIP_WITHOUT_POPPLER();
  // A maker who trims each page on its trim lines, lays it on the shaded
  // bands and matches the crosses puts every page where the tiling has it:
  // the cut line across the tape lies where the pattern (and so the SVG)
  // has it, within half a millimetre.
  const std::string path = Write("gore.pdf");
  const struct {
    const char* over;
    const char* under;
  } pairs[] = {{"B2", "A2"}, {"C2", "B2"}, {"B2", "B1"}, {"A3", "A2"}, {"C4", "C3"}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(std::string(pair.over) + " on " + pair.under);
    const Taped taped = TapeByWhatIsPrinted(path, tiling_, pair.over, pair.under);
    ASSERT_TRUE(taped.found);
    const PatternTile* over = nullptr;
    const PatternTile* under = nullptr;
    for (const PatternTile& tile : tiling_.tiles) {
      over = tile.label == pair.over ? &tile : over;
      under = tile.label == pair.under ? &tile : under;
    }
    ASSERT_TRUE(over && under);
    EXPECT_LT(taped.crossesApart, 0.5);
    // A point of the upper page as taped, in pattern coordinates through the
    // lower page: the upper page's own mapping, shifted by the tape's error.
    const double errorX = taped.dx - (over->left - under->left);
    const double errorY = taped.dy - (under->top - over->top);
    EXPECT_LT(std::hypot(errorX, errorY), 0.5) << errorX << ", " << errorY;
  }
  // The cut line itself on a taped page: its right side from (215, 0) to
  // (135, 505) measured on C2 at y = 400 and carried through the tape onto
  // B2's coordinates.
  const Taped taped = TapeByWhatIsPrinted(path, tiling_, "C2", "B2");
  const PatternTile& b2 = tiling_.tiles[4];
  const PatternTile& c2 = tiling_.tiles[5];
  ASSERT_EQ(b2.label, "B2");
  ASSERT_EQ(c2.label, "C2");
  const double y = 400;
  const double x = 215 - 80 * y / 505;
  const double pageX = kPageMarginMm + x - c2.left;
  const double pageY = kPageMarginMm + c2.top - y;
  const Raster r = RasterOf(path, 6, 254, pageX - 3, pageY, 6, 1);
  const double onC2 = r.leftMm + LineCentre(r, true, 0, 0, r.width) / r.pxPerMm;
  const double tapedX = onC2 + taped.dx - kPageMarginMm + b2.left;
  EXPECT_NEAR(tapedX, x, 0.5);
}

TEST_F(PatternFilesTest, APageWithoutNeighboursHasNoTrimLineNorGlueBand) {
  SKIP_WITHOUT_POPPLER();
  // One sheet for the whole pattern: nothing to trim or glue on any edge.
  const std::optional<PatternTiling> single =
      TilePattern(pattern_, PaperKind::Single, [](const std::string&) {});
  ASSERT_TRUE(single);
  tiling_ = *single;
  const std::string path = Write("gore.pdf");
  const int page = static_cast<int>(tiling_.tiles.size());
  ASSERT_TRUE(tiling_.tiles.back().holdsPattern);
  const double w = tiling_.printableWidthMm;
  const double h = tiling_.printableHeightMm;
  // Where a trim line and the middle of a glue band would run: along each
  // edge, no dark run longer than a line of the pattern crossing it, no grey.
  const struct {
    double left, top, width, height;
  } strips[] = {{kPageMarginMm, kPageMarginMm + 0.3, w, 0.4},
                {kPageMarginMm + 0.3, kPageMarginMm, 0.4, h},
                {kPageMarginMm, kPageMarginMm + h - 5.2, w, 0.4},
                {kPageMarginMm + w - 5.2, kPageMarginMm, 0.4, h}};
  for (const auto& strip : strips) {
    const Raster r = RasterOf(path, page, 254, strip.left, strip.top, strip.width, strip.height);
    const bool alongRow = r.width > r.height;
    int longest = 0;
    int grey = 0;
    const int length = alongRow ? r.width : r.height;
    const int across = alongRow ? r.height : r.width;
    for (int k = 0; k < across; ++k) {
      int run = 0;
      for (int i = 0; i < length; ++i) {
        const int v = alongRow ? r.At(i, k) : r.At(k, i);
        run = v < 128 ? run + 1 : 0;
        longest = std::max(longest, run);
        grey += v > 200 && v < 240 ? 1 : 0;
      }
    }
    EXPECT_LT(longest, 100) << strip.left << ", " << strip.top;
    EXPECT_LT(grey, length / 20) << strip.left << ", " << strip.top;
  }
}

TEST_F(PatternFilesTest, NoWordInThePagesBandsLiesOverALineOfThePattern) {
  SKIP_WITHOUT_POPPLER();
  // The page's label, number and "Cut N", the neighbours' names, "glue
  // here", the scale bars' lengths and the scissors move along their band to
  // free paper: poppler's boxes of those words meet no cut, sew or grain
  // line, no notch and no dimension line on any page, of the hand-built
  // pattern and of real designs on every paper.
  struct Case {
    std::string name;
    DesignInputs design;
    PatternOptions options;
    PaperKind paper;
  };
  DesignInputs wide;
  wide.diameter = 300;
  wide.height = 120;
  wide.overhang = 8;
  wide.panels = 16;
  wide.points = 30;
  std::vector<Case> cases;
  for (const PaperKind paper :
       {PaperKind::A4, PaperKind::Letter, PaperKind::A3, PaperKind::Legal}) {
    cases.push_back({"default", {}, {}, paper});
    cases.push_back({"vent", {}, {1, 2, 20, 1}, paper});
    cases.push_back({"300 cm", wide, {}, paper});
  }
  // Where a side runs inside a band along its length (300 cm on A4 and
  // Letter, the default on Letter), a word with no free paper there moves to
  // the other band or is left out.
  const auto check = [&](const std::string& name) {
    SCOPED_TRACE(name);
    const std::string path = Write("gore.pdf");
    int words = 0;
    int over = 0;
    for (std::size_t page = 0; page < tiling_.tiles.size(); ++page) {
      const PatternTile& tile = tiling_.tiles[page];
      if (!tile.holdsPattern) {
        continue;
      }
      std::vector<std::pair<P2, P2>> lines;
      const auto onPage = [&](PatternPoint p) {
        return P2{kPageMarginMm + p.x - tile.left, kPageMarginMm + tile.top - p.y};
      };
      for (const Outline* outline : {&pattern_.cutLine, &pattern_.sewLine}) {
        const std::vector<PatternPoint> points = SampleOutline(*outline, 0.05);
        for (std::size_t i = 0; i < points.size(); ++i) {
          lines.emplace_back(onPage(points[i]), onPage(points[(i + 1) % points.size()]));
        }
      }
      lines.emplace_back(onPage(pattern_.grainLine.from), onPage(pattern_.grainLine.to));
      for (const std::vector<PatternLine>* marks : {&pattern_.grainHead, &pattern_.centreDimension,
                                                    &pattern_.notches, &pattern_.bottomChord}) {
        for (const PatternLine& line : *marks) {
          lines.emplace_back(onPage(line.from), onPage(line.to));
        }
      }
      const double right = kPageMarginMm + tiling_.printableWidthMm;
      const double bottom = kPageMarginMm + tiling_.printableHeightMm;
      for (const PdfWord& word : PdfWords(path, static_cast<int>(page) + 1)) {
        const bool inBand =
            word.top < kPageMarginMm + kPageBandMm || word.bottom > bottom - kPageBandMm ||
            word.left < kPageMarginMm + kPageBandMm || word.right > right - kPageBandMm;
        // A length written on the pattern beside what it measures is not
        // one of the band's words.
        bool onPattern = false;
        for (const PatternLabel& label : pattern_.labels) {
          const P2 at = onPage(label.at);
          onPattern = onPattern || std::hypot(at.x - (word.left + word.right) / 2,
                                              at.y - (word.top + word.bottom) / 2) < 40;
        }
        if (!inBand || onPattern) {
          continue;
        }
        ++words;
        // The box less a little of the font's own spacing.
        const double l = word.left + 0.2, t = word.top + 0.2;
        const double r = word.right - 0.2, b = word.bottom - 0.2;
        for (const auto& [a, c] : lines) {
          if (SegmentMeetsBox(a, c, l, t, r, b)) {
            ++over;
            ADD_FAILURE() << "page " << page + 1 << " \"" << word.text << "\" at " << word.left
                          << ", " << word.top;
            break;
          }
        }
      }
    }
    EXPECT_GT(words, 20);
    EXPECT_EQ(over, 0);
  };
  for (const auto& [width, height] : {std::pair{210.0, 297.0}, std::pair{297.0, 210.0}}) {
    tiling_ = HandTiling(pattern_, width, height);
    check("hand-built pattern, " + std::to_string(width));
  }
  for (const Case& c : cases) {
    GenerateDesign(record_, c.design);
    pattern_ = BuildPattern(record_, c.options);
    tiling_ = *TilePattern(pattern_, c.paper, [](const std::string& m) { ADD_FAILURE() << m; });
    check(c.name + " on " + PaperOf(c.paper).caption);
  }
}

TEST_F(PatternFilesTest, NoLengthWrittenOnThePatternLiesOverALine) {
  SKIP_WITHOUT_POPPLER();
  // The labels beside what they measure, as poppler finds their words: none
  // crossed by the cut, sew or grain line, a notch or the centre line's
  // dimension line (the vent edge's label lay across the centre line).
  struct Case {
    std::string name;
    DesignInputs design;
    PatternOptions options;
  };
  DesignInputs wide;
  wide.diameter = 300;
  wide.height = 120;
  wide.overhang = 8;
  wide.panels = 16;
  wide.points = 30;
  const Case cases[] = {{"default", {}, {}},
                        {"6 cm vent", {}, {1, 2, 6, 1}},
                        {"20 cm vent", {}, {1, 2, 20, 1}},
                        {"300 cm, 30 cm vent", wide, {1, 2, 30, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GenerateDesign(record_, c.design);
    pattern_ = BuildPattern(record_, c.options);
    tiling_ =
        *TilePattern(pattern_, PaperKind::A4, [](const std::string& m) { ADD_FAILURE() << m; });
    const std::string path = Write("gore.pdf");
    int words = 0;
    for (std::size_t page = 0; page < tiling_.tiles.size(); ++page) {
      const PatternTile& tile = tiling_.tiles[page];
      if (!tile.holdsPattern) {
        continue;
      }
      const auto onPage = [&](PatternPoint p) {
        return P2{kPageMarginMm + p.x - tile.left, kPageMarginMm + tile.top - p.y};
      };
      std::vector<std::pair<P2, P2>> lines;
      for (const Outline* outline : {&pattern_.cutLine, &pattern_.sewLine}) {
        const std::vector<PatternPoint> points = SampleOutline(*outline, 0.05);
        for (std::size_t i = 0; i < points.size(); ++i) {
          lines.emplace_back(onPage(points[i]), onPage(points[(i + 1) % points.size()]));
        }
      }
      lines.emplace_back(onPage(pattern_.grainLine.from), onPage(pattern_.grainLine.to));
      for (const std::vector<PatternLine>* marks : {&pattern_.grainHead, &pattern_.centreDimension,
                                                    &pattern_.notches, &pattern_.bottomChord}) {
        for (const PatternLine& line : *marks) {
          lines.emplace_back(onPage(line.from), onPage(line.to));
        }
      }
      for (const PdfWord& word : PdfWords(path, static_cast<int>(page) + 1)) {
        bool ofALabel = false;
        for (const PatternLabel& label : pattern_.labels) {
          // The hem's length follows its arc: its words' upright boxes
          // take in the arc's turn.
          if (label.kind == LabelKind::HemLength) {
            continue;
          }
          const std::string text = LabelText(label, info_.units, info_.locale);
          const P2 at = onPage(label.at);
          ofALabel = ofALabel || (text.find(word.text) != std::string::npos &&
                                  std::hypot(at.x - (word.left + word.right) / 2,
                                             at.y - (word.top + word.bottom) / 2) < 60);
        }
        if (!ofALabel) {
          continue;
        }
        ++words;
        const double l = word.left + 0.2, t = word.top + 0.2;
        const double r = word.right - 0.2, b = word.bottom - 0.2;
        for (const auto& [a, e] : lines) {
          if (SegmentMeetsBox(a, e, l, t, r, b)) {
            ADD_FAILURE() << "page " << page + 1 << " \"" << word.text << "\" at " << word.left
                          << ", " << word.top;
            break;
          }
        }
      }
    }
    EXPECT_GE(words, 6);
  }
}

TEST_F(PatternFilesTest, TrimLinesAreDashDotAndScissorsMarkTheCutLine) {
  SKIP_WITHOUT_POPPLER();
  // The paper's trim line looks like no line of the pattern (dash-dot), and
  // the scissors stand beside the fabric's cut line, not on the trim line.
  GenerateDesign(record_);
  pattern_ = BuildPattern(record_, {});
  tiling_ = *TilePattern(pattern_, PaperKind::A4, [](const std::string& m) { ADD_FAILURE() << m; });
  const std::string path = Write("gore.pdf");
  int trimmed = 0;
  int scissors = 0;
  for (std::size_t page = 0; page < tiling_.tiles.size(); ++page) {
    const PatternTile& tile = tiling_.tiles[page];
    SCOPED_TRACE(tile.label);
    const int number = static_cast<int>(page) + 1;
    if (!tile.above.empty()) {
      // Along the top trim line, a little in from its ends: dashes about
      // 4 mm long, each with its dot of about half a millimetre.
      const Raster row =
          RasterOf(path, number, 254, kPageMarginMm + 20, kPageMarginMm + 0.45, 100, 0.1);
      std::vector<int> runs;
      int run = 0;
      for (int x = 0; x < row.width; ++x) {
        if (row.At(x, 0) < 128) {
          ++run;
        } else if (run > 0) {
          runs.push_back(run);
          run = 0;
        }
      }
      const auto count = [&](int lo, int hi) {
        return std::count_if(runs.begin(), runs.end(), [&](int r) { return r >= lo && r <= hi; });
      };
      EXPECT_GE(count(34, 46), 10);  // dashes, 10 px a millimetre
      EXPECT_GE(count(3, 9), 10);    // dots
      ++trimmed;
    }
    for (const PdfWord& word : PdfWords(path, number)) {
      const P2 centre{(word.left + word.right) / 2, (word.top + word.bottom) / 2};
      const MmRect& block = tiling_.infoBlock;
      const bool legend = page == 0 && centre.x > block.minX && centre.x < block.maxX &&
                          centre.y > block.minY && centre.y < block.maxY;
      if (word.text != "\u2702" || legend) {
        continue;
      }
      ++scissors;
      double nearest = 1e300;
      const std::vector<PatternPoint> cut = SampleOutline(pattern_.cutLine, 0.05);
      for (std::size_t i = 0; i < cut.size(); ++i) {
        const PatternPoint& a = cut[i];
        const PatternPoint& b = cut[(i + 1) % cut.size()];
        const P2 pa{kPageMarginMm + a.x - tile.left, kPageMarginMm + tile.top - a.y};
        const P2 pb{kPageMarginMm + b.x - tile.left, kPageMarginMm + tile.top - b.y};
        for (int k = 0; k <= 10; ++k) {
          nearest = std::min(nearest, std::hypot(pa.x + (pb.x - pa.x) * k / 10 - centre.x,
                                                 pa.y + (pb.y - pa.y) * k / 10 - centre.y));
        }
      }
      EXPECT_LT(nearest, 7) << "page " << number;
      EXPECT_GT(centre.x, kPageMarginMm + kPageBandMm) << "page " << number;
      EXPECT_GT(centre.y, kPageMarginMm + kPageBandMm) << "page " << number;
    }
  }
  EXPECT_GE(trimmed, 3);
  EXPECT_GE(scissors, 3);
}

TEST_F(PatternFilesTest, OneSheetIsOnePageThatSaysSoAndHasNothingToTape) {
  SKIP_WITHOUT_POPPLER();
  // The default design on "single": its block beside the gore on the one
  // sheet that page 1 names, and no taping steps on it; tiled, the steps.
  GenerateDesign(record_);
  pattern_ = BuildPattern(record_, {});
  for (const PaperKind paper : {PaperKind::Single, PaperKind::A4}) {
    tiling_ = *TilePattern(pattern_, paper, [](const std::string& m) { ADD_FAILURE() << m; });
    const std::string path = Write("gore.pdf");
    const auto sizes = PdfPageSizes(path);
    std::string text;
    for (const PdfWord& w : PdfWords(path, 1)) {
      text += w.text + " ";
    }
    const bool single = paper == PaperKind::Single;
    EXPECT_EQ(sizes.size() == 1, single);
    if (single) {
      ASSERT_EQ(sizes.size(), 1u);
      const long width = std::lround(sizes[0].first * kMmPerPoint);
      const long height = std::lround(sizes[0].second * kMmPerPoint);
      EXPECT_NE(text.find("Print on one " + std::to_string(width) + " \u00d7 " +
                          std::to_string(height) + " mm sheet"),
                std::string::npos)
          << text;
    }
    EXPECT_EQ(text.find("Trim each page") == std::string::npos, single) << text;
  }
}

TEST_F(PatternFilesTest, EveryNeighbourArrowCarriesItsNeighboursName) {
  SKIP_WITHOUT_POPPLER();
  // The designs where an arrow stood without its name (the default on
  // Letter, page B3; the 300 cm design on A4, C6 and D6; the README's
  // example): the arrow and its name move along the edge together to where
  // no line runs, and each neighbour's name is printed in its band.
  DesignInputs wide;
  wide.diameter = 300;
  wide.height = 120;
  wide.overhang = 8;
  wide.panels = 16;
  wide.points = 30;
  const struct {
    const char* name;
    DesignInputs design;
    PatternOptions options;
    PaperKind paper;
  } cases[] = {{"default on Letter", {}, {}, PaperKind::Letter},
               {"300 cm on A4", wide, {}, PaperKind::A4},
               {"README example", {60, 30, 5, 8, 20}, {1, 2, 6, 1}, PaperKind::Letter}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GenerateDesign(record_, c.design);
    pattern_ = BuildPattern(record_, c.options);
    tiling_ = *TilePattern(pattern_, c.paper, [](const std::string& m) { ADD_FAILURE() << m; });
    const std::string path = Write("gore.pdf");
    const double right = kPageMarginMm + tiling_.printableWidthMm;
    const double bottom = kPageMarginMm + tiling_.printableHeightMm;
    for (std::size_t page = 0; page < tiling_.tiles.size(); ++page) {
      const PatternTile& tile = tiling_.tiles[page];
      const std::vector<PdfWord> words = PdfWords(path, static_cast<int>(page) + 1);
      const auto named = [&](const std::string& label, double l, double t, double r, double b) {
        return std::any_of(words.begin(), words.end(), [&](const PdfWord& w) {
          return w.text == label && w.left >= l && w.right <= r && w.top >= t && w.bottom <= b;
        });
      };
      const double band = kPageBandMm + 1;
      if (!tile.rightOf.empty()) {
        EXPECT_TRUE(named(tile.rightOf, right - band, 0, right + 1, 1e9)) << tile.label;
      }
      if (!tile.leftOf.empty()) {
        EXPECT_TRUE(named(tile.leftOf, kPageMarginMm - 1, 0, kPageMarginMm + band, 1e9))
            << tile.label;
      }
      if (!tile.above.empty()) {
        EXPECT_TRUE(named(tile.above, 0, kPageMarginMm - 1, 1e9, kPageMarginMm + band))
            << tile.label;
      }
      if (!tile.below.empty()) {
        EXPECT_TRUE(named(tile.below, 0, bottom - band, 1e9, bottom + 1)) << tile.label;
      }
    }
  }
}

TEST_F(PatternFilesTest, EveryPageOfRealDesignsCarriesAScaleBar) {
  SKIP_WITHOUT_POPPLER();
  // The 300 cm design on A4 lost its bar on page B9; every page of it and
  // of the default, on every paper, carries one.
  DesignInputs wide;
  wide.diameter = 300;
  wide.height = 120;
  wide.overhang = 8;
  wide.panels = 16;
  wide.points = 30;
  for (const DesignInputs& design : {DesignInputs{}, wide}) {
    GenerateDesign(record_, design);
    pattern_ = BuildPattern(record_, {});
    for (const PaperKind paper :
         {PaperKind::A4, PaperKind::Letter, PaperKind::A3, PaperKind::Legal}) {
      tiling_ = *TilePattern(pattern_, paper, [](const std::string& m) { ADD_FAILURE() << m; });
      const std::string path = Write("gore.pdf");
      for (std::size_t page = 0; page < tiling_.tiles.size(); ++page) {
        const std::vector<PdfWord> words = PdfWords(path, static_cast<int>(page) + 1);
        bool bar = false;
        for (std::size_t i = 0; i + 1 < words.size(); ++i) {
          bar = bar || (words[i].text == "50" && words[i + 1].text == "mm");
        }
        EXPECT_TRUE(bar) << design.diameter << " cm on " << PaperOf(paper).caption << ", page "
                         << tiling_.tiles[page].label;
      }
    }
  }
}

TEST_F(PatternFilesTest, PageOneWritesEveryNumberInTheLocalesForm) {
  SKIP_WITHOUT_POPPLER();
  // A decimal comma: the title block's lengths and the outer square's
  // 101.6 mm alike; no number with a point among them.
  info_.locale.decimalSeparator = ",";
  EXPECT_EQ(MeasureInstruction(info_.locale),
            "Then measure: inner square 100 mm, outer 4 in (101,6 mm).");
  GenerateDesign(record_);
  pattern_ = BuildPattern(record_, {1, 2, 6, 1});
  tiling_ = *TilePattern(pattern_, PaperKind::A4, [](const std::string& m) { ADD_FAILURE() << m; });
  const std::vector<PdfWord> words = PdfWords(Write("gore.pdf"), 1);
  int commas = 0;
  for (const PdfWord& w : words) {
    bool pointed = false;
    for (std::size_t i = 1; i + 1 < w.text.size(); ++i) {
      const auto digit = [](char c) { return c >= '0' && c <= '9'; };
      pointed = pointed || (w.text[i] == '.' && digit(w.text[i - 1]) && digit(w.text[i + 1]));
      commas += w.text[i] == ',' && digit(w.text[i - 1]) && digit(w.text[i + 1]) ? 1 : 0;
    }
    EXPECT_FALSE(pointed) << w.text;
  }
  EXPECT_GE(commas, 2);  // the centre line and the outer square at least
  EXPECT_TRUE(
      std::any_of(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "(101,6"; }));
}

TEST_F(PatternFilesTest, TitleBlockTextIsAtLeast8PtAndInsideItsFrame) {
  SKIP_WITHOUT_POPPLER();
  // The README's inch example on Letter, whose block shrank its text to
  // 5.7 pt and ran "allowance: 0.39 in" into the frame, and the default on A4.
  const QFont eightPt(QString::fromLatin1(kPatternFontFamily), 8);
  const QFontMetricsF metrics(eightPt);
  const struct {
    const char* name;
    DesignInputs design;
    PatternOptions options;
    PaperKind paper;
    PatternUnits units;
  } cases[] = {
      {"inch example", {60, 30, 5, 8, 20}, {1, 2, 6, 1}, PaperKind::Letter, PatternUnits::Inches},
      {"default", {}, {}, PaperKind::A4, PatternUnits::Metric}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GenerateDesign(record_, c.design);
    pattern_ = BuildPattern(record_, c.options);
    tiling_ = *TilePattern(pattern_, c.paper, [](const std::string& m) { ADD_FAILURE() << m; });
    info_.units = c.units;
    const std::vector<PdfWord> words = PdfWords(Write("gore.pdf"), 1);
    // The frame: right of the squares, from the block's top to above the map's heading.
    const MmRect& block = tiling_.infoBlock;
    const double left = block.minX + 101.6 + 4;
    double bottom = block.maxY;
    for (const PdfWord& w : words) {
      if (w.text == "Assembly" && w.left >= left - 1 && w.left <= block.maxX &&
          w.top > block.minY) {
        bottom = std::min(bottom, w.top);
      }
    }
    int measured = 0;
    for (const PdfWord& w : words) {
      if (w.left < left - 1 || w.left > block.maxX || w.top < block.minY || w.bottom > bottom ||
          w.text == "Velgora" || w.text == "cutting" || w.text == "pattern") {
        continue;
      }
      EXPECT_GE(w.left, left + 1) << w.text;
      EXPECT_LE(w.right, block.maxX - 1) << w.text;
      // As wide as at 8 pt at least: the width follows the font's size.
      const double at8Pt =
          metrics.horizontalAdvance(QString::fromStdString(w.text)) / metrics.fontDpi() * 25.4;
      EXPECT_GE(w.right - w.left, 0.99 * at8Pt) << w.text;
      ++measured;
    }
    EXPECT_GE(measured, 25);
  }
}

TEST_F(PatternFilesTest, AssemblyMapFillsTheRoomOnPageOneWithLabelsNoLineCrosses) {
  SKIP_WITHOUT_POPPLER();
  // The 300 cm design, whose map was a strip with 1.16 mm labels above a
  // blank half page, and the default, whose outline ran through "A2".
  DesignInputs wide;
  wide.diameter = 300;
  wide.height = 120;
  wide.overhang = 8;
  wide.panels = 16;
  wide.points = 30;
  // The smallest paper a printer may offer, whose page 1 is mostly the info block.
  const PaperSize smallest{kSmallestPaperWidthMm, kSmallestPaperHeightMm};
  // Named rather than {}: GCC 12's Release build warns falsely that a {}
  // design's texts may be used uninitialised.
  const DesignInputs defaults;
  const struct {
    const char* name;
    DesignInputs design;
    PaperSize paper;
  } cases[] = {{"default A4", defaults, PaperSizeOf(PaperKind::A4)},
               {"default Letter", defaults, PaperSizeOf(PaperKind::Letter)},
               {"default smallest", defaults, smallest},
               {"300 cm A4", wide, PaperSizeOf(PaperKind::A4)},
               {"300 cm Letter", wide, PaperSizeOf(PaperKind::Letter)},
               {"300 cm smallest", wide, smallest}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GenerateDesign(record_, c.design);
    pattern_ = BuildPattern(record_, {});
    tiling_ =
        *TilePatternOnPaper(pattern_, c.paper, [](const std::string& m) { ADD_FAILURE() << m; });
    const std::string path = Write("gore.pdf");
    const std::vector<PdfWord> words = PdfWords(path, 1);
    const auto find = [&](const std::string& text) {
      return std::find_if(words.begin(), words.end(),
                          [&](const PdfWord& w) { return w.text == text; });
    };
    const auto heading = find("Assembly");
    const auto title = find("Velgora");
    const auto date = find("Date:");
    ASSERT_NE(heading, words.end());
    ASSERT_NE(title, words.end());
    ASSERT_NE(date, words.end());
    // The inside of the page's band; neither the squares' nor the title
    // block's words.
    const double innerLeft = kPageMarginMm + kPageBandMm;
    const double innerTop = kPageMarginMm + kPageBandMm;
    const double innerRight = kPageMarginMm + tiling_.printableWidthMm - kPageBandMm;
    const double innerBottom = kPageMarginMm + tiling_.printableHeightMm - kPageBandMm;
    const MmRect& block = tiling_.infoBlock;
    const auto mapWord = [&](const PdfWord& w) {
      const bool inSquares = w.left >= block.minX - 1 && w.right <= block.minX + 102 &&
                             w.top >= block.minY - 1 && w.bottom <= block.minY + 116;
      const bool inTitle =
          w.left >= title->left - 3 && w.top >= title->top - 1 && w.bottom <= date->bottom + 1;
      return !inSquares && !inTitle && w.left > innerLeft - 0.1 && w.right < innerRight + 0.1 &&
             w.top > innerTop - 0.1 && w.bottom < innerBottom + 0.1 && w.top > heading->bottom &&
             w.left >= heading->left - 0.5;
    };
    // The column letters above the grid and the row numbers left of it:
    // each, or every second, third... where the cells are small.
    const auto edgeLabel = [&](const std::string& text, bool number) -> const PdfWord* {
      const PdfWord* best = nullptr;
      for (const PdfWord& w : words) {
        if (w.text == text && mapWord(w) && (!number || w.left < heading->left + 6) &&
            (best == nullptr || w.top < best->top)) {
          best = &w;
        }
      }
      return best;
    };
    std::vector<const PdfWord*> letters, numbers;
    std::vector<int> letterAt, numberAt;
    for (int col = 0; col < tiling_.columns; ++col) {
      if (const PdfWord* w = edgeLabel(std::string(1, static_cast<char>('A' + col)), false)) {
        letters.push_back(w);
        letterAt.push_back(col);
      }
    }
    for (int row = 0; row < tiling_.rows; ++row) {
      if (const PdfWord* w = edgeLabel(std::to_string(row + 1), true)) {
        numbers.push_back(w);
        numberAt.push_back(row);
      }
    }
    ASSERT_GE(letters.size(), 2U);
    ASSERT_GE(numbers.size(), 2U);
    EXPECT_EQ(letterAt.front(), 0);
    EXPECT_EQ(numberAt.front(), 0);
    EXPECT_LE(letterAt[1] - letterAt[0], 3);
    EXPECT_LE(numberAt[1] - numberAt[0], 3);
    const auto midX = [](const PdfWord* w) { return (w->left + w->right) / 2; };
    const auto midY = [](const PdfWord* w) { return (w->top + w->bottom) / 2; };
    const double cellW =
        (midX(letters.back()) - midX(letters.front())) / (letterAt.back() - letterAt.front());
    const double cellH =
        (midY(numbers.back()) - midY(numbers.front())) / (numberAt.back() - numberAt.front());
    // The grid in the tiles' proportions, its letters and numbers evenly spaced.
    EXPECT_NEAR(cellW / cellH, tiling_.StepXMm() / tiling_.StepYMm(), 0.02);
    const double gridLeft = midX(letters.front()) - cellW / 2;
    const double gridTop = midY(numbers.front()) - cellH / 2;
    const double gridRight = gridLeft + cellW * tiling_.columns;
    const double gridBottom = gridTop + cellH * tiling_.rows;
    std::vector<const PdfWord*> labels = letters;
    labels.insert(labels.end(), numbers.begin(), numbers.end());
    // Names inside the cells: printed pages' only, each in its own cell.
    static const QRegularExpression cellName(QStringLiteral("^[A-Z]+[0-9]+$"));
    int named = 0;
    for (const PdfWord& w : words) {
      if (!cellName.match(QString::fromStdString(w.text)).hasMatch() || w.left < gridLeft ||
          w.right > gridRight || w.top < gridTop || w.bottom > gridBottom) {
        continue;
      }
      const auto tile = std::find_if(tiling_.tiles.begin(), tiling_.tiles.end(),
                                     [&](const PatternTile& t) { return t.label == w.text; });
      ASSERT_NE(tile, tiling_.tiles.end()) << w.text << " is not printed";
      EXPECT_EQ(static_cast<int>(std::floor((midX(&w) - gridLeft) / cellW)), tile->column)
          << w.text;
      EXPECT_EQ(static_cast<int>(std::floor((midY(&w) - gridTop) / cellH)), tile->row) << w.text;
      labels.push_back(&w);
      ++named;
    }
    // The default's cells on A4 and Letter are large enough to name them all.
    if (c.design.diameter == DesignInputs().diameter && c.paper.widthMm > smallest.widthMm) {
      EXPECT_EQ(named, static_cast<int>(tiling_.tiles.size()));
    }
    const Raster r = RasterOf(path, 1, 254);
    const auto pixel = [&](double xMm, double yMm) {
      const int x = static_cast<int>(std::floor(xMm * r.pxPerMm));
      const int y = static_cast<int>(std::floor(yMm * r.pxPerMm));
      return x < 0 || y < 0 || x >= r.width || y >= r.height ? 255 : r.At(x, y);
    };
    for (const PdfWord* w : labels) {
      EXPECT_GE(w->bottom - w->top, 2.5) << w->text;
      // No line crosses the word's box: the ring around it, 0.5 mm wide, is blank.
      int ink = 0;
      const double step = 1 / r.pxPerMm;
      for (double y = w->top - 0.5; y <= w->bottom + 0.5; y += step) {
        for (double x = w->left - 0.5; x <= w->right + 0.5; x += step) {
          const bool inBox =
              x > w->left - 0.1 && x < w->right + 0.1 && y > w->top - 0.1 && y < w->bottom + 0.1;
          ink += !inBox && pixel(x, y) < 160 ? 1 : 0;
        }
      }
      EXPECT_EQ(ink, 0) << w->text << " at " << w->left << ", " << w->top;
    }
    // The room page 1 leaves: the largest blank rectangle inside the band in
    // the map's proportions, the map itself counted as blank and the squares
    // as taken. The map is
    // most of it.
    const double mapLeft = heading->left;
    const double mapTop = heading->top;
    const double mapAspect = (gridRight - mapLeft) / (gridBottom - mapTop);
    const int cols = static_cast<int>(innerRight - innerLeft);
    const int rows = static_cast<int>(innerBottom - innerTop);
    std::vector<int> sum(static_cast<std::size_t>((cols + 1) * (rows + 1)), 0);
    const auto at = [&](int i, int j) -> int& {
      return sum[static_cast<std::size_t>(j * (cols + 1) + i)];
    };
    for (int j = 0; j < rows; ++j) {
      for (int i = 0; i < cols; ++i) {
        const double x0 = innerLeft + i;
        const double y0 = innerTop + j;
        // The squares are no room, blank inside as they are.
        bool inked = x0 + 1 > block.minX && x0 < block.minX + 101.6 && y0 + 1 > block.minY &&
                     y0 < block.minY + 101.6;
        const bool inMap = x0 + 1 > mapLeft && x0 < gridRight && y0 + 1 > mapTop && y0 < gridBottom;
        for (double y = y0; !inMap && !inked && y < y0 + 1; y += 1 / r.pxPerMm) {
          for (double x = x0; !inked && x < x0 + 1; x += 1 / r.pxPerMm) {
            inked = pixel(x, y) < 200;
          }
        }
        at(i + 1, j + 1) = at(i, j + 1) + at(i + 1, j) - at(i, j) + (inked ? 1 : 0);
      }
    }
    int room = 0;
    for (int j = 0; j < rows; ++j) {
      for (int i = 0; i < cols; ++i) {
        for (int h = room + 1; j + h <= rows; ++h) {
          const int w = static_cast<int>(std::lround(mapAspect * h));
          if (i + w > cols || at(i + w, j + h) - at(i, j + h) - at(i + w, j) + at(i, j) > 0) {
            break;
          }
          room = h;
        }
      }
    }
    EXPECT_GE(gridBottom - mapTop, 0.8 * room) << "room " << room << " mm tall";
    EXPECT_GT(gridBottom - mapTop, c.paper.widthMm > smallest.widthMm ? 100 : 40);
  }
}

TEST_F(PatternFilesTest, NoRegistrationCrossIsPrintedOverALine) {
  SKIP_WITHOUT_POPPLER();
  // Real designs: around every cross the raster shows the cross and the
  // band's shading only, no ink of a line of the pattern.
  struct Case {
    DesignInputs design;
    PatternOptions options;
    PaperKind paper;
  };
  DesignInputs wide;
  wide.diameter = 300;
  wide.height = 120;
  wide.overhang = 8;
  wide.panels = 16;
  wide.points = 30;
  const Case cases[] = {{{}, {}, PaperKind::A4},
                        {{}, {}, PaperKind::Letter},
                        {{}, {1, 2, 20, 1}, PaperKind::A4},
                        {{}, {1, 2, 20, 1}, PaperKind::A3},
                        {wide, {}, PaperKind::A4},
                        {wide, {}, PaperKind::Letter}};
  constexpr double kArm = 4;     // the cross's arms, as drawn
  constexpr double kCircle = 2;  // and its circle's radius
  int crosses = 0;
  for (const Case& c : cases) {
    GenerateDesign(record_, c.design);
    pattern_ = BuildPattern(record_, c.options);
    tiling_ = *TilePattern(pattern_, c.paper, [](const std::string& m) { ADD_FAILURE() << m; });
    const std::string path = Write("gore.pdf");
    for (std::size_t page = 0; page < tiling_.tiles.size(); ++page) {
      const PatternTile& tile = tiling_.tiles[page];
      for (const PatternPoint& p : tile.crosses) {
        ++crosses;
        const double x = kPageMarginMm + p.x - tile.left;
        const double y = kPageMarginMm + tile.top - p.y;
        const Raster r =
            RasterOf(path, static_cast<int>(page) + 1, 254, x - kArm, y - kArm, 2 * kArm, 2 * kArm);
        int stray = 0;
        for (int j = 0; j < r.height; ++j) {
          for (int i = 0; i < r.width; ++i) {
            const double dx = r.leftMm + (i + 0.5) / r.pxPerMm - x;
            const double dy = r.topMm + (j + 0.5) / r.pxPerMm - y;
            const bool onCross = std::fabs(dx) < 0.4 || std::fabs(dy) < 0.4 ||
                                 std::fabs(std::hypot(dx, dy) - kCircle) < 0.4;
            // The glue band's shading is light grey; every line is darker.
            stray += !onCross && r.At(i, j) < 200 ? 1 : 0;
          }
        }
        EXPECT_EQ(stray, 0) << "page " << page + 1 << ", cross at " << x << ", " << y;
      }
    }
  }
  EXPECT_GT(crosses, 200);
}

TEST_F(PatternFilesTest, PageOneNamesEveryLineInItsLegendAndThePagesLeftOut) {
  SKIP_WITHOUT_POPPLER();
  // 300 cm on A4: two sheets wholly inside the panel are left out.
  DesignInputs in;
  in.diameter = 300;
  in.height = 120;
  in.overhang = 8;
  in.panels = 16;
  in.points = 30;
  GenerateDesign(record_, in);
  pattern_ = BuildPattern(record_, {});
  tiling_ = *TilePattern(pattern_, PaperKind::A4, [](const std::string& m) { ADD_FAILURE() << m; });
  const std::string path = Write("gore.pdf");
  ASSERT_EQ(PdfPageSizes(path).size(), 26U);
  std::string text;
  for (const PdfWord& word : PdfWords(path, 1)) {
    text += word.text + " ";
  }
  for (const char* entry : {"Cut line \u2702", "Sew line", "Notch", "Grain line",
                            "Trim line: paper only", "Overlap: glue here"}) {
    EXPECT_NE(text.find(std::string(entry) + " "), std::string::npos) << entry << " in " << text;
  }
  EXPECT_NE(text.find("26 pages (2 left out: nothing new on them):"), std::string::npos) << text;
  // The assembly map names the printed pages only.
  EXPECT_NE(text.find(" C6 "), std::string::npos) << text;
  EXPECT_EQ(text.find(" C7 "), std::string::npos) << text;
  EXPECT_EQ(text.find(" C8 "), std::string::npos) << text;
}

TEST_F(PatternFilesTest, SvgIsOneTrueSizeSheetWithFourLayers) {
  const SvgContents svg = ReadSvg(Write("gore.svg"));
  ASSERT_TRUE(svg.wellFormed);
  // The pattern and its margins, and the text column left of it.
  const double w = pattern_.bounds.maxX - pattern_.bounds.minX + 20 + kSvgTextColumnMm;
  const double h = pattern_.bounds.maxY - pattern_.bounds.minY + 20;
  char expected[64];
  std::snprintf(expected, sizeof expected, "%.3fmm", w);
  EXPECT_EQ(svg.width, expected);
  std::snprintf(expected, sizeof expected, "%.3fmm", h);
  EXPECT_EQ(svg.height, expected);
  std::snprintf(expected, sizeof expected, "0 0 %.3f %.3f", w, h);
  EXPECT_EQ(svg.viewBox, expected);
  EXPECT_EQ(svg.layerIds, (std::vector<std::string>{"cut", "sew", "marks", "text"}));
  for (const std::string& id : svg.layerIds) {
    EXPECT_EQ(svg.layerModes.at(id), "layer") << id;
    EXPECT_FALSE(svg.layerLabels.at(id).empty()) << id;
  }
  EXPECT_GE(svg.textLayers.size(), pattern_.labels.size());
  for (const std::string& layer : svg.textLayers) {
    EXPECT_EQ(layer, "text");
  }
}

// The path's vertices, in pattern coordinates, and its arcs' radii.
struct PathVertices {
  std::vector<OutlineVertex> vertices;
  std::vector<double> radii;
  bool closed = false;
};

PathVertices VerticesOf(const std::string& d, double left, double top) {
  PathVertices out;
  for (const PathCommand& c : ParsePathData(d)) {
    const std::size_t n = c.numbers.size();
    if (c.letter == 'Z') {
      out.closed = true;
      continue;
    }
    if (n < 2 || (c.letter == 'A' && n != 7)) {
      ADD_FAILURE() << "bad " << c.letter << " command";
      return out;
    }
    if (c.letter == 'A') {
      out.radii.push_back(c.numbers[0]);
      if (!out.vertices.empty()) {
        // Sweep flag 0 is counter-clockwise on the sheet and on the pattern.
        out.vertices.back().bulge = c.numbers[4] == 0 ? 1 : -1;
      }
    }
    out.vertices.push_back({c.numbers[n - 2] + left, top - c.numbers[n - 1], 0});
  }
  // The last command comes back to the first vertex when it is an arc.
  if (out.vertices.size() > 1 && std::abs(out.vertices.back().x - out.vertices.front().x) < 1e-9 &&
      std::abs(out.vertices.back().y - out.vertices.front().y) < 1e-9) {
    out.vertices.front().bulge = out.vertices.back().bulge;
    out.vertices.pop_back();
  }
  return out;
}

TEST_F(PatternFilesTest, SvgTitleAndLegendStandClearOfThePattern) {
  // Even a pattern narrower than its title block: the block and the legend
  // in their column, the pattern right of it.
  pattern_ = HandPattern();
  for (OutlineVertex& v : pattern_.cutLine) {
    v.x /= 10;
  }
  pattern_.bounds.minX /= 10;
  pattern_.bounds.maxX /= 10;
  const SvgContents svg = ReadSvg(Write("gore.svg"));
  ASSERT_TRUE(svg.wellFormed);
  int block = 0;
  bool legend = false;
  for (const SvgText& text : svg.texts) {
    if (text.anchored) {
      continue;  // a label on the pattern
    }
    ++block;
    legend = legend || text.text.rfind("Sew line: dashed blue", 0) == 0;
    // A generous width for DejaVu Sans at 3.5 mm: 0.65 em a character.
    EXPECT_LE(text.x + 0.65 * 3.5 * static_cast<double>(text.text.size()),
              kPageMarginMm + kSvgTextColumnMm)
        << text.text;
  }
  EXPECT_GE(block, 14);
  EXPECT_TRUE(legend);
  // The pattern's leftmost point lies right of the column.
  const double patternLeft = kPageMarginMm + kSvgTextColumnMm;
  for (const SvgText& text : svg.texts) {
    EXPECT_GE(text.anchored ? text.x + 1 : patternLeft, patternLeft) << text.text;
  }
}

TEST_F(PatternFilesTest, SvgCutAndSewAreClosedPathsThroughTheVertices) {
  const SvgContents svg = ReadSvg(Write("gore.svg"));
  const double left = pattern_.bounds.minX - 10 - kSvgTextColumnMm;
  const double top = pattern_.bounds.maxY + 10;
  for (const auto& [layer, outline] :
       {std::pair{"cut", &pattern_.cutLine}, std::pair{"sew", &pattern_.sewLine}}) {
    int paths = 0;
    for (const SvgPath& path : svg.paths) {
      if (path.layer != layer) {
        continue;
      }
      ++paths;
      const PathVertices v = VerticesOf(path.d, left, top);
      EXPECT_TRUE(v.closed) << layer;
      ASSERT_EQ(v.vertices.size(), outline->size()) << layer;
      for (std::size_t i = 0; i < outline->size(); ++i) {
        const OutlineVertex& want = (*outline)[i];
        EXPECT_NEAR(v.vertices[i].x, want.x, 0.0005) << layer << " " << i;
        EXPECT_NEAR(v.vertices[i].y, want.y, 0.0005) << layer << " " << i;
        EXPECT_EQ(v.vertices[i].bulge > 0, want.bulge > 0) << layer << " " << i;
      }
      // One arc, whose radius is the chord's over 2 sin(a / 2).
      ASSERT_EQ(v.radii.size(), 1u);
      const double chord =
          std::hypot((*outline)[1].x - (*outline)[0].x, (*outline)[1].y - (*outline)[0].y);
      const double a = 4 * std::atan((*outline)[0].bulge);
      EXPECT_NEAR(v.radii[0], chord / (2 * std::sin(a / 2)), 0.0005) << layer;
    }
    EXPECT_EQ(paths, 1) << layer;
  }
}

TEST_F(PatternFilesTest, DxfHasUnitsLayersAndClosedPolylines) {
  const struct {
    PatternUnits units;
    int insUnits;
    int measurement;
    double scale;
  } cases[] = {{PatternUnits::Metric, 4, 1, 1}, {PatternUnits::Inches, 1, 0, 1 / 25.4}};
  for (const auto& c : cases) {
    info_.units = c.units;
    DxfContents dxf;
    ASSERT_TRUE(ReadDxf(Write("gore.dxf"), dxf));
    EXPECT_EQ(dxf.intVariables["$INSUNITS"], c.insUnits);
    EXPECT_EQ(dxf.intVariables["$MEASUREMENT"], c.measurement);
    std::set<int> colours;
    for (const char* layer : {"CUT", "SEW", "MARK", "TEXT"}) {
      ASSERT_TRUE(dxf.layerColours.contains(layer)) << layer;
      colours.insert(dxf.layerColours[layer]);
    }
    EXPECT_EQ(colours.size(), 4u);
    // Told apart without colour too: the sew line dashed as the pages draw
    // it (3 mm dashes, 2 mm gaps, in the drawing's units), the cut line
    // solid and heavier.
    EXPECT_EQ(dxf.layerLineTypes["CUT"], "CONTINUOUS");
    EXPECT_EQ(dxf.layerLineTypes["SEW"], "DASHED");
    ASSERT_TRUE(dxf.lineTypeDashes.contains("CONTINUOUS"));
    EXPECT_TRUE(dxf.lineTypeDashes["CONTINUOUS"].empty());
    ASSERT_EQ(dxf.lineTypeDashes["DASHED"].size(), 2u);
    EXPECT_NEAR(dxf.lineTypeDashes["DASHED"][0], 3 * c.scale, 1e-9);
    EXPECT_NEAR(dxf.lineTypeDashes["DASHED"][1], -2 * c.scale, 1e-9);
    EXPECT_NEAR(dxf.lineTypeLengths["DASHED"], 5 * c.scale, 1e-9);
    EXPECT_EQ(dxf.layerWeights["CUT"], 30);
    EXPECT_EQ(dxf.layerWeights["SEW"], 20);
    EXPECT_EQ(dxf.entitiesWithoutLayer, 0);
    ASSERT_EQ(dxf.polylines.size(), 2u);
    for (const DxfPolyline& polyline : dxf.polylines) {
      const Outline& want = polyline.layer == "CUT" ? pattern_.cutLine : pattern_.sewLine;
      EXPECT_TRUE(polyline.layer == "CUT" || polyline.layer == "SEW") << polyline.layer;
      EXPECT_EQ(polyline.flags & 1, 1) << polyline.layer;
      ASSERT_EQ(polyline.vertices.size(), want.size()) << polyline.layer;
      for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(polyline.vertices[i].x, want[i].x * c.scale, 0.001 * c.scale);
        EXPECT_NEAR(polyline.vertices[i].y, want[i].y * c.scale, 0.001 * c.scale);
        EXPECT_NEAR(polyline.vertices[i].bulge, want[i].bulge, 1e-9);
      }
    }
    EXPECT_NE(dxf.polylines[0].layer, dxf.polylines[1].layer);
    EXPECT_EQ(dxf.lineLayers.size(), 1 + pattern_.grainHead.size() + pattern_.notches.size() +
                                         pattern_.centreDimension.size());
    for (const std::string& layer : dxf.lineLayers) {
      EXPECT_EQ(layer, "MARK");
    }
    ASSERT_FALSE(dxf.texts.empty());
    for (const DxfText& text : dxf.texts) {
      EXPECT_EQ(text.layer, "TEXT") << text.text;
    }
  }
}

TEST_F(PatternFilesTest, SameInputsGiveTheSameBytes) {
  for (const char* name : {"gore.svg", "gore.dxf"}) {
    const std::string first = ReadFileBytes(Write(std::string("a") + name));
    EXPECT_EQ(ReadFileBytes(Write(std::string("b") + name)), first) << name;
  }
  // The PDF differs in its creation date only.
  std::string a = ReadFileBytes(Write("a.pdf"));
  std::string b = ReadFileBytes(Write("b.pdf"));
  ASSERT_EQ(a.size(), b.size());
  const std::size_t date = a.find("/CreationDate (");
  ASSERT_NE(date, std::string::npos);
  const std::size_t end = a.find(')', date);
  a.erase(date, end - date);
  b.erase(date, end - date);
  EXPECT_TRUE(a == b);
}

TEST_F(PatternFilesTest, FailureLeavesNoFileBehind) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("taken.svg"));
  const struct {
    const char* name;
    PatternFormat format;
  } cases[] = {{"missing/gore.pdf", PatternFormat::Pdf},
               {"missing/gore.dxf", PatternFormat::Dxf},
               {"taken.svg", PatternFormat::Svg}};
  for (const auto& c : cases) {
    std::string error;
    const std::string path = QDir(dir_.path()).filePath(c.name).toStdString();
    EXPECT_FALSE(WritePatternFile(path, c.format, record_, pattern_, tiling_, info_, error))
        << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_EQ(Entries(), QStringList{"taken.svg"}) << c.name << ": " << error;
  }
}

}  // namespace

// Every family's piece goes to the files as the dome's gore does: dxflib
// reads back its cut and sew lines, and the title block names the family;
// poppler finds the family and the count to cut on the PDF's first page.
TEST_F(PatternFilesTest, EveryFamilysPieceReadsBackFromTheDxfAndThePdf) {
  SKIP_WITHOUT_POPPLER();
  const ShowMessage fail = [](const std::string& message) { ADD_FAILURE() << message; };
  for (const CanopyFamily family :
       {CanopyFamily::Flat, CanopyFamily::Parasheet, CanopyFamily::Conical, CanopyFamily::Cross,
        CanopyFamily::Annular}) {
    CanopyParameters parameters;
    parameters.family = family;
    const std::string title(FamilyTitle(family));
    SCOPED_TRACE(title);
    pattern_ = BuildCanopyPattern(parameters, PatternOptions{});
    const std::optional<PatternTiling> tiling = TilePattern(pattern_, PaperKind::A4, fail);
    ASSERT_TRUE(tiling);
    tiling_ = *tiling;
    DxfContents dxf;
    ASSERT_TRUE(ReadDxf(Write("piece.dxf"), dxf));
    ASSERT_EQ(dxf.polylines.size(), 2u);
    for (const DxfPolyline& polyline : dxf.polylines) {
      const Outline& want = polyline.layer == "CUT" ? pattern_.cutLine : pattern_.sewLine;
      ASSERT_EQ(polyline.vertices.size(), want.size()) << polyline.layer;
      for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(polyline.vertices[i].x, want[i].x, 0.001);
        EXPECT_NEAR(polyline.vertices[i].y, want[i].y, 0.001);
      }
    }
    bool named = false;
    for (const DxfText& text : dxf.texts) {
      named = named || text.text == "Canopy: " + title;
    }
    EXPECT_TRUE(named);
    const std::vector<PdfWord> words = PdfWords(Write("piece.pdf"), 1);
    std::string page;
    for (const PdfWord& word : words) {
      page += word.text + " ";
    }
    EXPECT_NE(page.find("Canopy: " + title), std::string::npos) << page;
    // Its legend names the line points, which stand where a gore's notches do.
    EXPECT_NE(page.find("Line point"), std::string::npos) << page;
    EXPECT_EQ(page.find("Notch"), std::string::npos) << page;
    EXPECT_NE(page.find(CutCountText(pattern_.nPanels)), std::string::npos) << page;
  }
}
