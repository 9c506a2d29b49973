// The port getters of the Simbra V transmit clock generation block: the legal
// sources of its X1 and bonded inputs and the legal destinations of its
// bonded and serialiser outputs. The ports both families share are listed
// once in rbc_cgb_port_bodies.h; this source gives the family's connection
// states, its bonded outputs' decision.
#include "rbc_cgb_port_bodies.h"

namespace {

constexpr RBC_CGB_FAMILY k_family = RBC_CGB_FAMILY::SIMBRAV;
constexpr int k_states = 12;

using STEPS = RBC_CGB_PORT_STEPS<k_family, k_states>;

// Simbra V bonded output: D3 when value [0] is 10 or the selector is 4 or 6;
// selector 5 gives hfclkpout the inputs it may drive, D3 to the others; any
// other selector gives the bonded inputs the output drives.
template <class V, class C>
bool bonded_out(int32_t flow, const V* v, const C* states, const RBC_RULE_FLAGS* flags, int32_t port,
                RBC_CGB_DESTINATIONS* out, const char* getter) {
    if (!STEPS::outputs_usable(v, states, flags)) return false;
    const int32_t xn = v->d1;
    if (v->d0 == 10 || xn == 4 || xn == 6 || (xn == 5 && port != 7738)) {
        out->push_back(k_rbc_cgb_d3);
        return true;
    }
    if (xn == 5) {
        if (flow == 4) {
            RBC_CGB_FAULT fault;
            rbc_cgb_fault(&fault, "HSSI_MIGRATION flow is not supported", rbc_cgb_port_check_source(k_family));
            return rbc_cgb_answer(false, fault, getter);
        }
        if (flow == 3) {
            rbc_cgb_append_bonded_inputs(k_family, port, out);
        } else {
            for (int32_t p : {6756, 6757, 6758, 6759, 6760, 6761, 6770, 6771, 6772, 6773})
                out->push_back(rbc_cgb_record<ATOM_PORT_DEST>(2, 524, p));
        }
        return true;
    }
    rbc_cgb_append_bonded_inputs(k_family, port, out);
    return true;
}

}  // namespace

RBC_CGB_SHARED_PORT_BODIES(simbrav)
