#include "engine/generation.h"

#include <cmath>
#include <optional>
#include <vector>

#include "design/constants.h"
#include "design/number_reading.h"
#include "design/step_limits.h"
#include "engine/angle_repetition.h"
#include "engine/panel_geometry.h"
#include "engine/tangent_points.h"

void Generator::GenerateParachute(double diameter, double height, double overhang, int16_t panels,
                                  int16_t points) {
  // Both main-window values are read before anything changes, so that a design
  // that cannot run leaves the record untouched. No events run before the
  // profile algorithm, so these are the values reading them later would give.
  const std::optional<double> precision = ReadNumber(settings_.PrecisionText(), settings_.Locale());
  const int algorithm = settings_.AlgorithmIndex();
  if (points < 1 || !precision ||
      (algorithm != kAngleRepetitionIndex && !StepCountsFit(points, *precision))) {
    record_.bCancel = false;
    return;
  }

  DesignRecord& rec = record_;
  rec.dDiameter = diameter;
  rec.dHeight = height;
  rec.dOverhang = overhang;
  rec.nPanels = panels;
  rec.nPoints = points;
  rec.bCancel = false;

  sink_.SetPoints(rec.nPoints);
  sink_.Show();

  const auto size = static_cast<std::size_t>(rec.nPoints);
  rec.dPointArrayX = std::vector<double>(size, 0.0);
  rec.dPointArrayY = std::vector<double>(size, 0.0);
  rec.dPanelPointArrayX = std::vector<double>(size, 0.0);
  rec.dPanelPointArrayY = std::vector<double>(size, 0.0);

  rec.dRadius = rec.dDiameter / 2;
  rec.dPerimeter = kPi * rec.dDiameter;
  rec.dPanelWidth = rec.dPerimeter / rec.nPanels;
  const double r = rec.dRadius;
  const double h = rec.dHeight;
  rec.dPanelLength = (3 * (r + h) - std::sqrt((3 * h + r) * (3 * r + h))) * kPi / 4;

  rec.dPrecisionFactor = *precision;
  ProfileRun run{rec, sink_, std::pow(10.0, -rec.dPrecisionFactor), rec.dRadius, 0};
  rec.dPointArrayX[0] = rec.dRadius;
  rec.dPointArrayY[0] = 0;

  if (algorithm == kAngleRepetitionIndex) {
    RunAngleRepetition(run);
  } else {
    RunTangentPoints(run);
  }
  if (rec.bCancel) {
    return;
  }

  const int16_t last = static_cast<int16_t>(rec.nPoints - 1);
  rec.dPointArrayX[last] = 0;
  rec.dPointArrayY[last] = rec.dHeight;

  for (int16_t n = 0; n <= last; ++n) {
    double panelX = 0;
    double panelY = 0;
    CalcPanelPoint(rec, n, rec.dPointArrayX[n], rec.dPointArrayY[n], panelX, panelY);
    rec.dPanelPointArrayX[n] = panelX;
    rec.dPanelPointArrayY[n] = panelY;
    sink_.LetEventsRun();
    if (rec.bCancel) {
      return;
    }
  }

  if (rec.dOverhang > 0) {
    CalcOverhangArc(rec);
    CalcOverhangArea(rec);
  } else {
    rec.dOverhangRadius = 0;
    rec.dOverhangAngle = 0;
    rec.dOverhangSurfaceArea = 0;
  }
  CalcPanelArea(rec);

  sink_.Hide();
}
