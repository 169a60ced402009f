// How the pattern's lines and texts look, for the painter (screen, printer,
// PDF) and the SVG alike. Lengths in millimetres.
#pragma once

struct PatternInk {
  unsigned char red = 0;
  unsigned char green = 0;
  unsigned char blue = 0;
};

struct PatternStroke {
  PatternInk ink;
  double widthMm = 0;
  // Dash and gap lengths; both 0 for a solid line.
  double dashMm = 0;
  double gapMm = 0;
  // A dot after each gap (dash-dot) where above 0.
  double dotMm = 0;
};

inline constexpr PatternInk kPatternInk{0, 0, 0};
inline constexpr PatternInk kSewInk{0, 70, 170};
inline constexpr PatternInk kMarkInk{190, 0, 0};
inline constexpr PatternInk kGuideInk{150, 150, 150};

inline constexpr PatternStroke kCutStroke{kPatternInk, 0.3};
inline constexpr PatternStroke kSewStroke{kSewInk, 0.2, 3, 2};
inline constexpr PatternStroke kMarkStroke{kMarkInk, 0.2};
// The page's own marks: registration crosses, frames, page arrows.
inline constexpr PatternStroke kPageMarkStroke{kPatternInk, 0.2};
inline constexpr PatternStroke kFineStroke{kPatternInk, 0.15};
// The paper's trim line, dash-dot, unlike any line of the pattern.
inline constexpr PatternStroke kTrimStroke{kPatternInk, 0.2, 4, 1.2, 0.6};
// Where the neighbouring sheets' printable areas begin.
inline constexpr PatternStroke kGuideStroke{kGuideInk, 0.15, 1, 1.5};

// A named family, so that the window and the command line embed the same font.
inline constexpr const char* kPatternFontFamily = "DejaVu Sans";
// Where the system has no such font (Windows), the program brings its files
// in fonts/ beside itself; this adds them to the application's fonts, once,
// so that the pattern's words have the widths its pages were laid out with
// and the files the bytes they have on Linux. Needs the (Gui) application.
void UsePatternFontFiles();
// The labels' text height.
inline constexpr double kLabelTextMm = 3.5;
inline constexpr const char* kPatternTitle = "Velgora cutting pattern";

// The SVG's title block and legend stand in a column of this width left of
// the pattern, where they cover no line of it.
inline constexpr double kSvgTextColumnMm = 120;

// What laser and vinyl cutters' software reads from a colour: pure red is
// cut, pure blue scored, black engraved; every line a hairline (0.001 in),
// which the software takes as a vector to follow, not an area to burn.
inline constexpr PatternInk kCutterCutInk{255, 0, 0};
inline constexpr PatternInk kCutterScoreInk{0, 0, 255};
inline constexpr PatternInk kCutterEngraveInk{0, 0, 0};
inline constexpr double kHairlineMm = 0.025;
inline constexpr PatternStroke kCutterCutStroke{kCutterCutInk, kHairlineMm};
inline constexpr PatternStroke kCutterScoreStroke{kCutterScoreInk, kHairlineMm};
inline constexpr PatternStroke kCutterEngraveStroke{kCutterEngraveInk, kHairlineMm};
