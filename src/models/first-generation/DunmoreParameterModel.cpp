/*
 * Builds the Dunmore family's parameter model from the shared first-generation implementation.
 */
#include "DunmoreParameterModel.h"

#include "Dunmore.h"

#define FIRSTGEN_MODEL DunmoreParameterModel
#define FIRSTGEN_FAMILY Dunmore
#include "FirstGenerationParameterModelImpl.inc"
#undef FIRSTGEN_MODEL
#undef FIRSTGEN_FAMILY
