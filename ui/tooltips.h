// The tooltips of the windows' fields, lists and buttons: what each value is,
// its unit and range, and for the less obvious ones why it matters. One
// table for every window, looked up by the window's and the control's
// object names, so that a window's constructor only calls AddTooltips.
#pragma once

#include "design/number_locale.h"

class QWidget;

// Gives every control of the table that the window holds its tooltip.
void AddTooltips(QWidget* window, const NumberLocale& locale);
