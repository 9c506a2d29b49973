// The port getters of the Veltor V transmit clock generation block: the legal
// sources of its X1 and bonded inputs and the legal destinations of its
// bonded and serialiser outputs. The ports both families share are listed
// once in rbc_cgb_port_bodies.h; this source gives the family's connection
// states, its bonded outputs' decision and its two LC inputs.
#include "rbc_cgb_port_bodies.h"

namespace {

constexpr RBC_CGB_FAMILY k_family = RBC_CGB_FAMILY::VELTORV;
constexpr int k_states = 14;

using STEPS = RBC_CGB_PORT_STEPS<k_family, k_states>;

// Veltor V bonded output: D3 alone when the CGB is not bonded or nothing is
// connected; else the bonded inputs it drives, D3 for selector 4, and in the
// flows other than 3 the X1 inputs that hfclkpout also drives.
template <class V, class C>
bool bonded_out(int32_t flow, const V* v, const C* states, const RBC_RULE_FLAGS* flags, int32_t port,
                RBC_CGB_DESTINATIONS* out, const char* getter) {
    if (!STEPS::outputs_usable(v, states, flags)) return false;
    const int32_t xn = v->d1;
    if (xn == 10 || (xn >= 6 && xn <= 9) || !rbc_any_x1_input_connected(states, k_states - 1)) {
        out->push_back(k_rbc_cgb_d3);
        return true;
    }
    if (flow == 4) {
        RBC_CGB_FAULT fault;
        rbc_cgb_fault(&fault, "HSSI_MIGRATION flow is not supported", rbc_cgb_port_check_source(k_family));
        return rbc_cgb_answer(false, fault, getter);
    }
    rbc_cgb_append_bonded_inputs(k_family, port, out);
    if (xn == 4) out->push_back(k_rbc_cgb_d3);
    if (flow != 3 && port == 7738)
        for (int32_t p : {6758, 6757, 6756, 9132, 9131}) out->push_back(rbc_cgb_record<ATOM_PORT_DEST>(2, 702, p));
    return true;
}

}  // namespace

// The LC PLL inputs of Veltor V alone.
RBC_CGB_X1_BODY(veltorv, clklcb, 9131, 12)
RBC_CGB_X1_BODY(veltorv, clklct, 9132, 11)

RBC_CGB_SHARED_PORT_BODIES(veltorv)
