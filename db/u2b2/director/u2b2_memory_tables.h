// The setting tables of the memory translators (generated from
// h/data/u2b2_core) and the zero row of an M20K memory array.
#pragma once

#include "u2b2_memory_tables_auto.h"
#include "vx_export.h"

class VTL_BOOL_VECTOR;

// 160 clear bits, built at library load.
VX_EXPORT const VTL_BOOL_VECTOR& u2b2_xj_m20k_eram_row_zero();
