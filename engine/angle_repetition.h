#pragma once

#include "engine/profile_run.h"

// Sweeps the ellipse's parameter angle up from the rim and takes each point at
// the first angle whose chord to the previous point reaches L / (n - 1).
void RunAngleRepetition(ProfileRun& run);
