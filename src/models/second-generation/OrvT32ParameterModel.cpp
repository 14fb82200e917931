/*
 * Expands the shared implementation text with OrvT32ParameterModel and Brindle32 substituted.
 */
#include "OrvT32ParameterModel.h"

#include "Brindle32.h"

#define BRINDLE_MODEL OrvT32ParameterModel
#define BRINDLE_FAMILY Brindle32
#include "BrindleParameterModelImpl.inc"
#undef BRINDLE_MODEL
#undef BRINDLE_FAMILY
