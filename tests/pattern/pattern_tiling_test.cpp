#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pattern/pattern.h"
#include "tests/pattern/outline_checks.h"
#include "tests/support/design_inputs.h"

namespace {

using outline_checks::P;

GorePattern PolygonPattern(std::vector<PatternPoint> corners) {
  GorePattern g;
  for (const PatternPoint& p : corners) {
    g.cutLine.push_back({p.x, p.y, 0});
  }
  g.sewLine = g.cutLine;
  g.bounds.minX = g.bounds.maxX = corners[0].x;
  g.bounds.minY = g.bounds.maxY = corners[0].y;
  for (const PatternPoint& p : corners) {
    g.bounds.minX = std::min(g.bounds.minX, p.x);
    g.bounds.maxX = std::max(g.bounds.maxX, p.x);
    g.bounds.minY = std::min(g.bounds.minY, p.y);
    g.bounds.maxY = std::max(g.bounds.maxY, p.y);
  }
  return g;
}

GorePattern Box(double width, double height) {
  return PolygonPattern(
      {{-width / 2, 0}, {width / 2, 0}, {width / 2, height}, {-width / 2, height}});
}

// The tiles cover the cut line's box and this much besides.
constexpr double kSpare = 2 * kOutlineSpareMm;

ShowMessage Refuse() {
  return [](const std::string& m) { ADD_FAILURE() << "unexpected message: " << m; };
}

// The tiles that hold the pattern (not an info sheet of its own).
std::vector<PatternTile> PatternTiles(const PatternTiling& t) {
  std::vector<PatternTile> tiles;
  for (const PatternTile& tile : t.tiles) {
    if (tile.holdsPattern) {
      tiles.push_back(tile);
    }
  }
  return tiles;
}

// The pattern's lines as the pages draw them: the cut and sew lines (arcs
// as chords within 0.01 mm), the grain line and its heads, the centre
// line's dimension line, the notches and the bottom chord with its symbol.
std::vector<std::pair<P, P>> DrawnLines(const GorePattern& g) {
  std::vector<std::pair<P, P>> lines;
  for (const Outline* outline : {&g.cutLine, &g.sewLine}) {
    const std::vector<P> points = outline_checks::Points(SampleOutline(*outline, 0.01));
    for (std::size_t i = 0; i < points.size(); ++i) {
      lines.emplace_back(points[i], points[(i + 1) % points.size()]);
    }
  }
  lines.emplace_back(outline_checks::Of(g.grainLine.from), outline_checks::Of(g.grainLine.to));
  for (const std::vector<PatternLine>* marks :
       {&g.grainHead, &g.centreDimension, &g.notches, &g.bottomChord}) {
    for (const PatternLine& line : *marks) {
      lines.emplace_back(outline_checks::Of(line.from), outline_checks::Of(line.to));
    }
  }
  return lines;
}

// Does the segment a-b meet the rectangle: an end inside it, or a side crossed?
bool MeetsRect(P a, P b, double left, double bottom, double right, double top) {
  const auto inside = [&](P p) {
    return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
  };
  const P corners[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
  bool meets = inside(a) || inside(b);
  for (int k = 0; k < 4 && !meets; ++k) {
    meets = outline_checks::SegmentsMeet(a, b, corners[k], corners[(k + 1) % 4]);
  }
  return meets;
}

// Whether the printed tiles hang together by the bands they share: every
// one reached from the first through printed neighbours.
bool OneGroup(const std::vector<PatternTile>& tiles) {
  std::set<std::pair<int, int>> left;
  for (const PatternTile& tile : tiles) {
    left.insert({tile.column, tile.row});
  }
  std::vector<std::pair<int, int>> queue{*left.begin()};
  left.erase(left.begin());
  for (std::size_t q = 0; q < queue.size(); ++q) {
    const auto [c, r] = queue[q];
    for (const std::pair<int, int>& next :
         {std::pair{c - 1, r}, std::pair{c + 1, r}, std::pair{c, r - 1}, std::pair{c, r + 1}}) {
      if (left.erase(next) == 1) {
        queue.push_back(next);
      }
    }
  }
  return left.empty();
}

TEST(PatternTilingTest, ColumnsAndRowsForHandCheckedSizes) {
  // A4 portrait: printable 190 x 277 mm, steps of 180 and 267 mm.
  struct Size {
    double width, height;
    int columns, rows;
    bool landscape;
  };
  const Size sizes[] = {
      {190, 277, 1, 1, false},  // exactly one printable area
      {1, 1, 1, 1, false},
      {191, 277, 2, 1, false},  // a millimetre more: a second column
      {370, 544, 2, 2, false},  // two steps and the overlap
      {371, 545, 2, 3, true},   // portrait 3 x 3, landscape 2 x 3
      // 400 x 150: portrait needs 3 x 1, landscape (277 wide) 2 x 1.
      {400, 150, 2, 1, true},
      // 277 x 190 fits one landscape page, needs 2 x 1 portrait.
      {277, 190, 1, 1, true},
      // 500 x 400: portrait 3 x 2, landscape (267 x 180 steps) 2 x 3: a tie.
      {500, 400, 3, 2, false},
  };
  for (const Size& s : sizes) {
    SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
    // The sizes the tiles cover: the box and the spare around it.
    const std::optional<PatternTiling> t =
        TilePattern(Box(s.width - kSpare, s.height - kSpare), PaperKind::A4, Refuse());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->landscape, s.landscape);
    EXPECT_EQ(t->columns, s.columns);
    EXPECT_EQ(t->rows, s.rows);
    EXPECT_EQ(PatternTiles(*t).size(), static_cast<std::size_t>(s.columns * s.rows));
    EXPECT_EQ(t->pageWidthMm, s.landscape ? 297 : 210);
    EXPECT_EQ(t->pageHeightMm, s.landscape ? 210 : 297);
    EXPECT_EQ(t->printableWidthMm, t->pageWidthMm - 20);
    EXPECT_EQ(t->printableHeightMm, t->pageHeightMm - 20);
  }
}

TEST(PatternTilingTest, TilesCoverThePatternInPageOrder) {
  DesignRecord record;
  GenerateDesign(record);
  const GorePattern g = BuildPattern(record, {});
  for (const PaperKind paper :
       {PaperKind::A4, PaperKind::Letter, PaperKind::A3, PaperKind::Legal, PaperKind::Single}) {
    const std::optional<PatternTiling> t = TilePattern(g, paper, Refuse());
    ASSERT_TRUE(t);
    const double w = t->printableWidthMm;
    const double h = t->printableHeightMm;
    const std::vector<PatternTile> tiles = PatternTiles(*t);
    ASSERT_FALSE(tiles.empty());
    // The grid's steps are the printable size less the overlap, and the whole
    // bounding box lies within the tiles.
    double left = 1e300, right = -1e300, top = -1e300, bottom = 1e300;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      const PatternTile& a = tiles[i];
      EXPECT_NEAR(a.left - tiles[0].left, (a.column - tiles[0].column) * (w - kTileOverlapMm),
                  1e-9);
      EXPECT_NEAR(tiles[0].top - a.top, (a.row - tiles[0].row) * (h - kTileOverlapMm), 1e-9);
      if (i > 0) {
        const PatternTile& b = tiles[i - 1];
        EXPECT_TRUE(a.row > b.row || (a.row == b.row && a.column > b.column));
      }
      left = std::min(left, a.left);
      right = std::max(right, a.left + w);
      top = std::max(top, a.top);
      bottom = std::min(bottom, a.top - h);
    }
    // No line reaches the edge of the area the tiles print: the widest,
    // half of it on each side of the outline, with a line width to spare.
    const double spare = 0.15 + 0.3;
    EXPECT_LE(left, g.bounds.minX - spare);
    EXPECT_GE(right, g.bounds.maxX + spare);
    EXPECT_GE(top, g.bounds.maxY + spare);
    EXPECT_LE(bottom, g.bounds.minY - spare);
  }
}

TEST(PatternTilingTest, SkipsTilesThatHoldNoPartOfThePattern) {
  // A right triangle 1000 mm on its legs: tiles beyond its long side hold
  // nothing though they lie within its bounding box; tiles well inside hold
  // no line and are left out too.
  const GorePattern g = PolygonPattern({{0, 0}, {1000, 0}, {0, 1000}});
  const std::optional<PatternTiling> t = TilePattern(g, PaperKind::A4, Refuse());
  ASSERT_TRUE(t);
  const double w = t->printableWidthMm;
  const double h = t->printableHeightMm;
  const std::vector<PatternTile> tiles = PatternTiles(*t);
  std::set<std::pair<int, int>> printed;
  for (const PatternTile& tile : tiles) {
    printed.insert({tile.column, tile.row});
  }
  const std::vector<P> triangle{{0, 0}, {1000, 0}, {0, 1000}};
  const PatternTile& any = tiles.front();
  int skipped = 0;
  int inside = 0;
  int leftOut = 0;
  for (int r = 0; r < t->rows; ++r) {
    for (int c = 0; c < t->columns; ++c) {
      const double left = any.left + (c - any.column) * (w - kTileOverlapMm);
      const double top = any.top - (r - any.row) * (h - kTileOverlapMm);
      // Does the tile's rectangle meet the triangle? Its corners inside, or
      // the triangle's corner inside it, or the hypotenuse x + y = 1000
      // crossing it within the triangle's quadrant.
      const double x1 = std::max(left, 0.0);
      const double y1 = std::max(top - h, 0.0);
      const bool meets = left + w >= 0 && top >= 0 && x1 + y1 <= 1000;
      const bool isPrinted = printed.count({c, r}) == 1;
      if (isPrinted) {
        // It shows something no printed neighbour shows: the triangle meets
        // it beyond the bands it shares with them.
        const double ownLeft = left + (printed.count({c - 1, r}) ? kTileOverlapMm : 0);
        const double ownRight = left + w - (printed.count({c + 1, r}) ? kTileOverlapMm : 0);
        const double ownTop = top - (printed.count({c, r - 1}) ? kTileOverlapMm : 0);
        const double ownBottom = top - h + (printed.count({c, r + 1}) ? kTileOverlapMm : 0);
        EXPECT_TRUE(ownRight >= 0 && ownTop >= 0 &&
                    std::max(ownLeft, 0.0) + std::max(ownBottom, 0.0) <= 1000)
            << c << ", " << r;
      } else {
        leftOut += meets ? 1 : 0;
      }
      EXPECT_TRUE(meets || !isPrinted) << c << ", " << r;
      skipped += meets ? 0 : 1;
      const bool wholly = outline_checks::Inside(triangle, {left, top}) &&
                          outline_checks::Inside(triangle, {left + w, top - h}) &&
                          outline_checks::Inside(triangle, {left + w, top}) &&
                          outline_checks::Inside(triangle, {left, top - h});
      inside += wholly ? 1 : 0;
      EXPECT_FALSE(wholly && isPrinted) << c << ", " << r;
    }
  }
  EXPECT_GT(skipped, 3);
  EXPECT_GT(inside, 0);
  // Tiles that meet the triangle only where their neighbours show it, or
  // only inside it, are left out, and still every point of its outline is
  // on a printed tile.
  EXPECT_GT(leftOut, inside);
  EXPECT_EQ(t->leftOut, leftOut);
  for (int side = 0; side < 3; ++side) {
    const P a = triangle[side];
    const P b = triangle[(side + 1) % 3];
    for (double f = 0; f <= 1; f += 0.002) {
      const double x = a.x + f * (b.x - a.x);
      const double y = a.y + f * (b.y - a.y);
      bool covered = false;
      for (const PatternTile& tile : tiles) {
        covered =
            covered || (x >= tile.left && x <= tile.left + w && y <= tile.top && y >= tile.top - h);
      }
      ASSERT_TRUE(covered) << x << ", " << y;
    }
  }
}

TEST(PatternTilingTest, TilesWithNothingOnThemAreLeftOut) {
  // 300 cm on A4: C7 and C8 lie wholly inside the panel, between its sides,
  // and no line reaches them.
  DesignInputs in;
  in.diameter = 300;
  in.height = 120;
  in.overhang = 8;
  in.panels = 16;
  in.points = 30;
  DesignRecord record;
  GenerateDesign(record, in);
  const std::optional<PatternTiling> wide =
      TilePattern(BuildPattern(record, {}), PaperKind::A4, Refuse());
  ASSERT_TRUE(wide);
  std::set<std::string> labels;
  for (const PatternTile& tile : wide->tiles) {
    labels.insert(tile.label);
  }
  EXPECT_EQ(labels.count("C6") + labels.count("C7") + labels.count("C8") + labels.count("C9"), 2U)
      << "C6 and C9 hold the sides' meeting and the hem";
  EXPECT_EQ(labels.count("C7") + labels.count("C8"), 0U);
  EXPECT_EQ(wide->leftOut, 2);
  EXPECT_EQ(wide->tiles.size(), 26U);

  // A grain line alone in the middle of a box 2 m square: the tiles that
  // show it are printed, and so are the blank ones that join them to the
  // ring of the box's edges, so that every page can be taped to the rest.
  GorePattern island = Box(2000, 2000);
  island.grainLine = {{0, 800}, {0, 1200}};
  const std::optional<PatternTiling> joined = TilePattern(island, PaperKind::A4, Refuse());
  ASSERT_TRUE(joined);
  EXPECT_TRUE(OneGroup(PatternTiles(*joined)));
  EXPECT_GT(joined->leftOut, 0);

  // Designs on every paper: every piece of every line lies on a printed
  // tile, the printed tiles hang together, and a tile that shows no line
  // is printed only to join them.
  std::vector<DesignInputs> designs = {{}, in};
  designs.push_back(in);
  designs.back().diameter = 1500;
  designs.back().height = 750;
  designs.back().overhang = 150;
  designs.back().panels = 8;
  std::mt19937_64 random(20261224);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int k = 0; k < 4; ++k) {
    DesignInputs d;
    d.diameter = 100 + 900 * unit(random);
    d.height = d.diameter * (0.2 + 0.5 * unit(random));
    d.panels = static_cast<int16_t>(4 + 20 * unit(random));
    d.overhang = d.diameter * 3.14159 / d.panels / 2 * (0.1 + 0.5 * unit(random));
    designs.push_back(d);
  }
  int leftOut = 0;
  int joining = 0;
  for (const DesignInputs& d : designs) {
    SCOPED_TRACE(d.diameter);
    GenerateDesign(record, d);
    for (const PatternOptions& options : {PatternOptions{}, PatternOptions{1, 2, 20, 1}}) {
      const GorePattern g = BuildPattern(record, options);
      const std::vector<std::pair<P, P>> lines = DrawnLines(g);
      for (const PaperKind paper :
           {PaperKind::A4, PaperKind::Letter, PaperKind::A3, PaperKind::Legal}) {
        const std::optional<PatternTiling> t = TilePattern(g, paper, Refuse());
        ASSERT_TRUE(t);
        const std::vector<PatternTile> tiles = PatternTiles(*t);
        EXPECT_TRUE(OneGroup(tiles));
        leftOut += t->leftOut;
        const double w = t->printableWidthMm;
        const double h = t->printableHeightMm;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
          const PatternTile& tile = tiles[i];
          bool shows = false;
          for (const auto& [a, b] : lines) {
            shows = shows || MeetsRect(a, b, tile.left, tile.top - h, tile.left + w, tile.top);
          }
          std::vector<PatternTile> others = tiles;
          others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
          EXPECT_TRUE(shows || !OneGroup(others)) << tile.label << " is blank";
          joining += shows ? 0 : 1;
        }
        for (const auto& [a, b] : lines) {
          for (const P p : {a, b, P{(a.x + b.x) / 2, (a.y + b.y) / 2}}) {
            bool covered = false;
            for (const PatternTile& tile : tiles) {
              covered = covered || (p.x >= tile.left && p.x <= tile.left + w && p.y <= tile.top &&
                                    p.y >= tile.top - h);
            }
            ASSERT_TRUE(covered) << p.x << ", " << p.y;
          }
        }
      }
    }
  }
  EXPECT_GT(leftOut, 20);
  // Joining the groups costs few pages: 13 against 8837 left out here.
  EXPECT_LT(joining * 100, leftOut);
}

TEST(PatternTilingTest, NeighboursShareTheirCrossesInsideBothPrintableAreas) {
  DesignRecord record;
  DesignInputs in;
  in.diameter = 300;
  in.height = 200;
  in.overhang = 20;
  GenerateDesign(record, in);
  const GorePattern g = BuildPattern(record, {});
  for (const PaperKind paper : {PaperKind::A4, PaperKind::Letter}) {
    const std::optional<PatternTiling> t = TilePattern(g, paper, Refuse());
    ASSERT_TRUE(t);
    std::map<std::string, PatternTile> byLabel;
    for (const PatternTile& tile : PatternTiles(*t)) {
      byLabel[tile.label] = tile;
    }
    ASSERT_GT(byLabel.size(), 6U);
    const double w = t->printableWidthMm;
    const double h = t->printableHeightMm;
    const auto within = [&](const PatternTile& tile, PatternPoint p) {
      return p.x - kCrossArmMm >= tile.left && p.x + kCrossArmMm <= tile.left + w &&
             p.y + kCrossArmMm <= tile.top && p.y - kCrossArmMm >= tile.top - h;
    };
    int shared = 0;
    for (const auto& [label, tile] : byLabel) {
      // Every neighbour named is printed, and names this tile back.
      const std::pair<std::string, std::string PatternTile::*> sides[] = {
          {tile.above, &PatternTile::below},
          {tile.below, &PatternTile::above},
          {tile.leftOf, &PatternTile::rightOf},
          {tile.rightOf, &PatternTile::leftOf}};
      std::size_t neighbours = 0;
      for (const auto& [other, back] : sides) {
        if (other.empty()) {
          continue;
        }
        ++neighbours;
        ASSERT_EQ(byLabel.count(other), 1U) << label << " names " << other;
        const PatternTile& n = byLabel[other];
        EXPECT_EQ(n.*back, label);
        // The crosses of their shared band: two of them (one where a line
        // leaves free paper for no more), on both sheets, inside both
        // printable areas, and in the overlap of the two.
        int common = 0;
        for (const PatternPoint& p : tile.crosses) {
          for (const PatternPoint& q : n.crosses) {
            if (p.x == q.x && p.y == q.y && within(tile, p) && within(n, p)) {
              ++common;
            }
          }
        }
        EXPECT_GE(common, 1) << label << " and " << other;
        EXPECT_LE(common, 2) << label << " and " << other;
        shared += common;
      }
      EXPECT_GE(tile.crosses.size(), neighbours) << label;
      EXPECT_LE(tile.crosses.size(), 2 * neighbours) << label;
      // Labels: column letter, row number.
      EXPECT_EQ(label, std::string(1, static_cast<char>('A' + tile.column)) +
                           std::to_string(tile.row + 1));
      // The sheet maps the printable corner to the tile's corner.
      for (const PatternPoint& p : tile.crosses) {
        const double pageX = kPageMarginMm + p.x - tile.left;
        const double pageY = kPageMarginMm + tile.top - p.y;
        EXPECT_GE(pageX - kCrossArmMm, kPageMarginMm);
        EXPECT_LE(pageX + kCrossArmMm, t->pageWidthMm - kPageMarginMm);
        EXPECT_GE(pageY - kCrossArmMm, kPageMarginMm);
        EXPECT_LE(pageY + kCrossArmMm, t->pageHeightMm - kPageMarginMm);
      }
    }
    EXPECT_GT(shared, 0);
  }
}

TEST(PatternTilingTest, LettersGoOnPastZ) {
  // 30 columns of A4 landscape: AA to AD after Z.
  const std::optional<PatternTiling> t =
      TilePattern(Box(30 * 267 + 10 - kSpare, 150), PaperKind::A4, Refuse());
  ASSERT_TRUE(t);
  ASSERT_EQ(t->columns, 30);
  std::vector<std::string> labels;
  for (const PatternTile& tile : PatternTiles(*t)) {
    labels.push_back(tile.label);
  }
  ASSERT_EQ(labels.size(), 30U);
  EXPECT_EQ(labels[0], "A1");
  EXPECT_EQ(labels[25], "Z1");
  EXPECT_EQ(labels[26], "AA1");
  EXPECT_EQ(labels[29], "AD1");
}

TEST(PatternTilingTest, InfoBlockSitsClearOfThePatternOnPageOne) {
  struct InfoCase {
    const char* name;
    GorePattern pattern;
    PaperKind paper;
    bool ownSheet;
  };
  DesignRecord record;
  GenerateDesign(record);
  const InfoCase cases[] = {
      // A small triangle leaves most of one page free.
      {"RoomBeside", PolygonPattern({{0, 0}, {60, 0}, {0, 60}}), PaperKind::A4, false},
      {"RoomOnSingle", PolygonPattern({{0, 0}, {600, 0}, {0, 600}}), PaperKind::Single, false},
      // A page filled by the pattern: the block gets a sheet of its own.
      {"Filled", Box(190, 277), PaperKind::A4, true},
      // A single sheet filled by the pattern widens to hold the block
      // beside it: one sheet, never two.
      {"FilledSingle", Box(300, 300), PaperKind::Single, false},
      {"Default", BuildPattern(record, {}), PaperKind::A4, false},
  };
  for (const InfoCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<PatternTiling> t = TilePattern(c.pattern, c.paper, Refuse());
    ASSERT_TRUE(t);
    ASSERT_FALSE(t->tiles.empty());
    const MmRect& b = t->infoBlock;
    EXPECT_EQ(b.Width(), kInfoBlockWidthMm);
    EXPECT_EQ(b.Height(), kInfoBlockHeightMm);
    EXPECT_GE(b.minX, kPageMarginMm + kPageBandMm);
    EXPECT_GE(b.minY, kPageMarginMm + kPageBandMm);
    EXPECT_LE(b.minX + b.Width(), t->pageWidthMm - kPageMarginMm - kPageBandMm);
    EXPECT_LE(b.minY + b.Height(), t->pageHeightMm - kPageMarginMm - kPageBandMm);
    const PatternTile& first = t->tiles[0];
    EXPECT_EQ(!first.holdsPattern, c.ownSheet);
    for (std::size_t i = 1; i < t->tiles.size(); ++i) {
      EXPECT_TRUE(t->tiles[i].holdsPattern);
    }
    if (!first.holdsPattern) {
      EXPECT_TRUE(first.label.empty());
      EXPECT_TRUE(first.crosses.empty());
      continue;
    }
    // No point of the cut line, nor of its inside, lands in the block.
    const std::vector<P> cut = outline_checks::Points(SampleOutline(c.pattern.cutLine));
    const auto toPattern = [&](double px, double py) {
      return P{first.left + px - kPageMarginMm, first.top - (py - kPageMarginMm)};
    };
    for (double px = b.minX; px <= b.minX + b.Width(); px += 2) {
      for (double py = b.minY; py <= b.minY + b.Height(); py += 2) {
        EXPECT_FALSE(outline_checks::Inside(cut, toPattern(px, py)));
      }
    }
    for (const P& p : cut) {
      const double px = kPageMarginMm + p.x - first.left;
      const double py = kPageMarginMm + first.top - p.y;
      EXPECT_FALSE(px >= b.minX && px <= b.minX + b.Width() && py >= b.minY &&
                   py <= b.minY + b.Height());
    }
  }
}

TEST(PatternTilingTest, SingleSheetIsThePatternPlusMarginsUpToAPdfPage) {
  const std::optional<PatternTiling> t =
      TilePattern(Box(400 - kSpare, 900 - kSpare), PaperKind::Single, Refuse());
  ASSERT_TRUE(t);
  EXPECT_EQ(t->paper, PaperKind::Single);
  // 400 mm of box and the margins, and the info block with its bands left
  // of it (170 + 2 x 10 mm), which the box leaves no room for.
  EXPECT_EQ(t->pageWidthMm, 420 + 190);
  EXPECT_EQ(t->pageHeightMm, 920);
  EXPECT_EQ(t->columns, 1);
  EXPECT_EQ(t->rows, 1);
  const std::vector<PatternTile> tiles = PatternTiles(*t);
  ASSERT_EQ(tiles.size(), 1U);
  EXPECT_EQ(tiles[0].label, "A1");
  EXPECT_EQ(tiles[0].left, -200 - 190);
  EXPECT_EQ(tiles[0].top, 900 - kOutlineSpareMm);
  EXPECT_TRUE(tiles[0].crosses.empty());

  // The largest page a PDF holds, and a millimetre more.
  EXPECT_TRUE(TilePattern(Box(100, kMaxSheetMm - 20 - kSpare), PaperKind::Single, Refuse()));
  std::vector<std::string> messages;
  const ShowMessage keep = [&](const std::string& m) { messages.push_back(m); };
  EXPECT_FALSE(TilePattern(Box(100 - kSpare, kMaxSheetMm - 19 - kSpare), PaperKind::Single, keep));
  EXPECT_FALSE(TilePattern(Box(6000.5 - kSpare, 300 - kSpare), PaperKind::Single, keep));
  ASSERT_EQ(messages.size(), 2U);
  EXPECT_EQ(messages[0],
            "The pattern cannot be made on a single sheet because the sheet would be 120 mm wide "
            "and 5081 mm high, and a sheet can be at most 5080 mm on each side.  Choose a paper "
            "size to print it on several sheets.");
  EXPECT_EQ(messages[1],
            "The pattern cannot be made on a single sheet because the sheet would be 6021 mm wide "
            "and 320 mm high, and a sheet can be at most 5080 mm on each side.  Choose a paper "
            "size to print it on several sheets.");
  // Tiled, the same pattern is fine.
  EXPECT_TRUE(TilePattern(Box(6000.5, 300), PaperKind::A4, Refuse()));
}

TEST(PatternTilingTest, PrintersPaperTilesLikeItsKind) {
  const GorePattern g = Box(400, 700);
  const std::optional<PatternTiling> printer = TilePatternOnPaper(g, {210, 297}, Refuse());
  const std::optional<PatternTiling> a4 = TilePattern(g, PaperKind::A4, Refuse());
  ASSERT_TRUE(printer);
  ASSERT_TRUE(a4);
  EXPECT_EQ(printer->paper, PaperKind::A4);
  EXPECT_EQ(printer->columns, a4->columns);
  EXPECT_EQ(printer->rows, a4->rows);
  EXPECT_EQ(printer->tiles.size(), a4->tiles.size());
  // A printer's Letter, rounded to whole millimetres, is still Letter.
  EXPECT_EQ(TilePatternOnPaper(g, {216, 279}, Refuse())->paper, PaperKind::Letter);
  const std::optional<PatternTiling> odd = TilePatternOnPaper(g, {250, 350}, Refuse());
  ASSERT_TRUE(odd);
  EXPECT_FALSE(odd->paper) << "a size that is no kind is not taken for A4";
  EXPECT_EQ(odd->pageWidthMm, 250);
  EXPECT_EQ(odd->printableHeightMm, 330);
  // Portrait: (400 - 10) / 220 and (700 - 10) / 320 make 2 x 3; landscape
  // would need 2 x 4.
  EXPECT_FALSE(odd->landscape);
  EXPECT_EQ(odd->columns, 2);
  EXPECT_EQ(odd->rows, 3);
}

TEST(PatternTilingTest, APaperTooSmallForTheBandAndTheInfoBlockIsRefused) {
  // The info block (170 x 120 mm) with the 10 mm band around it needs a
  // printable area of 190 x 140 mm, and the margins take 10 mm a side: the
  // smallest paper is 160 x 210 mm, used in landscape.
  const std::string refusal =
      "The pattern cannot be made because the paper, 30 by 50 mm, cannot hold the 10 mm "
      "overlap band and the 170 by 120 mm information block within its 10 mm margins.  The "
      "smallest paper that works is 160 by 210 mm.";
  const GorePattern g = Box(400, 800);
  std::vector<std::string> messages;
  const ShowMessage keep = [&](const std::string& m) { messages.push_back(m); };
  EXPECT_FALSE(TilePatternOnPaper(g, {30, 50}, keep));
  EXPECT_FALSE(TilePatternOnPaper(g, {159.9, 210}, keep));
  EXPECT_FALSE(TilePatternOnPaper(g, {200, 200}, keep)) << "180 mm each way in either orientation";
  ASSERT_EQ(messages.size(), 3U);
  EXPECT_EQ(messages[0], refusal);
  EXPECT_EQ(messages[1].rfind("The pattern cannot be made because the paper, 159.9 by 210 mm,", 0),
            0U)
      << messages[1];

  const std::optional<PatternTiling> smallest = TilePatternOnPaper(g, {160, 210}, Refuse());
  ASSERT_TRUE(smallest);
  // Landscape, printable 190 x 140 mm: steps of 180 and 130 mm, so
  // (400 - 10) / 180 and (800 - 10) / 130 make 3 x 7 tiles.
  EXPECT_TRUE(smallest->landscape);
  EXPECT_EQ(smallest->StepXMm(), 180);
  EXPECT_EQ(smallest->StepYMm(), 130);
  EXPECT_EQ(smallest->columns, 3);
  EXPECT_EQ(smallest->rows, 7);
  const MmRect& b = smallest->infoBlock;
  EXPECT_EQ(b.minX, 20);
  EXPECT_EQ(b.minY, 20);
  EXPECT_LE(b.minX + b.Width(), smallest->pageWidthMm - kPageMarginMm - kPageBandMm);
  EXPECT_LE(b.minY + b.Height(), smallest->pageHeightMm - kPageMarginMm - kPageBandMm);

  // A tall narrow paper holds the block only across: landscape although
  // portrait would print fewer pages of this pattern.
  const std::optional<PatternTiling> narrow =
      TilePatternOnPaper(Box(150, 900), {180, 400}, Refuse());
  ASSERT_TRUE(narrow);
  EXPECT_TRUE(narrow->landscape);
  EXPECT_EQ(narrow->printableWidthMm, 380);
  EXPECT_EQ(narrow->printableHeightMm, 160);
}

TEST(PatternTilingTest, MoreThan2000TiledPagesAreRefused) {
  PatternTiling t;
  t.tiles.resize(2000);
  EXPECT_FALSE(TiledPageRefusal(t));
  t.tiles.resize(2001);
  const std::string refusal =
      "The pattern cannot be made because it would print on 2001 pages, and a tiled pattern can "
      "have at most 2000.  Choose a larger paper, or save it as SVG or DXF for a plotter.";
  EXPECT_EQ(TiledPageRefusal(t), refusal);
  t.paper.reset();  // a printer's own paper
  EXPECT_EQ(TiledPageRefusal(t), refusal);
  t.paper = PaperKind::Single;
  EXPECT_FALSE(TiledPageRefusal(t)) << "one sheet is one page";

  // A box prints the ring of tiles its edges run through, its blank middle
  // left out: 2 (columns + rows) - 4 tiles, no edge lying in a band that
  // two tiles share. The tiles cover the box and 1 mm around it.
  struct Large {
    double side;
    bool landscape;
    int columns, rows, pages;
  };
  const Large cases[] = {
      // 20 m: portrait (20002 - 10) / 180 makes 112 columns, / 267 75 rows,
      // a ring of 370; its rows cover 75 * 267 + 10 = 20035 mm, 33 more
      // than the box, and its columns 20170: neither leaves page 1 the 123
      // mm its block needs, so it takes a sheet of its own, 371. Landscape,
      // 75 x 112, covers 20170 mm down: with the box against the bottom, the
      // top row keeps 168 mm less the 10 mm band for the block, 370 pages.
      {20000, true, 75, 112, 370},
      // 120 m: portrait (120002 - 10) / 180 = 666.6 makes 667 columns,
      // / 267 = 449.4 makes 450 rows, 2 * 667 + 2 * 450 - 4 = 2230; the rows
      // cover 450 * 267 + 10 = 120160 mm, 158 for page 1's block. Landscape
      // (450 x 667) leaves 158 mm across, too narrow, and needs a sheet more.
      {120000, false, 667, 450, 2230},
  };
  for (const Large& c : cases) {
    SCOPED_TRACE(c.side);
    const std::optional<PatternTiling> large =
        TilePattern(Box(c.side, c.side), PaperKind::A4, Refuse());
    ASSERT_TRUE(large);
    EXPECT_EQ(large->landscape, c.landscape);
    EXPECT_EQ(large->columns, c.columns);
    EXPECT_EQ(large->rows, c.rows);
    ASSERT_EQ(large->tiles.size(), static_cast<std::size_t>(c.pages));
    EXPECT_EQ(large->leftOut, c.columns * c.rows - c.pages);
    EXPECT_TRUE(large->tiles[0].holdsPattern);
    for (const PatternTile& tile : large->tiles) {
      EXPECT_TRUE(tile.row == 0 || tile.column == 0 || tile.row == c.rows - 1 ||
                  tile.column == c.columns - 1)
          << tile.label;
    }
  }
  EXPECT_FALSE(TiledPageRefusal(*TilePattern(Box(20000, 20000), PaperKind::A4, Refuse())));
  EXPECT_EQ(TiledPageRefusal(*TilePattern(Box(120000, 120000), PaperKind::A4, Refuse())),
            "The pattern cannot be made because it would print on 2230 pages, and a tiled "
            "pattern can have at most 2000.  Choose a larger paper, or save it as SVG or DXF "
            "for a plotter.");
}

TEST(PatternPaperTest, SizesNamesAndDefaults) {
  EXPECT_EQ(PaperSizeOf(PaperKind::A4).widthMm, 210);
  EXPECT_EQ(PaperSizeOf(PaperKind::A4).heightMm, 297);
  EXPECT_EQ(PaperSizeOf(PaperKind::A3).widthMm, 297);
  EXPECT_EQ(PaperSizeOf(PaperKind::A3).heightMm, 420);
  EXPECT_NEAR(PaperSizeOf(PaperKind::Letter).widthMm, 215.9, 1e-12);
  EXPECT_NEAR(PaperSizeOf(PaperKind::Letter).heightMm, 279.4, 1e-12);
  EXPECT_NEAR(PaperSizeOf(PaperKind::Legal).heightMm, 355.6, 1e-12);
  EXPECT_EQ(PaperSizeOf(PaperKind::Single).widthMm, 0);

  const std::pair<const char*, PaperKind> names[] = {{"a4", PaperKind::A4},
                                                     {"letter", PaperKind::Letter},
                                                     {"a3", PaperKind::A3},
                                                     {"legal", PaperKind::Legal},
                                                     {"single", PaperKind::Single}};
  for (const auto& [name, kind] : names) {
    EXPECT_EQ(PaperKindNamed(name), kind) << name;
  }
  for (const char* bad : {"", "A5", "a5", "tabloid", "a4 "}) {
    EXPECT_FALSE(PaperKindNamed(bad)) << bad;
  }
  // A printer's paper in either orientation, within half a millimetre.
  EXPECT_EQ(PaperKindOfSize(297, 210), PaperKind::A4);
  EXPECT_EQ(PaperKindOfSize(210.4, 296.6), PaperKind::A4);
  EXPECT_EQ(PaperKindOfSize(356, 216), PaperKind::Legal);
  EXPECT_FALSE(PaperKindOfSize(210.6, 297));
  EXPECT_FALSE(PaperKindOfSize(0, 0)) << "no size is the single sheet";

  const std::pair<const char*, PaperKind> locales[] = {
      {"en_US.UTF-8", PaperKind::Letter},
      {"en-US", PaperKind::Letter},
      {"fr_CA.UTF-8", PaperKind::Letter},
      {"es_MX", PaperKind::Letter},
      {"fil_PH", PaperKind::Letter},
      {"es_CL.UTF-8", PaperKind::Letter},
      {"en_GB.UTF-8", PaperKind::A4},
      {"de_DE.UTF-8", PaperKind::A4},
      {"de-DE", PaperKind::A4},
      {"es_ES", PaperKind::A4},
      {"C", PaperKind::A4},
      {"POSIX", PaperKind::A4},
      {"", PaperKind::A4},
      {"sr_RS@latin", PaperKind::A4},
      {"en_us", PaperKind::Letter},
  };
  for (const auto& [name, kind] : locales) {
    EXPECT_EQ(DefaultPaperFor(name), kind) << name;
  }
}

TEST(PatternTilingTest, LargestDesignsTile) {
  // The widest panel the checks allow and its longest centre line.
  DesignRecord record;
  DesignInputs in;
  in.diameter = 10000;
  in.height = 10000;
  in.overhang = 5000;
  in.panels = 3;
  in.points = 200;
  in.precision = "1";
  GenerateDesign(record, in);
  const GorePattern g = BuildPattern(record, {});
  const std::optional<PatternTiling> t = TilePattern(g, PaperKind::A3, Refuse());
  ASSERT_TRUE(t);
  // The cut line's box, 104759.7 x 171135.3 mm, on A3 portrait (printable
  // 277 x 400 mm, steps of 267 and 390 mm): (104759.7 - 10) / 267 = 392.3
  // makes 393 columns, (171135.3 - 10) / 390 = 438.8 makes 439 rows.
  // Landscape (steps 390 and 267) would need 269 x 641.
  ASSERT_NEAR(g.bounds.maxX - g.bounds.minX, 104759.7, 0.1);
  ASSERT_NEAR(g.bounds.maxY - g.bounds.minY, 171135.3, 0.1);
  EXPECT_FALSE(t->landscape);
  EXPECT_EQ(t->columns, 393);
  EXPECT_EQ(t->rows, 439);
  // Far fewer pages than the bounding box's tiles: the gore narrows.
  EXPECT_LT(PatternTiles(*t).size(), static_cast<std::size_t>(t->columns * t->rows) * 3 / 4);
  std::vector<std::string> messages;
  EXPECT_FALSE(
      TilePattern(g, PaperKind::Single, [&](const std::string& m) { messages.push_back(m); }));
  EXPECT_EQ(messages.size(), 1U);
}

TEST(PatternTilingTest, CrossesStandClearOfThePatternsLines) {
  // Designs and allowances of usual sizes on every paper: each registration
  // cross, its arms and a little room, covers no cut, sew or grain line, no
  // notch and no dimension line; both neighbours still hold the same cross.
  struct Drawn {
    DesignInputs design;
    PatternOptions options;
  };
  std::vector<Drawn> drawn = {
      {{}, {}},
      {{}, {1, 2, 20, 1}},
  };
  std::mt19937_64 random(20261224);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int k = 0; k < 6; ++k) {
    DesignInputs in;
    in.diameter = 60 + 400 * unit(random);
    in.height = in.diameter * (0.2 + 0.5 * unit(random));
    in.panels = static_cast<int16_t>(6 + 20 * unit(random));
    in.overhang = in.diameter * 3.14159 / in.panels / 2 * (0.1 + 0.5 * unit(random));
    in.points = static_cast<int16_t>(8 + 30 * unit(random));
    const double seam = 0.5 + 1.5 * unit(random);
    drawn.push_back({in, {seam, seam * (1 + unit(random)), unit(random) < 0.5 ? 0.0 : 15.0, 1}});
  }
  int crosses = 0;
  int over = 0;
  for (const Drawn& d : drawn) {
    DesignRecord record;
    GenerateDesign(record, d.design);
    const GorePattern g = BuildPattern(record, d.options);
    const std::vector<std::pair<P, P>> lines = DrawnLines(g);
    for (const PaperKind paper :
         {PaperKind::A4, PaperKind::Letter, PaperKind::A3, PaperKind::Legal}) {
      const std::optional<PatternTiling> t = TilePattern(g, paper, Refuse());
      ASSERT_TRUE(t);
      std::map<std::pair<double, double>, int> held;
      for (const PatternTile& tile : t->tiles) {
        for (const PatternPoint& c : tile.crosses) {
          ++held[{c.x, c.y}];
          ++crosses;
          const double reach = kCrossArmMm;
          const P corners[4] = {{c.x - reach, c.y - reach},
                                {c.x + reach, c.y - reach},
                                {c.x + reach, c.y + reach},
                                {c.x - reach, c.y + reach}};
          bool covers = false;
          for (const auto& [a, b] : lines) {
            for (int e = 0; e < 4 && !covers; ++e) {
              covers = outline_checks::SegmentsMeet(a, b, corners[e], corners[(e + 1) % 4]);
            }
            covers = covers || (std::fabs(a.x - c.x) < reach && std::fabs(a.y - c.y) < reach);
          }
          over += covers ? 1 : 0;
        }
      }
      for (const auto& [at, count] : held) {
        EXPECT_EQ(count, 2) << at.first << ", " << at.second;
      }
    }
  }
  EXPECT_GT(crosses, 100);
  // Where a line runs along a band (a side within it), its crosses move
  // across the band too, or the band keeps only those that find free paper.
  EXPECT_EQ(over, 0) << over << " of " << crosses;
}

}  // namespace
