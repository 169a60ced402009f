#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pattern/pattern.h"
#include "pattern/pattern_geometry.h"

namespace {

const std::string kCannot = "The pattern cannot be made because ";

// The cut line as straight pieces, for the tests of what a tile holds; an arc
// strays at most this far from its chords.
constexpr double kTilingChordErrorMm = 0.01;
// The info block keeps this far from the cut line.
constexpr double kInfoClearanceMm = 3;
// A registration cross keeps this far from the pattern's lines, and this
// far from a band's middle, where the neighbour's arrow is.
constexpr double kCrossClearanceMm = 0.5;
constexpr double kCrossArrowRoomMm = 12;
// Steps of the search for a free place for the info block.
constexpr double kInfoSearchStepMm = 5;

bool Inside(const std::vector<PatternPoint>& polygon, PatternPoint p) {
  bool inside = false;
  const std::size_t n = polygon.size();
  if (n < 3) {
    return false;
  }
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const PatternPoint a = polygon[i];
    const PatternPoint b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y)) {
      const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (p.x < x) {
        inside = !inside;
      }
    }
  }
  return inside;
}

std::string ColumnLetters(int column) {
  std::string letters;
  int c = column + 1;
  while (c > 0) {
    const int digit = (c - 1) % 26;
    letters.insert(letters.begin(), static_cast<char>('A' + digit));
    c = (c - 1) / 26;
  }
  return letters;
}

std::string TileLabel(int column, int row) {
  return ColumnLetters(column) + std::to_string(row + 1);
}

// How many tiles a step apart cover a length, neighbours overlapping by
// kTileOverlapMm. A hair's breadth over a whole number of steps (rounding in
// the bounding box) does not cost a row of its own.
int TilesAlong(double length, double step) {
  const double tiles = std::ceil((length - kTileOverlapMm) / step - 1e-9);
  return static_cast<int>(std::max(1.0, tiles));
}

struct Layout {
  PatternTiling tiling;
  bool infoSheet = false;
  std::size_t Pages() const { return tiling.tiles.size(); }
};

// Which tiles of the grid hold part of the cut polygon: every tile a piece
// of its outline passes through, and every tile wholly inside it.
std::vector<char> Occupied(const std::vector<PatternPoint>& polygon, const PatternTiling& t,
                           double left0, double top0) {
  const int columns = t.columns;
  const int rows = t.rows;
  const double width = t.printableWidthMm;
  const double height = t.printableHeightMm;
  const double stepX = t.StepXMm();
  const double stepY = t.StepYMm();
  std::vector<char> held(static_cast<std::size_t>(columns) * rows, 0);
  const auto mark = [&](int c, int r) { held[static_cast<std::size_t>(r) * columns + c] = 1; };
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    const PatternPoint a = polygon[i];
    const PatternPoint b = polygon[(i + 1) % n];
    const double xMin = std::min(a.x, b.x);
    const double xMax = std::max(a.x, b.x);
    const int cFirst = std::max(0, static_cast<int>(std::floor((xMin - left0 - width) / stepX)));
    const int cLast = std::min(columns - 1, static_cast<int>(std::floor((xMax - left0) / stepX)));
    for (int c = cFirst; c <= cLast; ++c) {
      const double l = left0 + c * stepX;
      const double rgt = l + width;
      if (xMax < l || xMin > rgt) {
        continue;
      }
      // The piece of the segment within the column's x range.
      double yA = a.y;
      double yB = b.y;
      if (a.x != b.x) {
        const auto yAt = [&](double x) { return a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x); };
        yA = yAt(std::clamp(a.x, l, rgt));
        yB = yAt(std::clamp(b.x, l, rgt));
      }
      const double yMin = std::min(yA, yB);
      const double yMax = std::max(yA, yB);
      const int rFirst = std::max(0, static_cast<int>(std::floor((top0 - height - yMax) / stepY)));
      const int rLast = std::min(rows - 1, static_cast<int>(std::floor((top0 - yMin) / stepY)));
      for (int r = rFirst; r <= rLast; ++r) {
        const double top = top0 - r * stepY;
        if (yMax >= top - height && yMin <= top) {
          mark(c, r);
        }
      }
    }
  }
  // A tile no piece passes through is wholly inside or wholly outside: its
  // middle tells which. The crossings of each row's middle line, once.
  std::vector<std::vector<double>> crossings(static_cast<std::size_t>(rows));
  for (std::size_t i = 0; i < n; ++i) {
    const PatternPoint a = polygon[i];
    const PatternPoint b = polygon[(i + 1) % n];
    const double yMin = std::min(a.y, b.y);
    const double yMax = std::max(a.y, b.y);
    // Rows whose middle y = top0 - r * stepY - height / 2 lies in [yMin, yMax).
    const double first = (top0 - height / 2 - yMax) / stepY;
    const double last = (top0 - height / 2 - yMin) / stepY;
    const int rFirst = std::max(0, static_cast<int>(std::ceil(first)) - 1);
    const int rLast = std::min(rows - 1, static_cast<int>(std::floor(last)) + 1);
    for (int r = rFirst; r <= rLast; ++r) {
      const double y = top0 - r * stepY - height / 2;
      if ((a.y > y) != (b.y > y)) {
        crossings[r].push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
      }
    }
  }
  for (int r = 0; r < rows; ++r) {
    std::vector<double>& xs = crossings[r];
    std::sort(xs.begin(), xs.end());
    for (int c = 0; c < columns; ++c) {
      if (held[static_cast<std::size_t>(r) * columns + c]) {
        continue;
      }
      const double x = left0 + c * stepX + width / 2;
      const auto before = std::lower_bound(xs.begin(), xs.end(), x) - xs.begin();
      if (before % 2 == 1) {
        mark(c, r);
      }
    }
  }
  return held;
}

// The segments 0 to count - 1 (segment(i) gives the ends of one) by the
// held tiles of the grid at (left0, top0) that their bounding boxes reach.
template <typename SegmentAt>
std::vector<std::vector<std::size_t>> SegmentsByTile(std::size_t count, const SegmentAt& segment,
                                                     const std::vector<char>& held,
                                                     const PatternTiling& t, double left0,
                                                     double top0) {
  const double stepX = t.StepXMm();
  const double stepY = t.StepYMm();
  const auto first = [](double v, double step, double size) {
    return static_cast<int>(std::floor((v - size) / step));
  };
  std::vector<std::vector<std::size_t>> near(held.size());
  for (std::size_t i = 0; i < count; ++i) {
    const auto [a, b] = segment(i);
    const int c0 = std::max(0, first(std::min(a.x, b.x) - left0, stepX, t.printableWidthMm));
    const int c1 = std::min(t.columns - 1, static_cast<int>((std::max(a.x, b.x) - left0) / stepX));
    const int r0 = std::max(0, first(top0 - std::max(a.y, b.y), stepY, t.printableHeightMm));
    const int r1 = std::min(t.rows - 1, static_cast<int>((top0 - std::min(a.y, b.y)) / stepY));
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) {
        const std::size_t k = static_cast<std::size_t>(r) * t.columns + c;
        if (held[k] != 0) {
          near[k].push_back(i);
        }
      }
    }
  }
  return near;
}

// Leaves out the held tiles that show nothing new: whose part of the cut
// polygon lies wholly in the overlap bands they share with printed
// neighbours, which show it too. In page order, each against the tiles
// still printed: leaving one out only gives its neighbours more to show, so
// one pass leaves every part of the polygon on a printed tile.
void LeaveOutRepeats(std::vector<char>& held, const std::vector<PatternPoint>& polygon,
                     const PatternTiling& t, double left0, double top0) {
  const int columns = t.columns;
  const int rows = t.rows;
  const double stepX = t.StepXMm();
  const double stepY = t.StepYMm();
  const auto index = [&](int c, int r) { return static_cast<std::size_t>(r) * columns + c; };
  const auto printed = [&](int c, int r) {
    return c >= 0 && r >= 0 && c < columns && r < rows && held[index(c, r)] != 0;
  };
  // The polygon's segments by the tiles their bounding boxes reach.
  const std::size_t n = polygon.size();
  const std::vector<std::vector<std::size_t>> near = SegmentsByTile(
      n,
      [&](std::size_t i) {
        return std::pair{polygon[i], polygon[(i + 1) % n]};
      },
      held, t, left0, top0);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // A tile no segment reaches lies wholly inside the polygon.
      if (!printed(c, r) || near[index(c, r)].empty()) {
        continue;
      }
      // The tile's area less the bands its printed neighbours share.
      MmRect own;
      own.minX = left0 + c * stepX + (printed(c - 1, r) ? kTileOverlapMm : 0);
      own.maxX = left0 + c * stepX + t.printableWidthMm - (printed(c + 1, r) ? kTileOverlapMm : 0);
      own.maxY = top0 - r * stepY - (printed(c, r - 1) ? kTileOverlapMm : 0);
      own.minY = top0 - r * stepY - t.printableHeightMm + (printed(c, r + 1) ? kTileOverlapMm : 0);
      bool shows = false;
      for (const std::size_t i : near[index(c, r)]) {
        shows = shows || SegmentTouches(polygon[i], polygon[(i + 1) % n], own);
      }
      if (!shows) {
        shows = Inside(polygon, {(own.minX + own.maxX) / 2, (own.minY + own.maxY) / 2});
      }
      if (!shows) {
        held[index(c, r)] = 0;
      }
    }
  }
}

// The lines a registration cross must not cover: the cut line (as the
// tiling samples it), the sew line, the grain line and its heads, the centre
// line's dimension line and the notches.
using PatternLines = std::vector<std::pair<PatternPoint, PatternPoint>>;
PatternLines LinesOf(const GorePattern& pattern, const std::vector<PatternPoint>& polygon) {
  PatternLines lines;
  const std::vector<PatternPoint> sew = SampleOutline(pattern.sewLine, kTilingChordErrorMm);
  for (const std::vector<PatternPoint>* outline : {&polygon, &sew}) {
    const std::size_t n = outline->size();
    for (std::size_t i = 0; i < n; ++i) {
      lines.emplace_back((*outline)[i], (*outline)[(i + 1) % n]);
    }
  }
  lines.emplace_back(pattern.grainLine.from, pattern.grainLine.to);
  for (const std::vector<PatternLine>* marks :
       {&pattern.grainHead, &pattern.centreDimension, &pattern.notches, &pattern.bottomChord}) {
    for (const PatternLine& line : *marks) {
      lines.emplace_back(line.from, line.to);
    }
  }
  return lines;
}

// Leaves out the printed tiles that show nothing at all: no line of the
// pattern reaches them, so they lie wholly inside the panel (the painter
// leaves out a label that would run off the printed paper). A
// line that runs on across a tile's edge lies in the band that tile shares
// with its neighbour, so that neighbour shows it and stays: every printed
// tile keeps the neighbours it is taped to where its lines go on. Gives
// whether each tile was left out this way.
std::vector<char> LeaveOutBlanks(std::vector<char>& held, const PatternLines& lines,
                                 const std::vector<std::vector<std::size_t>>& near,
                                 const PatternTiling& t, double left0, double top0) {
  std::vector<char> blank(held.size(), 0);
  for (std::size_t k = 0; k < held.size(); ++k) {
    if (held[k] == 0) {
      continue;
    }
    const int c = static_cast<int>(k % static_cast<std::size_t>(t.columns));
    const int r = static_cast<int>(k / static_cast<std::size_t>(t.columns));
    const MmRect rect{left0 + c * t.StepXMm(), top0 - r * t.StepYMm() - t.printableHeightMm,
                      left0 + c * t.StepXMm() + t.printableWidthMm, top0 - r * t.StepYMm()};
    bool shows = false;
    for (const std::size_t i : near[k]) {
      shows = shows || SegmentTouches(lines[i].first, lines[i].second, rect);
    }
    if (!shows) {
      held[k] = 0;
      blank[k] = 1;
    }
  }
  return blank;
}

// Where leaving blank tiles out parts the printed tiles into groups that
// share no band (a grain line's tiles cut off from the outline's by blank
// ones), puts back the fewest blank tiles that join each group to the
// first, so that every page can be taped to the rest by its crosses.
void JoinGroups(std::vector<char>& held, const std::vector<char>& blank, int columns, int rows) {
  const std::size_t n = held.size();
  const auto neighbours = [&](std::size_t k) {
    std::vector<std::size_t> next;
    const std::size_t c = k % static_cast<std::size_t>(columns);
    if (c > 0) {
      next.push_back(k - 1);
    }
    if (c + 1 < static_cast<std::size_t>(columns)) {
      next.push_back(k + 1);
    }
    if (k >= static_cast<std::size_t>(columns)) {
      next.push_back(k - static_cast<std::size_t>(columns));
    }
    if (k + static_cast<std::size_t>(columns) < static_cast<std::size_t>(columns) * rows) {
      next.push_back(k + static_cast<std::size_t>(columns));
    }
    return next;
  };
  const auto first = std::find(held.begin(), held.end(), 1);
  if (first == held.end()) {
    return;
  }
  for (;;) {
    // The group of the first printed tile.
    std::vector<char> reached(n, 0);
    std::vector<std::size_t> queue{static_cast<std::size_t>(first - held.begin())};
    reached[queue.front()] = 1;
    for (std::size_t q = 0; q < queue.size(); ++q) {
      for (const std::size_t k : neighbours(queue[q])) {
        if (held[k] != 0 && reached[k] == 0) {
          reached[k] = 1;
          queue.push_back(k);
        }
      }
    }
    if (std::count(held.begin(), held.end(), 1) == static_cast<std::ptrdiff_t>(queue.size())) {
      return;
    }
    // The nearest printed tile of another group, through blank tiles.
    std::vector<std::size_t> from(n, n);
    std::size_t found = n;
    std::size_t via = n;
    for (std::size_t q = 0; q < queue.size() && found == n; ++q) {
      for (const std::size_t k : neighbours(queue[q])) {
        if (held[k] != 0 && reached[k] == 0) {
          found = k;
          via = queue[q];
          break;
        }
        if (blank[k] != 0 && held[k] == 0 && reached[k] == 0) {
          reached[k] = 1;
          from[k] = queue[q];
          queue.push_back(k);
        }
      }
    }
    if (found == n) {
      return;
    }
    for (std::size_t k = via; held[k] == 0; k = from[k]) {
      held[k] = 1;
    }
  }
}

// The tile's printable area in pattern coordinates.
MmRect TileRect(const PatternTile& tile, double width, double height) {
  return {tile.left, tile.top - height, tile.left + width, tile.top};
}

// Finds room on the tile for the info block, in page millimetres; nothing
// when the cut line leaves none.
std::optional<MmRect> FindInfoRoom(const std::vector<PatternPoint>& polygon,
                                   const PatternTile& tile, double width, double height) {
  const double areaLeft = kPageMarginMm + kPageBandMm;
  const double areaTop = kPageMarginMm + kPageBandMm;
  const double areaWidth = width - 2 * kPageBandMm;
  const double areaHeight = height - 2 * kPageBandMm;
  const double spareX = areaWidth - kInfoBlockWidthMm;
  const double spareY = areaHeight - kInfoBlockHeightMm;
  if (spareX < 0 || spareY < 0) {
    return std::nullopt;
  }
  // Only the outline's pieces on this tile can be in the way.
  const MmRect tileRect = TileRect(tile, width, height);
  const std::size_t n = polygon.size();
  std::vector<std::pair<PatternPoint, PatternPoint>> pieces;
  for (std::size_t i = 0; i < n; ++i) {
    if (SegmentTouches(polygon[i], polygon[(i + 1) % n], tileRect)) {
      pieces.emplace_back(polygon[i], polygon[(i + 1) % n]);
    }
  }
  const auto freeAt = [&](double px, double py) {
    // Page millimetres to pattern coordinates, widened by the clearance.
    MmRect r;
    r.minX = tile.left + (px - kPageMarginMm) - kInfoClearanceMm;
    r.maxX = tile.left + (px + kInfoBlockWidthMm - kPageMarginMm) + kInfoClearanceMm;
    r.maxY = tile.top - (py - kPageMarginMm) + kInfoClearanceMm;
    r.minY = tile.top - (py + kInfoBlockHeightMm - kPageMarginMm) - kInfoClearanceMm;
    for (const auto& [a, b] : pieces) {
      if (SegmentTouches(a, b, r)) {
        return false;
      }
    }
    return !Inside(polygon, {(r.minX + r.maxX) / 2, (r.minY + r.maxY) / 2});
  };
  // The corners first, then every place on a grid, row by row.
  const double xs[2] = {areaLeft, areaLeft + spareX};
  const double ys[2] = {areaTop, areaTop + spareY};
  for (const double y : ys) {
    for (const double x : xs) {
      if (freeAt(x, y)) {
        return MmRect{x, y, x + kInfoBlockWidthMm, y + kInfoBlockHeightMm};
      }
    }
  }
  for (double y = areaTop; y <= areaTop + spareY; y += kInfoSearchStepMm) {
    for (double x = areaLeft; x <= areaLeft + spareX; x += kInfoSearchStepMm) {
      if (freeAt(x, y)) {
        return MmRect{x, y, x + kInfoBlockWidthMm, y + kInfoBlockHeightMm};
      }
    }
  }
  return std::nullopt;
}

// Page 1's info block: on the first tile where there is room, else on a
// sheet of its own put in front.
void PlaceInfoBlock(Layout& layout, const GorePattern& pattern,
                    const std::vector<PatternPoint>& polygon) {
  PatternTiling& t = layout.tiling;
  if (!t.tiles.empty()) {
    if (std::optional<MmRect> room =
            FindInfoRoom(polygon, t.tiles.front(), t.printableWidthMm, t.printableHeightMm)) {
      t.infoBlock = *room;
      return;
    }
  }
  PatternTile sheet;
  sheet.holdsPattern = false;
  sheet.column = -1;
  sheet.row = -1;
  // Beside the pattern, so that a painter that draws it anyway shows nothing.
  sheet.left = pattern.bounds.maxX + t.printableWidthMm;
  sheet.top = pattern.bounds.maxY;
  t.tiles.insert(t.tiles.begin(), sheet);
  layout.infoSheet = true;
  constexpr double kBlockCorner = kPageMarginMm + kPageBandMm;
  t.infoBlock = {kBlockCorner, kBlockCorner, kBlockCorner + kInfoBlockWidthMm,
                 kBlockCorner + kInfoBlockHeightMm};
}

// The grid's top-left corner in pattern coordinates.
struct GridCorner {
  double left0 = 0;
  double top0 = 0;
};

// Sizes the pages and the grid of tiles that covers the pattern with its
// spare room, and places the grid: alignX, alignY say where the pattern sits
// in the area the tiles cover, from 0 (against the left, or the top) to 1;
// 0.5 centres it.
GridCorner PlaceGrid(PatternTiling& t, const GorePattern& pattern, double pageWidth,
                     double pageHeight, double alignX, double alignY) {
  t.pageWidthMm = pageWidth;
  t.pageHeightMm = pageHeight;
  t.printableWidthMm = pageWidth - 2 * kPageMarginMm;
  t.printableHeightMm = pageHeight - 2 * kPageMarginMm;
  const double boxWidth = pattern.bounds.Width() + 2 * kOutlineSpareMm;
  const double boxHeight = pattern.bounds.Height() + 2 * kOutlineSpareMm;
  const double stepX = t.StepXMm();
  const double stepY = t.StepYMm();
  t.columns = TilesAlong(boxWidth, stepX);
  t.rows = TilesAlong(boxHeight, stepY);
  // The pattern in the middle of the area the tiles cover.
  const double coveredWidth = t.columns * stepX + kTileOverlapMm;
  const double coveredHeight = t.rows * stepY + kTileOverlapMm;
  double left0 = pattern.bounds.minX - kOutlineSpareMm - (coveredWidth - boxWidth) * alignX;
  // No band between columns along the centre line, where the dimension line
  // runs and its crosses could find no free paper: the grid moves aside by
  // as little as it takes, where the tiles leave room.
  const auto bandOnCentre = [&](double left) {
    for (int c = 1; c < t.columns; ++c) {
      if (std::fabs(left + c * stepX + kTileOverlapMm / 2) < kCrossArmMm + 2) {
        return true;
      }
    }
    return false;
  };
  const double leftMost = pattern.bounds.maxX + kOutlineSpareMm - coveredWidth;
  const double leftLeast = pattern.bounds.minX - kOutlineSpareMm;
  for (double shift = 1; bandOnCentre(left0) && shift <= 2 * (kCrossArmMm + 2); shift += 1) {
    for (const double s : {shift, -shift}) {
      if (!bandOnCentre(left0 + s) && left0 + s >= leftMost && left0 + s <= leftLeast) {
        left0 += s;
        break;
      }
    }
  }
  const double top0 = pattern.bounds.maxY + kOutlineSpareMm + (coveredHeight - boxHeight) * alignY;
  return {left0, top0};
}

// The grid's tiles: where each lies and whether it is printed.
struct TileGrid {
  const PatternTiling& t;
  GridCorner corner;
  const std::vector<char>& held;

  std::size_t Index(int c, int r) const { return static_cast<std::size_t>(r) * t.columns + c; }
  bool Printed(int c, int r) const {
    return c >= 0 && r >= 0 && c < t.columns && r < t.rows && held[Index(c, r)] != 0;
  }
  double ColumnLeft(int c) const { return corner.left0 + c * t.StepXMm(); }
  double RowTop(int r) const { return corner.top0 - r * t.StepYMm(); }
};

// A band that two printed neighbours share, as its crosses are looked for:
// from `start` and from `end`, `length` apart on the band's middle line, with
// `along` the unit step from start to end and `away` the unit step from the
// edge the upper page is trimmed on. The two tiles are by their index.
struct SharedBand {
  PatternPoint start;
  PatternPoint end;
  PatternPoint along;
  PatternPoint away;
  double length = 0;
  std::size_t tiles[2] = {0, 0};
};

// Where registration crosses go on paper free of the pattern's lines, which
// `near` lists by the printed tiles they reach.
class CrossPlaces {
 public:
  CrossPlaces(const PatternLines& lines, const std::vector<std::vector<std::size_t>>& near)
      : lines_(lines), near_(near) {}

  // The crosses of one shared band: the first free place from each end.
  // Where both ends find the same place, or places too close to tell apart,
  // the band keeps one cross. Where none is free the band keeps none: the
  // pattern's own lines crossing it register the two pages.
  void AddBandCrosses(const SharedBand& band, std::vector<PatternPoint>& crosses) const {
    const std::optional<PatternPoint> a = FreeCross(band, band.start, band.along);
    const std::optional<PatternPoint> b = FreeCross(band, band.end, -band.along);
    if (!a || !b) {
      return;
    }
    crosses.push_back(*a);
    const double apart = std::fabs(Dot(*b - *a, band.along));
    if (apart >= 2 * (kCrossArmMm + kCrossClearanceMm)) {
      crosses.push_back(*b);
    }
  }

 private:
  // From `from` along `along` by whole millimetres up to the band's length,
  // skipping its middle, where the neighbour's arrow is, and at each place on
  // the band's middle line or a millimetre away from the trimmed edge (the
  // arms stay within the band and clear of the trim line): the first place
  // where the cross, with room around it, covers no line that the band's
  // tiles show; nothing where none is free.
  std::optional<PatternPoint> FreeCross(const SharedBand& band, PatternPoint from,
                                        PatternPoint along) const {
    const double reach = kCrossArmMm + kCrossClearanceMm;
    const double middle = band.length / 2;
    for (double slide = 0; slide <= band.length; slide += 1) {
      if (std::fabs(slide - middle) < kCrossArrowRoomMm) {
        continue;
      }
      for (const double aside : {0.0, 1.0}) {
        const PatternPoint p = from + slide * along + aside * band.away;
        const MmRect box{p.x - reach, p.y - reach, p.x + reach, p.y + reach};
        bool free = true;
        for (const std::size_t tile : band.tiles) {
          for (const std::size_t i : near_[tile]) {
            free = free && !SegmentTouches(lines_[i].first, lines_[i].second, box);
          }
        }
        if (free) {
          return p;
        }
      }
    }
    return std::nullopt;
  }

  const PatternLines& lines_;
  const std::vector<std::vector<std::size_t>>& near_;
};

// The printed tile (c, r): its label, its printed neighbours, and crosses in
// the middle of each band it shares with one, near both of the band's ends.
// Both neighbours work them out from the same grid lines, so that they hold
// the very same numbers. Each moves along the band, past the neighbour's
// arrow in its middle, and a little across it, to paper free of the
// pattern's lines.
PatternTile TileAt(const TileGrid& grid, const CrossPlaces& places, int c, int r) {
  PatternTile tile;
  tile.column = c;
  tile.row = r;
  tile.label = TileLabel(c, r);
  tile.left = grid.ColumnLeft(c);
  tile.top = grid.RowTop(r);
  if (grid.Printed(c, r - 1)) {
    tile.above = TileLabel(c, r - 1);
  }
  if (grid.Printed(c, r + 1)) {
    tile.below = TileLabel(c, r + 1);
  }
  if (grid.Printed(c - 1, r)) {
    tile.leftOf = TileLabel(c - 1, r);
  }
  if (grid.Printed(c + 1, r)) {
    tile.rightOf = TileLabel(c + 1, r);
  }
  const double w = grid.t.printableWidthMm;
  const double h = grid.t.printableHeightMm;
  const double inset = kCrossFromBandEndMm;
  const double half = kTileOverlapMm / 2;
  // The right-hand page is trimmed on the band's left edge.
  const auto vertical = [&](int rightColumn) {
    const double x = grid.ColumnLeft(rightColumn) + half;
    const int other = rightColumn == c ? c - 1 : c + 1;
    places.AddBandCrosses({{x, grid.RowTop(r) - inset},
                           {x, grid.RowTop(r) - h + inset},
                           {0, -1},
                           {1, 0},
                           h - 2 * inset,
                           {grid.Index(c, r), grid.Index(other, r)}},
                          tile.crosses);
  };
  // The lower page is trimmed on the band's top edge.
  const auto horizontal = [&](int lowerRow) {
    const double y = grid.RowTop(lowerRow) - half;
    const int other = lowerRow == r ? r - 1 : r + 1;
    places.AddBandCrosses({{grid.ColumnLeft(c) + inset, y},
                           {grid.ColumnLeft(c) + w - inset, y},
                           {1, 0},
                           {0, -1},
                           w - 2 * inset,
                           {grid.Index(c, r), grid.Index(c, other)}},
                          tile.crosses);
  };
  if (!tile.leftOf.empty()) {
    vertical(c);
  }
  if (!tile.rightOf.empty()) {
    vertical(c + 1);
  }
  if (!tile.above.empty()) {
    horizontal(r);
  }
  if (!tile.below.empty()) {
    horizontal(r + 1);
  }
  return tile;
}

// The tiling on pages of pageWidth x pageHeight with the pattern placed in
// the tiles' area by alignX, alignY (see PlaceGrid): the tiles that show
// part of it, their crosses, and the info block.
Layout LayOut(const GorePattern& pattern, const std::vector<PatternPoint>& polygon,
              double pageWidth, double pageHeight, double alignX, double alignY) {
  Layout layout;
  PatternTiling& t = layout.tiling;
  const GridCorner corner = PlaceGrid(t, pattern, pageWidth, pageHeight, alignX, alignY);
  std::vector<char> held = Occupied(polygon, t, corner.left0, corner.top0);
  const auto reached = std::count(held.begin(), held.end(), 1);
  LeaveOutRepeats(held, polygon, t, corner.left0, corner.top0);
  // The pattern's lines by the printed tiles they reach, so that a cross can
  // move along its band to where none of them runs.
  const PatternLines lines = LinesOf(pattern, polygon);
  const std::vector<std::vector<std::size_t>> near = SegmentsByTile(
      lines.size(), [&](std::size_t i) { return lines[i]; }, held, t, corner.left0, corner.top0);
  const std::vector<char> blank = LeaveOutBlanks(held, lines, near, t, corner.left0, corner.top0);
  JoinGroups(held, blank, t.columns, t.rows);
  t.leftOut = static_cast<int>(reached - std::count(held.begin(), held.end(), 1));
  const TileGrid grid{t, corner, held};
  const CrossPlaces places(lines, near);
  for (int r = 0; r < t.rows; ++r) {
    for (int c = 0; c < t.columns; ++c) {
      if (grid.Printed(c, r)) {
        t.tiles.push_back(TileAt(grid, places, c, r));
      }
    }
  }
  PlaceInfoBlock(layout, pattern, polygon);
  return layout;
}

// The pattern centred on its tiles; when that leaves page 1 no room for the
// info block, pushed into a corner of the tiles' area instead where that
// prints fewer pages (the block on page 1 saves a sheet of its own).
Layout LayOutBest(const GorePattern& pattern, const std::vector<PatternPoint>& polygon,
                  double pageWidth, double pageHeight) {
  Layout best = LayOut(pattern, polygon, pageWidth, pageHeight, 0.5, 0.5);
  if (!best.infoSheet) {
    return best;
  }
  const double corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (const auto& [x, y] : corners) {
    Layout shifted = LayOut(pattern, polygon, pageWidth, pageHeight, x, y);
    if (shifted.Pages() < best.Pages()) {
      best = std::move(shifted);
    }
  }
  return best;
}

// Whether a page's printable area holds the info block with the band
// around it; the tiles' step is then well above 0.
bool HoldsInfoBlock(double pageWidth, double pageHeight) {
  return pageWidth - 2 * kPageMarginMm >= kInfoBlockWidthMm + 2 * kPageBandMm &&
         pageHeight - 2 * kPageMarginMm >= kInfoBlockHeightMm + 2 * kPageBandMm;
}

// A length in millimetres as the messages give it: "30", "215.9".
std::string MmText(double mm) {
  const long long tenths = std::llround(mm * 10);
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) {
    // Piece by piece: GCC 12 warns falsely about "." + a string.
    text += '.';
    text += std::to_string(tenths % 10);
  }
  return text;
}

// The fewer pages of the orientations whose pages hold the info block;
// portrait on a tie.
std::optional<PatternTiling> TileOnPaper(const GorePattern& pattern, PaperSize portrait,
                                         std::optional<PaperKind> kind, const ShowMessage& show) {
  const bool upright = HoldsInfoBlock(portrait.widthMm, portrait.heightMm);
  const bool turned =
      portrait.widthMm != portrait.heightMm && HoldsInfoBlock(portrait.heightMm, portrait.widthMm);
  if (!upright && !turned) {
    show(kCannot + "the paper, " + MmText(portrait.widthMm) + " by " + MmText(portrait.heightMm) +
         " mm, cannot hold the " + MmText(kTileOverlapMm) + " mm overlap band and the " +
         MmText(kInfoBlockWidthMm) + " by " + MmText(kInfoBlockHeightMm) +
         " mm information block within its " + MmText(kPageMarginMm) +
         " mm margins.  The smallest paper that works is " + MmText(kSmallestPaperWidthMm) +
         " by " + MmText(kSmallestPaperHeightMm) + " mm.");
    return std::nullopt;
  }
  const std::vector<PatternPoint> polygon = SampleOutline(pattern.cutLine, kTilingChordErrorMm);
  std::optional<Layout> best;
  if (upright) {
    best = LayOutBest(pattern, polygon, portrait.widthMm, portrait.heightMm);
  }
  if (turned) {
    Layout layout = LayOutBest(pattern, polygon, portrait.heightMm, portrait.widthMm);
    layout.tiling.landscape = true;
    if (!best || layout.Pages() < best->Pages()) {
      best = std::move(layout);
    }
  }
  best->tiling.paper = kind;
  return best->tiling;
}

}  // namespace

std::optional<PatternTiling> TilePattern(const GorePattern& pattern, PaperKind paper,
                                         const ShowMessage& show) {
  if (paper != PaperKind::Single) {
    return TileOnPaper(pattern, PaperSizeOf(paper), paper, show);
  }
  const double boxWidth = pattern.bounds.Width() + 2 * kOutlineSpareMm;
  const double boxHeight = pattern.bounds.Height() + 2 * kOutlineSpareMm;
  const double sheetWidth = boxWidth + 2 * kPageMarginMm;
  const double sheetHeight = boxHeight + 2 * kPageMarginMm;
  if (sheetWidth > kMaxSheetMm || sheetHeight > kMaxSheetMm) {
    show("The pattern cannot be made on a single sheet because the sheet would be " +
         std::to_string(static_cast<long long>(std::ceil(sheetWidth))) + " mm wide and " +
         std::to_string(static_cast<long long>(std::ceil(sheetHeight))) +
         " mm high, and a sheet can be at most " +
         std::to_string(static_cast<long long>(kMaxSheetMm)) +
         " mm on each side.  Choose a paper size to print it on several sheets.");
    return std::nullopt;
  }
  // Never smaller than the info block with its band around it.
  const double printableHeight = std::max(boxHeight, kInfoBlockHeightMm + 2 * kPageBandMm);
  const std::vector<PatternPoint> polygon = SampleOutline(pattern.cutLine, kTilingChordErrorMm);
  // The sheet `printableWidth` wide, the pattern's box `left` from its
  // printable area's left edge.
  const auto sheet = [&](double printableWidth, double left) {
    Layout layout;
    PatternTiling& t = layout.tiling;
    t.paper = PaperKind::Single;
    t.pageWidthMm = printableWidth + 2 * kPageMarginMm;
    t.pageHeightMm = printableHeight + 2 * kPageMarginMm;
    t.printableWidthMm = printableWidth;
    t.printableHeightMm = printableHeight;
    PatternTile tile;
    tile.label = TileLabel(0, 0);
    tile.left = pattern.bounds.minX - kOutlineSpareMm - left;
    tile.top = pattern.bounds.maxY + kOutlineSpareMm + (printableHeight - boxHeight) / 2;
    t.tiles.push_back(tile);
    PlaceInfoBlock(layout, pattern, polygon);
    return t;
  };
  const double printableWidth = std::max(boxWidth, kInfoBlockWidthMm + 2 * kPageBandMm);
  const PatternTiling t = sheet(printableWidth, (printableWidth - boxWidth) / 2);
  // Where the pattern leaves no room for page 1's block, a wider sheet holds
  // it left of the pattern: one sheet, as "single" says, never a second.
  const double wider = boxWidth + kInfoBlockWidthMm + 2 * kPageBandMm;
  if (t.tiles.front().holdsPattern || wider + 2 * kPageMarginMm > kMaxSheetMm) {
    return t;
  }
  const PatternTiling beside = sheet(wider, wider - boxWidth);
  return beside.tiles.front().holdsPattern ? beside : t;
}

std::optional<PatternTiling> TilePatternOnPaper(const GorePattern& pattern, PaperSize portrait,
                                                const ShowMessage& show) {
  return TileOnPaper(pattern, portrait, PaperKindOfSize(portrait.widthMm, portrait.heightMm), show);
}

bool OnPrintedPaper(const PatternTiling& tiling, PatternPoint p) {
  const auto first = std::find_if(tiling.tiles.begin(), tiling.tiles.end(),
                                  [](const PatternTile& tile) { return tile.holdsPattern; });
  if (first == tiling.tiles.end()) {
    return false;
  }
  const double stepX = tiling.StepXMm();
  const double stepY = tiling.StepYMm();
  const double left0 = first->left - first->column * stepX;
  const double top0 = first->top + first->row * stepY;
  // The tiles in page order: by row, then column.
  const int column = static_cast<int>(std::floor((p.x - left0) / stepX));
  const int row = static_cast<int>(std::floor((top0 - p.y) / stepY));
  for (int r = row - 1; r <= row; ++r) {
    for (int c = column - 1; c <= column; ++c) {
      const auto at = std::lower_bound(first, tiling.tiles.end(), std::pair{r, c},
                                       [](const PatternTile& tile, std::pair<int, int> key) {
                                         return std::pair{tile.row, tile.column} < key;
                                       });
      if (at != tiling.tiles.end() && at->row == r && at->column == c &&
          TileRect(*at, tiling.printableWidthMm, tiling.printableHeightMm).Contains(p)) {
        return true;
      }
    }
  }
  return false;
}

std::optional<std::string> TiledPageRefusal(const PatternTiling& tiling) {
  const std::size_t pages = tiling.tiles.size();
  if (tiling.paper == PaperKind::Single || pages <= static_cast<std::size_t>(kMaxTiledPages)) {
    return std::nullopt;
  }
  return kCannot + "it would print on " + std::to_string(pages) +
         " pages, and a tiled pattern can have at most " + std::to_string(kMaxTiledPages) +
         ".  Choose a larger paper, or save it as SVG or DXF for a plotter.";
}
