// The hand-written fractional-PLL getters of Veltor V, Tornal V and Simbra V
// (reference-clock range, VCO range, output clock frequency) and the mimic
// feedback-clock order that the generated mimic getter appends in.
#pragma once

#include "clockcalc.h"
#include "rbc_getter_types.h"

// The computed type, then the other group of three (0-2, 3-5), then the
// two others of its own group; any other value alone.
void rbc_append_mimic_fbclk_order(CDB_PLL_MIMIC_FBCLK_ENUM computed,
                                  RBC_LEGAL_VALUES<CDB_PLL_MIMIC_FBCLK_ENUM>* legal_values);
