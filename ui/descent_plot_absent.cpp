/*
 * Stands in for the chart with a centred, word-wrapped notice, which showing or clearing a descent
 * leaves unchanged.
 */
#include "ui/descent_plot.h"

DescentPlot::DescentPlot(QWidget* parent)
    : QLabel(tr("This build of Velgora has no plot of the descent."), parent) {
  setObjectName(QStringLiteral("chtDescent"));
  setAlignment(Qt::AlignCenter);
  setWordWrap(true);
}

void DescentPlot::ShowDescent(const Descent&, FlightUnits, const NumberLocale&) {}

void DescentPlot::Clear() {}
