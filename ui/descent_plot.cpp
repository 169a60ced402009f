#include "ui/descent_plot.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPen>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "flight/trajectory.h"

namespace {

// An axis reaches a limit near the descent's own span, so that the line
// shows where it binds; one far beyond stays off the plot rather than
// squeezing the descent into a corner.
double Reach(double axisMax, double span, double limit) {
  constexpr double kFarther = 1.5;
  return limit <= kFarther * span ? std::max(axisMax, limit) : axisMax;
}

}  // namespace

// The chart is given to the view as it is made: a chart set later would
// leave the view's own first chart to no owner.
DescentPlot::DescentPlot(QWidget* parent) : QChartView(new QChart, parent) {
  setObjectName(QStringLiteral("chtDescent"));
  setRenderHint(QPainter::Antialiasing);
  setMinimumSize(320, 220);
  QChart* chart = this->chart();
  chart->setObjectName(QStringLiteral("chart"));
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setMargins(QMargins(4, 4, 4, 4));
  time_ = new QValueAxis(chart);
  distance_ = new QValueAxis(chart);
  speed_ = new QValueAxis(chart);
  for (QValueAxis* axis : {time_, distance_, speed_}) {
    axis->setGridLineVisible(true);
    // Charts' localized labels take a precision: "%g" alone shows none.
    axis->setLabelFormat(QStringLiteral("%.4g"));
  }
  time_->setObjectName(QStringLiteral("axisTime"));
  distance_->setObjectName(QStringLiteral("axisDistance"));
  speed_->setObjectName(QStringLiteral("axisSpeed"));
  speed_->setGridLineVisible(false);
  chart->addAxis(time_, Qt::AlignBottom);
  chart->addAxis(distance_, Qt::AlignLeft);
  chart->addAxis(speed_, Qt::AlignRight);

  const QColor altitude(31, 119, 180);
  const QColor drift(44, 160, 44);
  const QColor speed(214, 39, 40);
  const QColor limit(96, 96, 96);
  altitude_ = AddSeries("serAltitude", tr("Altitude"), distance_, Qt::SolidLine, altitude);
  drift_ = AddSeries("serDrift", tr("Drift"), distance_, Qt::SolidLine, drift);
  speedSeries_ = AddSeries("serSpeed", tr("Speed"), speed_, Qt::SolidLine, speed);
  ground_ = AddSeries("serGround", tr("Ground"), distance_, Qt::SolidLine, QColor(120, 80, 40));
  minTime_ = AddSeries("serMinTime", tr("Shortest time aloft"), distance_, Qt::DashLine, limit);
  maxTime_ = AddSeries("serMaxTime", tr("Longest time aloft"), distance_, Qt::DashLine, limit);
  maxDrift_ =
      AddSeries("serMaxDrift", tr("Drift limit"), distance_, Qt::DashLine, drift.darker(150));
  maxEnergy_ =
      AddSeries("serMaxEnergy", tr("Energy limit"), speed_, Qt::DashLine, speed.darker(150));
  Clear();
}

QLineSeries* DescentPlot::AddSeries(const char* name, const QString& caption, QValueAxis* y,
                                    Qt::PenStyle style, const QColor& colour) {
  auto* series = new QLineSeries(chart());
  series->setObjectName(QString::fromLatin1(name));
  series->setName(caption);
  QPen pen(colour);
  pen.setWidthF(style == Qt::SolidLine ? 2 : 1.5);
  pen.setStyle(style);
  series->setPen(pen);
  chart()->addSeries(series);
  series->attachAxis(time_);
  series->attachAxis(y);
  return series;
}

void DescentPlot::Clear() {
  for (QLineSeries* series :
       {altitude_, drift_, speedSeries_, ground_, minTime_, maxTime_, maxDrift_, maxEnergy_}) {
    series->clear();
  }
  ShowLegend();
}

void DescentPlot::ShowLegend() {
  // Only what is drawn is named.
  for (QLineSeries* series :
       {altitude_, drift_, speedSeries_, ground_, minTime_, maxTime_, maxDrift_, maxEnergy_}) {
    for (QLegendMarker* marker : chart()->legend()->markers(series)) {
      marker->setVisible(series->count() > 0);
    }
  }
  // A marker shown or hidden does not lay the legend out again by itself.
  chart()->legend()->layout()->invalidate();
}

void DescentPlot::ShowDescent(const Descent& d, FlightUnits units, const NumberLocale& locale) {
  // Tick labels with the locale's decimal separator and no group separators.
  QLocale numbers = locale.decimalSeparator == "," ? QLocale(QLocale::German) : QLocale::c();
  numbers.setNumberOptions(QLocale::OmitGroupSeparator);
  chart()->setLocale(numbers);
  chart()->setLocalizeNumbers(true);

  const ShownUnit distanceUnit = DistanceUnit(units);
  const ShownUnit rateUnit = RateUnit(units);
  const std::vector<TrajectoryPoint> points = Trajectory(d);
  QList<QPointF> altitude;
  QList<QPointF> drift;
  QList<QPointF> speed;
  altitude.reserve(static_cast<qsizetype>(points.size()));
  drift.reserve(static_cast<qsizetype>(points.size()));
  speed.reserve(static_cast<qsizetype>(points.size()));
  double highest = d.dropHeightM;
  double fastest = 0;
  for (const TrajectoryPoint& p : points) {
    altitude.append({p.timeS, p.altitudeM * distanceUnit.perSi});
    speed.append({p.timeS, p.speedMS * rateUnit.perSi});
    fastest = std::max(fastest, p.speedMS);
  }
  const bool windy = d.wind.speedMS > 0;
  if (windy) {
    for (const TrajectoryPoint& p : points) {
      drift.append({p.timeS, p.driftM * distanceUnit.perSi});
    }
    highest = std::max(highest, d.driftM);
  }
  const double end = d.timeToGroundS;
  const double speedReached = fastest;
  altitude_->replace(altitude);
  drift_->replace(drift);
  speedSeries_->replace(speed);
  ground_->replace({{0, 0}, {end, 0}});

  // The limits given, as lines across the plot; the axes reach them.
  double lastTime = end;
  QList<QPointF> minTime;
  QList<QPointF> maxTime;
  QList<QPointF> maxDrift;
  QList<QPointF> maxEnergy;
  const auto vertical = [&](double t) {
    return QList<QPointF>{{t, 0}, {t, 0}};  // its top set once the axis is known
  };
  for (const LimitCheck& c : d.limits) {
    switch (c.kind) {
      case LimitKind::kMinTimeAloft:
        minTime = vertical(c.limit);
        lastTime = Reach(lastTime, end, c.limit);
        break;
      case LimitKind::kMaxTimeAloft:
        maxTime = vertical(c.limit);
        lastTime = Reach(lastTime, end, c.limit);
        break;
      case LimitKind::kMaxDrift:
        maxDrift = {{0, c.limit * distanceUnit.perSi}, {0, c.limit * distanceUnit.perSi}};
        highest = Reach(highest, std::max(d.dropHeightM, d.driftM), c.limit);
        break;
      case LimitKind::kMaxLandingEnergy: {
        // E = m v^2 / 2: the landing speed that carries the limit's energy.
        const double v = std::sqrt(2 * c.limit / (d.totalMassG / 1000));
        maxEnergy = {{0, v * rateUnit.perSi}, {0, v * rateUnit.perSi}};
        fastest = Reach(fastest, speedReached, v);
        break;
      }
    }
  }
  time_->setRange(0, lastTime);
  time_->applyNiceNumbers();
  distance_->setRange(0, highest * distanceUnit.perSi * 1.05);
  distance_->applyNiceNumbers();
  speed_->setRange(0, fastest * rateUnit.perSi * 1.1);
  speed_->applyNiceNumbers();
  // A limit the axes do not reach is left out of the plot and its legend.
  for (QList<QPointF>* line : {&minTime, &maxTime}) {
    if (!line->isEmpty() && line->front().x() > time_->max()) {
      line->clear();
    }
  }
  if (!maxDrift.isEmpty() && maxDrift.front().y() > distance_->max()) {
    maxDrift.clear();
  }
  if (!maxEnergy.isEmpty() && maxEnergy.front().y() > speed_->max()) {
    maxEnergy.clear();
  }
  const double top = distance_->max();
  for (QList<QPointF>* line : {&minTime, &maxTime}) {
    if (!line->isEmpty()) {
      (*line)[1].setY(top);
    }
  }
  for (QList<QPointF>* line : {&maxDrift, &maxEnergy}) {
    if (!line->isEmpty()) {
      (*line)[1].setX(time_->max());
    }
  }
  minTime_->replace(minTime);
  maxTime_->replace(maxTime);
  maxDrift_->replace(maxDrift);
  maxEnergy_->replace(maxEnergy);

  ShowLegend();
  time_->setTitleText(tr("Time (s)"));
  distance_->setTitleText((windy ? tr("Altitude, drift (%1)") : tr("Altitude (%1)"))
                              .arg(QString::fromUtf8(distanceUnit.name)));
  speed_->setTitleText(tr("Speed (%1)").arg(QString::fromUtf8(rateUnit.name)));
}
