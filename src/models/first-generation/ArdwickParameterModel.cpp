/*
 * Builds the Ardwick family's parameter model from the shared first-generation implementation.
 */
#include "ArdwickParameterModel.h"

#include "Ardwick.h"

#define FIRSTGEN_MODEL ArdwickParameterModel
#define FIRSTGEN_FAMILY Ardwick
#include "FirstGenerationParameterModelImpl.inc"
#undef FIRSTGEN_MODEL
#undef FIRSTGEN_FAMILY
