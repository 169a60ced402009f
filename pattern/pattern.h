// The cutting pattern of one gore, as plain geometry.
//
//   DesignRecord (a completed run) + PatternOptions
//     -> BuildPattern -> GorePattern: sew line, cut line, marks, in millimetres
//     -> TilePattern(paper) -> PatternTiling: which sheets, and where each sits
//   pattern_files/ draws a GorePattern on one PatternTiling page with one
//   painter routine (screen, printer, PDF) and writes SVG and DXF from it.
//
// Coordinates: millimetres, origin at the middle of the panel's bottom edge
// (panel y = 0 on the centre line), x to the right, y towards the apex. The
// design record and the options are in centimetres; every length that comes
// from them is taken to millimetres with kMmPerCm.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "canopy/canopy_family.h"
#include "design/design_record.h"
#include "design/number_locale.h"
#include "design/show_message.h"
#include "pattern/paper.h"
#include "pattern/pattern_geometry.h"

// All in centimetres, as the user types them.
struct PatternOptions {
  double dSeamAllowance = 1;  // both sides
  double dHemAllowance = 2;   // bottom edge
  double dVentDiameter = 0;   // 0: no vent
  double dVentAllowance = 1;  // top edge (the vent, or the cap over the apex)
  bool operator==(const PatternOptions&) const = default;
};

// The four option texts as typed, read with the user's decimal separator.
struct PatternTexts {
  std::string seamAllowance = "1";
  std::string hemAllowance = "2";
  std::string ventDiameter = "0";
  std::string ventAllowance = "1";
};

// The four texts, in the order they are read.
enum class PatternField { SeamAllowance, HemAllowance, VentDiameter, VentAllowance };

// Why the options were refused: the field (none when the design itself
// cannot be cut) and the message that names it and its allowed range.
struct PatternRefusal {
  std::optional<PatternField> field;
  std::string message;
};

// Reads and checks the four texts against the design they will cut: each must
// be a number, the allowances not negative, the vent not negative and smaller
// than the design's diameter. On the first refusal, in the order seam, hem,
// vent diameter, vent allowance, returns nothing and fills `refusal`.
//
// Before the texts it checks the design itself (CheckPatternDesign): a
// coarse Angle Repetition run can leave half-widths below zero, an outline
// that crosses itself and that no fabric can follow.
std::optional<PatternOptions> ReadPatternOptions(const PatternTexts& texts,
                                                 const DesignRecord& record,
                                                 const NumberLocale& locale,
                                                 PatternRefusal& refusal);
// The same, showing the refusal's message.
std::optional<PatternOptions> ReadPatternOptions(const PatternTexts& texts,
                                                 const DesignRecord& record,
                                                 const NumberLocale& locale,
                                                 const ShowMessage& show);

// True when the completed run's panel can be cut: every half-width but the
// apex's above zero. Otherwise shows why and returns false.
bool CheckPatternDesign(const DesignRecord& record, const ShowMessage& show);

struct PatternLine {
  PatternPoint from;
  PatternPoint to;
};

// What a label names: the centre line's length (on its dimension line), the
// bottom edge's width (on its chord), the hem's length (along the overhang
// arc), the vent edge's width, or the grain line (no length).
enum class LabelKind { CentreLineLength, HemWidth, VentWidth, HemLength, Grain };

// The labels are placed for text at most this tall.
inline constexpr double kLabelTextHeightMm = 5;

// A length to be written at a place of the pattern; the words and the units
// are the writer's, so that one geometry serves cm and inch labels.
struct PatternLabel {
  LabelKind kind = LabelKind::CentreLineLength;
  PatternPoint at;          // the middle of the text's base line
  double angleDegrees = 0;  // counter-clockwise from the x axis
  double lengthMm = 0;      // the length the label states
  // VentWidth: the vent's diameter, which the edge is this gore's share of;
  // 0 where the label names none.
  double wholeMm = 0;
};
// How far along the centre line the vent edge's label reaches at most, its
// middle half that below its far end.
inline constexpr double kVentLabelRunMm = 100;

struct GorePattern {
  Outline sewLine;                     // the finished edge: the record's panel points, mirrored
  Outline cutLine;                     // the sew line offset outward by each edge's allowance
  PatternLine grainLine;               // beside the centre line and parallel to it
  std::vector<PatternLine> grainHead;  // an arrowhead at each end, two strokes each
  // A dimension line along the centre line, from the bottom edge (or the
  // arc's lowest point) to the top edge, with a tick across each end.
  std::vector<PatternLine> centreDimension;
  // The bottom edge's chord between the sew line's bottom corners and the
  // symbol at its middle (MidpointSymbol): the point the fabric layout
  // places each piece by, which with an overhang lies on no other line.
  std::vector<PatternLine> bottomChord;
  // Snips from the cut line into the seam allowance, kNotchDepthMm deep or
  // half the allowance where that is less; from: on the cut line.
  std::vector<PatternLine> notches;
  std::vector<PatternLabel> labels;
  double dCentreLineLengthMm = 0;  // bottom edge (or arc's lowest point) to the top edge
  double dHemWidthMm = 0;          // width of the sew line's bottom corners
  double dVentWidthMm = 0;         // width of the top edge; 0 without a vent
  double dHemLengthMm = 0;         // along the overhang arc; the bottom width without one
  MmRect bounds;                   // the cut line's bounding box
  // Without a vent, how far above the apex the cut line's top lies, and
  // whether it is cut straight across there at the vent allowance (the side
  // allowances would meet higher up) or the side allowances meet at its top.
  double dApexCutMm = 0;
  bool apexCapped = false;
  PatternOptions options;
  int16_t nPanels = 0;
  // A family's piece (BuildCanopyPattern): the family it was built from, and
  // the corners where its suspension lines are sewn on, each marked in
  // `notches` by a stroke into the piece with a tick across its end. Nothing
  // and none for the dome's gore.
  std::optional<CanopyParameters> canopy;
  std::vector<PatternPoint> linePoints;
  bool hasApex = false;  // the sides meet in a point at the top
};

// Builds the pattern for a completed run. The options have passed
// ReadPatternOptions for this record.
GorePattern BuildPattern(const DesignRecord& record, const PatternOptions& options);

// The pattern of a canopy family's gore or piece, through the same cut line
// as the dome's: each edge takes the seam, hem or vent allowance its kind
// names. The parameters have passed CheckCanopyParameters; options'
// vent diameter is the dome's and is not read.
GorePattern BuildCanopyPattern(const CanopyParameters& parameters, const PatternOptions& options);

// Reads and checks the allowances for a family's piece as ReadPatternOptions
// does for the dome's gore, each at most the nominal diameter (and 100 cm);
// the vent diameter text is not read (the family's parameters hold it).
std::optional<PatternOptions> ReadCanopyPatternOptions(const PatternTexts& texts,
                                                       const CanopyParameters& parameters,
                                                       const NumberLocale& locale,
                                                       PatternRefusal& refusal);

// The outline moved outward by distanceMm on every edge, arcs as arcs about
// their own centres, corners mitred as the cut line's are: a laser's path
// that leaves the piece its size after a kerf of twice the distance.
Outline OffsetOutline(const Outline& outline, double distanceMm);

// The ring of this radius with a cross through it, in strokes, that marks
// the middle of the bottom chord alike on the pattern, the marker and the
// fabric map.
inline constexpr double kMidpointRingMm = 2.5;
std::vector<PatternLine> MidpointSymbol(PatternPoint at, double ringMm);

// Lays the grain line, its two heads and its word at `angle` (radians,
// counter-clockwise from the pattern's x axis; pi / 2 is along the centre
// line, which BuildPattern draws) right of the centre line, as long as the
// panel leaves room for, at most half the centre line. The direction is the
// fabric's grain: it goes along the selvage when the piece is cut.
void OrientGrainLine(GorePattern& pattern, double angle);

// How deep a notch is snipped from the cut line, where the allowance is
// twice as wide or more: sewing patterns snip 3 to 5 mm.
inline constexpr double kNotchDepthMm = 4;

// The grain line's arrowhead: strokes this long, this far (radians) off the line.
inline constexpr double kGrainHeadMm = 5;
inline constexpr double kGrainHeadAngle = 0.45;

inline constexpr double kPageMarginMm = 10;
inline constexpr double kTileOverlapMm = 10;
// The largest page a PDF can hold: 200 inches.
inline constexpr double kMaxSheetMm = 5080;

// Page 1 also carries the 100 mm and 4 in squares, the assembly map and the
// title block, all inside one rectangle of this size (PatternTiling::infoBlock).
inline constexpr double kInfoBlockWidthMm = 170;
inline constexpr double kInfoBlockHeightMm = 120;
// The outer band of every printable area (as wide as the overlap) is kept for
// the page's label, its neighbour arrows and the registration crosses: the
// info block never enters it.
inline constexpr double kPageBandMm = kTileOverlapMm;
// The tiles cover the cut line's bounding box widened by this on every side,
// so that no line reaches the edge of the printable area: half the widest
// line (0.3 mm) and more than a line width besides.
inline constexpr double kOutlineSpareMm = 1;
// A registration cross reaches this far from its centre in each direction;
// its centre lies in the middle of the overlap band, this far from the
// band's end.
inline constexpr double kCrossArmMm = 4;
inline constexpr double kCrossFromBandEndMm = 15;
// The smallest paper (portrait) whose printable area holds page 1's info
// block with the band around it in one of its orientations: the block lies
// across the sheet's long side.
inline constexpr double kSmallestPaperWidthMm =
    kInfoBlockHeightMm + 2 * kPageBandMm + 2 * kPageMarginMm;
inline constexpr double kSmallestPaperHeightMm =
    kInfoBlockWidthMm + 2 * kPageBandMm + 2 * kPageMarginMm;
// A tiled PDF or print of more pages than this is refused: nobody tapes
// together more, and a plotter takes the single sheet.
inline constexpr int kMaxTiledPages = 2000;

struct PatternTile {
  int column = 0;     // 0 for the leftmost
  int row = 0;        // 0 for the top (the apex end)
  std::string label;  // column letter, row number from 1: "B3"
  // Pattern coordinates of the printable area's top-left corner: a pattern
  // point p lands on the page at (margin + p.x - left, margin + top - p.y).
  double left = 0;
  double top = 0;
  // The labels of the neighbouring tiles that are printed; empty where none.
  std::string above, below, leftOf, rightOf;
  // Registration crosses, in pattern coordinates, at both ends of every
  // overlap band this tile shares with a printed neighbour; the neighbour
  // holds the same points.
  std::vector<PatternPoint> crosses;
  // False only for a sheet of its own that carries page 1's info block when
  // no printed tile had room for it: no label, no neighbours, no crosses,
  // column and row -1, and nothing of the pattern (left lies beyond it).
  bool holdsPattern = true;
};

struct PatternTiling {
  // Nothing for a printer's paper that is none of the kinds.
  std::optional<PaperKind> paper = PaperKind::A4;
  bool landscape = false;
  double pageWidthMm = 0;  // as printed, after the orientation
  double pageHeightMm = 0;
  double printableWidthMm = 0;  // page less the margins
  double printableHeightMm = 0;
  int columns = 1;
  int rows = 1;
  // From one column, or row, of tiles to the next: the printable size less
  // the overlap. Above 0 for every tiling TilePattern makes.
  double StepXMm() const { return printableWidthMm - kTileOverlapMm; }
  double StepYMm() const { return printableHeightMm - kTileOverlapMm; }
  // The printed tiles in page order (row by row from the top, left to right);
  // tiles that hold no part of the pattern are skipped. Page 1 is tiles[0],
  // and the page count is tiles.size(): the PDF, the preview and the
  // assembly map all count this way.
  std::vector<PatternTile> tiles;
  // The tiles of the grid the pattern reaches that are not printed because
  // they show nothing new: no line at all (wholly inside the panel), or only
  // what their printed neighbours show in the bands they share.
  int leftOut = 0;
  // Where page 1 draws its info block: kInfoBlockWidthMm x kInfoBlockHeightMm,
  // inside the printable area less kPageBandMm, clear of the cut line. When
  // no printed tile has room, tiles[0] is an extra sheet that holds only the
  // block (holdsPattern false) and the pattern's tiles follow it.
  MmRect infoBlock;  // in millimetres from the sheet's top-left corner
};

// Tiles the pattern for a paper kind (Single: one sheet the size of the
// pattern plus the margins, never smaller than the info block needs). Refuses,
// with a message, a Single sheet larger than kMaxSheetMm.
std::optional<PatternTiling> TilePattern(const GorePattern& pattern, PaperKind paper,
                                         const ShowMessage& show);
// The same for a paper size that is not one of the kinds, such as a printer's
// (paper is then the kind of that size, or nothing for another size).
// Refuses, with a message naming the paper and the smallest that works, a
// paper whose printable area cannot hold the overlap band and the info block
// (kSmallestPaperWidthMm x kSmallestPaperHeightMm).
std::optional<PatternTiling> TilePatternOnPaper(const GorePattern& pattern, PaperSize portrait,
                                                const ShowMessage& show);

// Whether a pattern point lies within the printable area of a printed tile
// (the single sheet's included).
bool OnPrintedPaper(const PatternTiling& tiling, PatternPoint p);

// The message that refuses a tiled PDF or print of the tiling, before any of
// it is drawn: more than kMaxTiledPages pages. Nothing for a tiling that may
// be printed, and for a single sheet.
std::optional<std::string> TiledPageRefusal(const PatternTiling& tiling);
