// Static initialisation of mapdirector, in load order: the memory initialiser
// with the module tag, the static Tcl package ::vornexa::u2b2_core, then the
// module registrars in the order the registry asks them, with the memory
// translators' zero row beside the M20K registrar's place.
#include "heapsvc.h"
#include "u2b2_core_tcl_args_auto.h"
#include "u2b2_memory_tables.h"
#include "u2b2_module.h"
#include "u2b2_qm_ioregdqs_translator_module.h"
#include "u2b2_qm_lab_translator_module.h"
#include "u2b2_qm_m10k_translator_module.h"
#include "u2b2_xj_dcm_translator_module.h"
#include "u2b2_xj_dsp_translator_module.h"
#include "u2b2_xj_fp_dsp_translator_module.h"
#include "u2b2_xj_hssi_translator_module.h"
#include "u2b2_xj_io48tile_translator_module.h"
#include "u2b2_xj_lab_translator_module.h"
#include "u2b2_xj_lutram_translator_module.h"
#include "u2b2_xj_m20k_translator_module.h"
#include "u2b2_xj_uib_translator_module.h"
#include "vtl_bool_vector_sys.h"

namespace {

MEM_INITIALIZER s_u2b2_core_memory_initializer("U2B2_CORE");

struct U2B2_CORE_TCL_PACKAGE_REGISTRATION {
    U2B2_CORE_TCL_PACKAGE_REGISTRATION() { u2b2_core_u2b2_core_static_init(); }
};
U2B2_CORE_TCL_PACKAGE_REGISTRATION s_u2b2_core_tcl_package_registration;

// Rows 1 "lab" and 5 "m10k" (family 8); the registrars of the other rows take their places as they are built.
U2B2_QM_LAB_REGISTRAR s_u2b2_qm_lab_registrar;
// Row 2 "ioregdqs" (family 8), between the logic block and the small RAM.
U2B2_QM_IOREGDQS_REGISTRAR s_u2b2_qm_ioregdqs_registrar;
// Row 3 "dcm" (families 41 and 10).
U2B2_XJ_DCM_REGISTRAR s_u2b2_xj_dcm_registrar;
// Row 4 "hssi" (families 41 and 10).
U2B2_XJ_HSSI_REGISTRAR s_u2b2_xj_hssi_registrar;
U2B2_QM_M10K_REGISTRAR s_u2b2_qm_m10k_registrar;

const VTL_BOOL_VECTOR s_u2b2_xj_m20k_eram_row_zero(160);

// Row 6 "m20k" (families 41 and 10).
U2B2_XJ_M20K_REGISTRAR s_u2b2_xj_m20k_registrar;

// Row 7 "lab" (families 41 and 10).
U2B2_XJ_LAB_REGISTRAR s_u2b2_xj_lab_registrar;
// Row 8 "mlab" (families 41 and 10), right after the Caldrix logic block.
U2B2_XJ_LUTRAM_REGISTRAR s_u2b2_xj_lutram_registrar;
// Row 9 "io48tile" (families 41 and 10), right after "mlab".
U2B2_XJ_IO48TILE_REGISTRAR s_u2b2_xj_io48tile_registrar;
// Row 10 "dsp" (families 41 and 10), right after "io48tile".
U2B2_XJ_DSP_REGISTRAR s_u2b2_xj_dsp_registrar;
// Row 11 "fp_dsp" (families 41 and 10), right after "dsp".
U2B2_XJ_FP_DSP_REGISTRAR s_u2b2_xj_fp_dsp_registrar;
// Row 12 "uib" (families 41 and 10), the last registrar.
U2B2_XJ_UIB_REGISTRAR s_u2b2_xj_uib_registrar;

}  // namespace

const VTL_BOOL_VECTOR& u2b2_xj_m20k_eram_row_zero() { return s_u2b2_xj_m20k_eram_row_zero; }
