/*
 * Expands the shared implementation text with OrvT16ParameterModel and Brindle16 substituted.
 */
#include "OrvT16ParameterModel.h"

#include "Brindle16.h"

#define BRINDLE_MODEL OrvT16ParameterModel
#define BRINDLE_FAMILY Brindle16
#include "BrindleParameterModelImpl.inc"
#undef BRINDLE_MODEL
#undef BRINDLE_FAMILY
