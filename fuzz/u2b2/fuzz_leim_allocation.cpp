// The LEIM allocation over random element states: LUT data inputs on random
// nets, busy LEIMs, LEIMs already carrying a net and quick-feedback
// registers, in every mode the solver allocates in, free or fixed tables. A
// success gives every input a LEIM of its feasible (or quick-feedback) set,
// and no LEIM serves two inputs unless they are partners on one net.
#include <cstdint>
#include <string>

#include "diagpost.h"
#include "u2b2_cdb_xj_lab_ibr_module_alm.h"

namespace {
struct BYTES {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    unsigned next() { return at < size ? data[at++] : 0u; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SOLVER_HARDWARE_NETLIST* netlist = nullptr;
    static SOLVER_HARDWARE_NETLIST_lut_input_to_leim_map* map = nullptr;
    if (!netlist) {
        msg_set_post_sink([](const MSG_POSTED&) {});
        msg_set_debug_sink([](const char*, int, const std::string&) {});
        SOLVER_HARDWARE_ALE::initialize_alm_meta_data();
        netlist = new SOLVER_HARDWARE_NETLIST(SOLVER_HARDWARE_ALE::get_alm_desc());
        map = solver_create_lut_input_to_leim_map();
    }
    static const int kModes[] = {0, 1, 3, 5, 6, 7, 8};
    BYTES in{data, size};
    netlist->reset();
    const int mode = kModes[in.next() % 7];
    const bool fixed = in.next() & 1;
    // Inputs: per LUT a mask of connected pins, each on net 2 to 9.
    for (int lut = 0; lut < 2; ++lut) {
        const unsigned pins = in.next();
        for (int pin = 0; pin < SOLVER_LUT_DATA_INPUTS; ++pin)
            if (pins & (1u << pin)) netlist->connect(0, 2 + static_cast<int>(in.next() % 8), 14 + lut, pin);
    }
    // LEIMs: busy ones, some carrying one of the nets.
    const unsigned busy = in.next();
    for (int leim = 0; leim < SOLVER_NUM_LEIMS; ++leim) {
        if (!(busy & (1u << leim))) continue;
        const int net = 2 + static_cast<int>(in.next() % 12);
        netlist->connect(0, net, 2 + leim, 0);
        // One driver per leaving net: a net already carried out stays with its LEIM.
        if ((in.next() & 1) && netlist->get_input_pin(1, net).edge.connecting_block == SOLVER_UNCONNECTED) {
            netlist->connect(2 + leim, 0, 1, net);
            netlist->get_output_pin(2 + leim, 0).ale_input_routed_by_output = net;
        }
    }
    int qfb[2] = {-1, -1};
    const int leims[2] = {1, 6};
    for (int half = 0; half < 2; ++half) {
        const unsigned pick = in.next() % 3;
        if (pick == 2) continue;
        qfb[half] = 16 + 2 * half + static_cast<int>(pick);
        netlist->get_block(qfb[half]).atom_id = 1;
        netlist->connect(qfb[half], 0, 20 + 2 * half + static_cast<int>(pick), 0);
        netlist->get_output_pin(qfb[half], 0).ale_input_routed_by_output = 2 + static_cast<int>(in.next() % 8);
    }
    int result = 0;
    try {
        result = solver_allocate_leims(*netlist, map, mode, qfb, leims, fixed);
    } catch (const ERR_MSG_EXCEPTION&) {
        return 0;  // a named internal error
    }
    if (result != 1 && result != 2) __builtin_trap();
    if (result != 1) return 0;
    int used = 0;
    for (int lut = 0; lut < 2; ++lut) {
        for (int i = 0; i < map->lut_inputs[lut].num_inputs; ++i) {
            const SOLVER_HARDWARE_NETLIST_lut_input& r = map->lut_inputs[lut].inputs[i];
            const int leim = r.assigned_leim >= 0 ? r.assigned_leim : r.assigned_qfb_leim;
            if (leim < 0 || leim >= SOLVER_NUM_LEIMS) __builtin_trap();
            if (!(r.feasible_leim_ids & (1 << leim)) && !(r.qfb_leims & (1 << leim))) __builtin_trap();
            const bool shared = lut == 1 && r.partner_input >= 0 &&
                                map->lut_inputs[0].inputs[r.partner_input].assigned_leim == r.assigned_leim;
            const bool carried = r.pre_allocated_leims & (1 << leim);
            if ((used & (1 << leim)) && !shared && !carried) __builtin_trap();
            used |= 1 << leim;
        }
    }
    return 0;
}
