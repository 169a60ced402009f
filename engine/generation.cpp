/*
 * Instantiates the engine once, for callers that hold any ProgressSink.
 */
#include "engine/generation.h"

template class Generator<ProgressSink>;
