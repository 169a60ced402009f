#pragma once

#include "engine/profile_run.h"

// Walks down the profile from the apex in (n - 1) * floor(10^p) equal steps
// along the tangent and records a point after every floor(10^p) steps.
void RunTangentPoints(ProfileRun& run);
