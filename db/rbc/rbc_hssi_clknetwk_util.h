// The clock network of the transmit clock generation block (CGB) of Veltor V
// and Simbra V: X1 source ids and their input ports, the decoding of the X1
// clock-source selector, the port records the port checks hand out and the
// drivers of the X1 inputs. One implementation serves both families; each
// family's internal errors name its own module.
#pragma once

#include <cstdint>

#include "rbc_getter_types.h"

enum class RBC_CGB_FAMILY { VELTORV, SIMBRAV };

// X1 source ids (the single-source selector values); 10 is "no X1 source".
constexpr int32_t k_rbc_x1_none = 10;
constexpr int32_t k_rbc_x1_selector_max = 50;

// One selector value decoded: its primary id and its secondary id (-1: none).
struct RBC_X1_SELECTOR_IDS {
    int8_t primary;
    int8_t secondary;
};
extern const RBC_X1_SELECTOR_IDS k_rbc_x1_selector_ids[k_rbc_x1_selector_max + 1];

using RBC_X1_SOURCE_LIST = RBC_LEGAL_VALUES<int32_t>;

// Whether a selector value is one of 0 to 50 (the record-facing check: the
// decoders below end in an internal error outside that range).
inline bool rbc_is_known_x1_clock_source_sel(int32_t sel) { return sel >= 0 && sel <= k_rbc_x1_selector_max; }

// Appends the primary and, if any, the secondary id of the selector; answers
// whether the primary id is an X1 source (not 10).
bool rbc_decode_x1_clock_source_sel(int32_t sel, RBC_X1_SOURCE_LIST* list,
                                    RBC_CGB_FAMILY family = RBC_CGB_FAMILY::VELTORV);
// Whether the selector's primary source is one of the bonded hfclkp inputs (6 to 9).
bool rbc_is_x6_xn_x1_clock_source_sel(int32_t sel, RBC_CGB_FAMILY family = RBC_CGB_FAMILY::VELTORV);
// a when valid_a, else b when valid_b, else -1.
inline int32_t rbc_select_valid_value(bool valid_a, bool valid_b, int32_t a, int32_t b) {
    return valid_a ? a : (valid_b ? b : -1);
}

// The CGB input port type of an X1 source id of the family; -1 when the
// family has no such input.
int32_t rbc_x1_input_port_type(int32_t id, RBC_CGB_FAMILY family);

// Port records (connect kind, atom type, port type, index -1).
constexpr ATOM_PORT_SRC k_rbc_cgb_s3 = {3, 720, 9983, -1};
constexpr ATOM_PORT_SRC k_rbc_cgb_s1 = {1, 720, 9983, -1};
constexpr ATOM_PORT_DEST k_rbc_cgb_d3 = {3, 720, 9224, -1};

// The flow-3 driver of an X1 input port; a port type that is not an X1 input
// of the family is the internal error "unsupported X1 port" of the family's
// port-check module.
bool rbc_get_x1_port_driver(int32_t port_type, ATOM_PORT_SRC* record, RBC_CGB_FAMILY family);
// Whether the port type is an X1 input of the family.
bool rbc_is_x1_port(int32_t port_type, RBC_CGB_FAMILY family);

// The five records that may drive any X1 input in the flows other than 3 and 4.
constexpr int k_rbc_cgb_possible_driver_count = 5;
const ATOM_PORT_SRC* rbc_possible_x1_drivers(RBC_CGB_FAMILY family);

// The source path of the family's clock-network and port-check modules.
const char* rbc_clknetwk_source(RBC_CGB_FAMILY family);
const char* rbc_cgb_port_check_source(RBC_CGB_FAMILY family);
