// The bonded maps of the transmit clock generation blocks of Veltor V and
// Simbra V: the port type of a bonded input to the port type of the block
// output that drives it. Built at load (rbc_static_init.cpp) and read-only
// afterwards; the port checks also scan the pair tables in their order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

#include "heapsvc.h"

using DB_INPUT_PORT_TYPE = int32_t;
using DB_OUTPUT_PORT_TYPE = int32_t;

// Signed less-than on the port-type number.
struct INPUT_PORT_TYPE_LESS {
    bool operator()(DB_INPUT_PORT_TYPE a, DB_INPUT_PORT_TYPE b) const { return a < b; }
};
struct QM_INPUT_PORT_TYPE_LESS {
    bool operator()(DB_INPUT_PORT_TYPE a, DB_INPUT_PORT_TYPE b) const { return a < b; }
};

struct RBC_CGB_BONDED_PAIR {
    DB_INPUT_PORT_TYPE input;
    DB_OUTPUT_PORT_TYPE output;
};

constexpr std::size_t k_rbc_cgb_bonded_pair_count = 16;

// The pair tables, in the order the maps are built from and scanned.
extern const RBC_CGB_BONDED_PAIR k_rbc_veltorv_cgb_bonded_pairs[k_rbc_cgb_bonded_pair_count];
extern const RBC_CGB_BONDED_PAIR k_rbc_simbrav_cgb_bonded_pairs[k_rbc_cgb_bonded_pair_count];

using RBC_CGB_BONDED_MAP = std::map<DB_INPUT_PORT_TYPE, DB_OUTPUT_PORT_TYPE, INPUT_PORT_TYPE_LESS,
                                    MEM_STL_ALLOCATOR<std::pair<const DB_INPUT_PORT_TYPE, DB_OUTPUT_PORT_TYPE>>>;
using RBC_QM_CGB_BONDED_MAP = std::map<DB_INPUT_PORT_TYPE, DB_OUTPUT_PORT_TYPE, QM_INPUT_PORT_TYPE_LESS,
                                       MEM_STL_ALLOCATOR<std::pair<const DB_INPUT_PORT_TYPE, DB_OUTPUT_PORT_TYPE>>>;

// Filled by the start-up unit; empty before load and after unload.
extern RBC_CGB_BONDED_MAP bonded_cgb_input_to_output_map;
extern RBC_QM_CGB_BONDED_MAP qm_bonded_cgb_input_to_output_map;

// One map filled from its pair table, in table order, and emptied at unload.
template <class MAP>
class RBC_CGB_BONDED_MAP_BUILDER {
public:
    RBC_CGB_BONDED_MAP_BUILDER(MAP& map, const RBC_CGB_BONDED_PAIR (&pairs)[k_rbc_cgb_bonded_pair_count])
        : map_(map) {
        for (const RBC_CGB_BONDED_PAIR& p : pairs) map_.insert(std::make_pair(p.input, p.output));
    }
    ~RBC_CGB_BONDED_MAP_BUILDER() { map_.clear(); }
    RBC_CGB_BONDED_MAP_BUILDER(const RBC_CGB_BONDED_MAP_BUILDER&) = delete;
    RBC_CGB_BONDED_MAP_BUILDER& operator=(const RBC_CGB_BONDED_MAP_BUILDER&) = delete;

private:
    MAP& map_;
};
