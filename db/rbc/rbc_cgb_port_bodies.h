// The port getters that the transmit clock generation blocks of Simbra V and
// Veltor V share, written once: each port's step, port code and position in
// the connection states are the same for both families, so one list defines
// the bodies of both, under each family's own export names. A family source
// defines STEPS (RBC_CGB_PORT_STEPS of its family) and its own bonded_out
// before it expands RBC_CGB_SHARED_PORT_BODIES; what a family has beyond the
// list (Veltor V's clklcb and clklct) stays in its own source.
#pragma once

#include "rbc_getters_auto.h"
#include "rbc_hssi_pma_tx_cgb.h"

// The generated body of port `port` of family `fam` (simbrav, veltorv).
#define RBC_CGB_PORT_BODY(fam, port)                                                                            \
    bool rbc_get_##fam##_hssi_pma_tx_cgb_##port##_##fam##_hssi_config_legal_values_rule::body(                \
        RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*,                          \
        const RBC_CONNECT_STATES* states, const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values)

// An X1 input: the sources of connection-state position `at`.
#define RBC_CGB_X1_BODY(fam, port, code, at) \
    RBC_CGB_PORT_BODY(fam, port) { return STEPS::x1_port(flow, v, states, flags, code, at, legal_values, #port); }

// A bonded input of connection-state position `at` (the flow is not read).
#define RBC_CGB_BONDED_BODY(fam, port, code, at)                                           \
    RBC_CGB_PORT_BODY(fam, port) {                                                         \
        (void)flow;                                                                        \
        return STEPS::bonded_port(v, states, flags, code, at, legal_values, #port);        \
    }

// A bonded output, decided by the family's own bonded_out.
#define RBC_CGB_BONDED_OUT_BODY(fam, port, code) \
    RBC_CGB_PORT_BODY(fam, port) { return bonded_out(flow, v, states, flags, code, legal_values, #port); }

// A serialiser output (the flow is not read).
#define RBC_CGB_SERIALISER_OUT_BODY(fam, port, code)                                 \
    RBC_CGB_PORT_BODY(fam, port) {                                                   \
        (void)flow;                                                                  \
        return STEPS::serialiser_out(v, states, flags, code, legal_values, #port);   \
    }

// The shared ports: X1 inputs (name, port code, position), bonded inputs
// (name, port code, position), bonded outputs and serialiser outputs (name,
// port code).
#define RBC_CGB_SHARED_X1_PORTS(X, fam)                                                                     \
    X(fam, clkcdr1t, 6757, 3) X(fam, clkcdr1b, 6756, 4) X(fam, clkffpll, 6760, 2) X(fam, clkcdrloc, 6758, 5) \
    X(fam, clkdnseg, 6759, 1) X(fam, clkupseg, 6761, 0) X(fam, hfclkpx6up, 6771, 9)                          \
    X(fam, hfclkpx6dn, 6770, 7) X(fam, hfclkpxnup, 6773, 6) X(fam, hfclkpxndn, 6772, 8)

#define RBC_CGB_SHARED_BONDED_PORTS(X, fam)                                                       \
    X(fam, bonded_hfclkpx6up, 6771, 3) X(fam, bonded_lfclkpx6up, 6779, 3)                         \
    X(fam, bonded_cpulsex6up, 6763, 3) X(fam, bonded_pclkx6up, 6783, 3)                           \
    X(fam, bonded_hfclkpx6dn, 6770, 1) X(fam, bonded_lfclkpx6dn, 6778, 1)                         \
    X(fam, bonded_cpulsex6dn, 6762, 1) X(fam, bonded_pclkx6dn, 6782, 1)                           \
    X(fam, bonded_cpulsexndn, 6764, 2) X(fam, bonded_hfclkpxndn, 6772, 2)                         \
    X(fam, bonded_lfclkpxndn, 6780, 2) X(fam, bonded_pclkxndn, 6784, 2)                           \
    X(fam, bonded_cpulsexnup, 6765, 0) X(fam, bonded_hfclkpxnup, 6773, 0)                         \
    X(fam, bonded_lfclkpxnup, 6781, 0) X(fam, bonded_pclkxnup, 6785, 0)

#define RBC_CGB_SHARED_BONDED_OUTPUTS(X, fam) \
    X(fam, out_cpulseout, 7734) X(fam, out_hfclkpout, 7738) X(fam, out_lfclkpout, 7742) X(fam, out_pclkout, 7745)

#define RBC_CGB_SHARED_SERIALISER_OUTPUTS(X, fam) \
    X(fam, out_cpulse, 4191) X(fam, out_hfclkp, 7737) X(fam, out_lfclkp, 7741) X(fam, out_pclk, 7744)

// Every shared body of family `fam`.
#define RBC_CGB_SHARED_PORT_BODIES(fam)                            \
    RBC_CGB_SHARED_X1_PORTS(RBC_CGB_X1_BODY, fam)                  \
    RBC_CGB_SHARED_BONDED_PORTS(RBC_CGB_BONDED_BODY, fam)          \
    RBC_CGB_SHARED_BONDED_OUTPUTS(RBC_CGB_BONDED_OUT_BODY, fam)    \
    RBC_CGB_SHARED_SERIALISER_OUTPUTS(RBC_CGB_SERIALISER_OUT_BODY, fam)
