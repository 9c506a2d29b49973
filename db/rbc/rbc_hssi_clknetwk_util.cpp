/*
 * Answers questions about X1 clock sources from constant tables. A selector is decoded to one or
 * two source ids, an id leads to an input port type, and a port type is searched back to its id to
 * find its driver. The id indexes both the port and the driver table of a family, so their rows
 * have to stay in step. The family picks the tables and the source path named in an internal
 * error, while the selector table is common to both.
 */
#include "rbc_hssi_clknetwk_util.h"

#include "rbc_report.h"

namespace {

constexpr const char* k_veltorv_source = "h/veltorv_hssi_clknetwk_util";
constexpr const char* k_simbrav_source = "h/simbrav_hssi_clknetwk_util";
constexpr const char* k_veltorv_port_source = "db/rbc/rbc_veltorv_hssi_pma_tx_cgb_port_check";
constexpr const char* k_simbrav_port_source = "db/rbc/rbc_simbrav_hssi_pma_tx_cgb_port_check";

// X1 source id -> CGB input port type; -1 where the family has none.
constexpr int32_t k_x1_ports_veltorv[13] = {6761, 6759, 6760, 6757, 6756, 6758, 6773,
                                            6770, 6772, 6771, -1,   9132, 9131};
constexpr int32_t k_x1_ports_simbrav[13] = {6761, 6759, 6760, 6757, 6756, 6758, 6773,
                                            6770, 6772, 6771, -1,   -1,   -1};

// The flow-3 driver of each X1 source id (id 10 has none).
constexpr ATOM_PORT_SRC k_drivers_veltorv[13] = {
    {3, 720, 9983, -1}, {3, 720, 9983, -1}, {2, 711, 7878, -1}, {2, 673, 6853, -1}, {2, 673, 6853, -1},
    {2, 673, 6853, -1}, {2, 702, 7738, -1}, {2, 702, 7738, -1}, {2, 702, 7738, -1}, {2, 702, 7738, -1},
    {0, 0, 0, -1},      {2, 709, 9972, -1}, {2, 709, 9972, -1}};
// The zero rows at 10 to 12 are placeholders that keep the index equal to the id. They are not
// handed out, because the search by port type skips ids whose port is -1.
constexpr ATOM_PORT_SRC k_drivers_simbrav[13] = {
    {3, 720, 9983, -1}, {3, 720, 9983, -1}, {2, 535, 7878, -1}, {2, 482, 6853, -1}, {2, 482, 6853, -1},
    {2, 482, 6853, -1}, {2, 524, 7738, -1}, {2, 524, 7738, -1}, {2, 524, 7738, -1}, {2, 524, 7738, -1},
    {0, 0, 0, -1},      {0, 0, 0, -1},      {0, 0, 0, -1}};

constexpr ATOM_PORT_SRC k_possible_veltorv[k_rbc_cgb_possible_driver_count] = {
    {2, 424, 4538, -1}, {2, 673, 6853, -1}, {2, 709, 9972, -1}, {2, 711, 7878, -1}, {2, 702, 7738, -1}};
// Atom 594 appears only here, not among the flow-3 drivers, and shares port type 7878 with atom
// 535.
constexpr ATOM_PORT_SRC k_possible_simbrav[k_rbc_cgb_possible_driver_count] = {
    {2, 424, 4538, -1}, {2, 482, 6853, -1}, {2, 535, 7878, -1}, {2, 594, 7878, -1}, {2, 524, 7738, -1}};

bool veltorv(RBC_CGB_FAMILY family) { return family == RBC_CGB_FAMILY::VELTORV; }

// The X1 source id of a port type of the family, -1 when it is none.
int32_t x1_id_of_port(int32_t port_type, RBC_CGB_FAMILY family) {
    const int32_t* ports = veltorv(family) ? k_x1_ports_veltorv : k_x1_ports_simbrav;
    // Without the test for -1, a port type of -1 would match id 10, which has no port.
    for (int32_t id = 0; id < 13; ++id)
        if (ports[id] != -1 && ports[id] == port_type) return id;
    return -1;
}

const RBC_X1_SELECTOR_IDS& decoded(int32_t sel, RBC_CGB_FAMILY family) {
    // The range is tested before the table is indexed.
    if (!rbc_is_known_x1_clock_source_sel(sel))
        RBC_INTERNAL_ERROR("unrecognized CDB_VELTORV_CGB_X1_CLOCK_SOURCE_SEL_ENUM", rbc_clknetwk_source(family));
    return k_rbc_x1_selector_ids[sel];
}

}  // namespace

// Selectors 0 to 12 decode to themselves, and 13 to 50 are ordered pairs: 21 is {3, 4} while 25 is
// {4, 3}. The position is the selector value, so rows cannot be moved or inserted in between.
const RBC_X1_SELECTOR_IDS k_rbc_x1_selector_ids[k_rbc_x1_selector_max + 1] = {
    {0, -1},  {1, -1},  {2, -1},  {3, -1},  {4, -1},  {5, -1},  {6, -1},  {7, -1},  {8, -1},  {9, -1},  {10, -1},
    {11, -1}, {12, -1}, {0, 4},   {0, 5},   {0, 11},  {0, 12},  {1, 4},   {1, 5},   {1, 11},  {1, 12},  {3, 4},
    {3, 5},   {3, 11},  {3, 12},  {4, 3},   {4, 11},  {4, 12},  {6, 3},   {6, 11},  {6, 12},  {7, 3},   {7, 11},
    {7, 12},  {8, 3},   {8, 11},  {8, 12},  {9, 3},   {9, 11},  {9, 12},  {5, 3},   {5, 11},  {5, 12},  {11, 3},
    {11, 4},  {11, 5},  {11, 12}, {12, 3},  {12, 4},  {12, 5},  {12, 11}};

const char* rbc_clknetwk_source(RBC_CGB_FAMILY family) { return veltorv(family) ? k_veltorv_source : k_simbrav_source; }

const char* rbc_cgb_port_check_source(RBC_CGB_FAMILY family) {
    return veltorv(family) ? k_veltorv_port_source : k_simbrav_port_source;
}

bool rbc_decode_x1_clock_source_sel(int32_t sel, RBC_X1_SOURCE_LIST* list, RBC_CGB_FAMILY family) {
    const RBC_X1_SELECTOR_IDS& ids = decoded(sel, family);
    // The list is not cleared first. Starting from an empty one, list[0] is the primary id, on
    // which callers rely; selector 10 appends 10 and answers false.
    list->push_back(ids.primary);
    if (ids.secondary >= 0) list->push_back(ids.secondary);
    return ids.primary != k_rbc_x1_none;
}

bool rbc_is_x6_xn_x1_clock_source_sel(int32_t sel, RBC_CGB_FAMILY family) {
    // The secondary id plays no part: selectors 6 to 9 and the pairs 28 to 39 answer true.
    const int32_t primary = decoded(sel, family).primary;
    return primary >= 6 && primary <= 9;
}

int32_t rbc_x1_input_port_type(int32_t id, RBC_CGB_FAMILY family) {
    if (id < 0 || id > 12) return -1;
    return (veltorv(family) ? k_x1_ports_veltorv : k_x1_ports_simbrav)[id];
}

bool rbc_is_x1_port(int32_t port_type, RBC_CGB_FAMILY family) { return x1_id_of_port(port_type, family) >= 0; }

bool rbc_get_x1_port_driver(int32_t port_type, ATOM_PORT_SRC* record, RBC_CGB_FAMILY family) {
    const int32_t id = x1_id_of_port(port_type, family);
    if (id < 0) RBC_INTERNAL_ERROR("unsupported X1 port", rbc_cgb_port_check_source(family));
    *record = (veltorv(family) ? k_drivers_veltorv : k_drivers_simbrav)[id];
    return true;
}

const ATOM_PORT_SRC* rbc_possible_x1_drivers(RBC_CGB_FAMILY family) {
    return veltorv(family) ? k_possible_veltorv : k_possible_simbrav;
}
