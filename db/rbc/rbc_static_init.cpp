// Static initialisation of legalrules, in load order: the memory initialiser
// with the module tag first; the start-up tables of the rules are constructed
// here after it, so that the order does not depend on the linker.
#include "heapsvc.h"
#include "rbc_cgb_bonded_maps.h"
#include "rbc_protocol_based_pll.h"

// The pair tables (constant data) and the maps, defined before their builders.
const RBC_CGB_BONDED_PAIR k_rbc_veltorv_cgb_bonded_pairs[k_rbc_cgb_bonded_pair_count] = {
    {6771, 7738}, {6779, 7742}, {6763, 7734}, {6783, 7745}, {6770, 7738}, {6778, 7742}, {6762, 7734}, {6782, 7745},
    {6764, 7734}, {6772, 7738}, {6780, 7742}, {6784, 7745}, {6765, 7734}, {6773, 7738}, {6781, 7742}, {6785, 7745}};
const RBC_CGB_BONDED_PAIR k_rbc_simbrav_cgb_bonded_pairs[k_rbc_cgb_bonded_pair_count] = {
    {6771, 7738}, {6779, 7742}, {6763, 7734}, {6783, 7745}, {6770, 7738}, {6778, 7742}, {6762, 7734}, {6782, 7745},
    {6764, 7734}, {6772, 7738}, {6780, 7742}, {6784, 7745}, {6765, 7734}, {6773, 7738}, {6781, 7742}, {6785, 7745}};
RBC_CGB_BONDED_MAP bonded_cgb_input_to_output_map;
RBC_QM_CGB_BONDED_MAP qm_bonded_cgb_input_to_output_map;

namespace {

MEM_INITIALIZER s_rbc_memory_initializer("RBC");

// The bonded maps of the transmit clock generation blocks, Veltor V first.
RBC_CGB_BONDED_MAP_BUILDER<RBC_CGB_BONDED_MAP> s_rbc_bonded_cgb_map(bonded_cgb_input_to_output_map,
                                                                    k_rbc_veltorv_cgb_bonded_pairs);
RBC_CGB_BONDED_MAP_BUILDER<RBC_QM_CGB_BONDED_MAP> s_rbc_qm_bonded_cgb_map(qm_bonded_cgb_input_to_output_map,
                                                                          k_rbc_simbrav_cgb_bonded_pairs);

// Built QVR, Veltor V, Simbra V; destroyed in the reverse order at unload.
RBC_PROTOCOL_BASED_PLL_TABLES s_rbc_protocol_based_pll_tables;

}  // namespace

