// DescentPlot: the descent from deployment to the ground against time, in
// the window's units, drawn by Qt Charts.
//
//   a Descent -> Trajectory (flight/trajectory.h) -> the altitude and the
//   drift on the left axis, the speed on the right; the ground, the time
//   window's ends, the drift limit and the landing energy limit (as the
//   landing speed that carries that energy) as lines.
#pragma once

#ifdef VELGORA_NO_CHARTS
#include <QLabel>
#else
#include <QChartView>
#endif

#include "design/number_locale.h"
#include "flight/descent.h"
#include "flight/flight_report.h"

#ifdef VELGORA_NO_CHARTS
// A build without Qt Charts: the plot's place says that it is missing.
class DescentPlot : public QLabel {
  Q_OBJECT

 public:
  explicit DescentPlot(QWidget* parent = nullptr);
  void ShowDescent(const Descent& descent, FlightUnits units, const NumberLocale& locale);
  void Clear();
};
#else
class QLineSeries;
class QValueAxis;

class DescentPlot : public QChartView {
  Q_OBJECT

 public:
  explicit DescentPlot(QWidget* parent = nullptr);

  // Draws the descent; the axes take its span and the units' names.
  void ShowDescent(const Descent& descent, FlightUnits units, const NumberLocale& locale);
  // No descent to show: the series emptied.
  void Clear();

 private:
  QLineSeries* AddSeries(const char* name, const QString& caption, QValueAxis* y,
                         Qt::PenStyle style, const QColor& colour);
  void ShowLegend();

  QValueAxis* time_;
  QValueAxis* distance_;
  QValueAxis* speed_;
  QLineSeries* altitude_;
  QLineSeries* drift_;
  QLineSeries* speedSeries_;
  QLineSeries* ground_;
  QLineSeries* minTime_;
  QLineSeries* maxTime_;
  QLineSeries* maxDrift_;
  QLineSeries* maxEnergy_;
};
#endif
