// A die described by explicit tables: routing elements with their edges,
// drivers and loads, block types with ports and sub-blocks, and the place
// blocks. Tests and fuzzers write such tables by hand; the profile dies of
// the served base families are generated as tables too (dygr_profile_die).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dstr_enum_translators.h"
#include "dstr_translator.h"

struct DYGR_DIE_TABLES {
    struct EDGE {
        unsigned target = 0;   // index of the driven element in `elements`
        int idriver = 0;       // driver index at the target
        int load_pos = 0;      // position of the load along the driving element
    };
    struct ELEMENT {
        DEV_ELEMENT_ENUM type = DEV_ELEMENT_INVALID;
        int x = 0, y = 0, z = 0;
        int index = 0;
        int length = 0;        // grid units (0 for points)
        int direction = 0;     // DEV_DIRECTION_ENUM: 0 none, 1 LEFT, 2 RIGHT, 3 UP, 4 DOWN
        int timing_length = 1; // microns of the timing node (non-zero)
        float r_per_micron = 0.0f;
        float c_per_micron = 0.0f;
        std::vector<int> drivers;  // DEV_ROUTING_SWITCH_ENUM, driver 0 first (at most 3)
        int driver_pos = 0;        // position of driver 0 along the element
        std::vector<EDGE> edges;   // the purely redundant ones last
        unsigned first_redundant = 0;
        // Input ports and LEIM names that this LAB or local line reaches in its sinks.
        std::vector<int> reachable_ports;
        std::set<std::string> reachable_leims;
    };
    struct PORT {
        int kind = 0;  // 0 input, 1 output
        int type = 0;  // DB_INPUT_PORT_TYPE or DB_OUTPUT_PORT_TYPE
        DEV_ELEMENT_ENUM element = DEV_ELEMENT_INVALID;  // the port's routing element type
    };
    struct SUBBLOCK {
        DEV_ELEMENT_ENUM type = DEV_ELEMENT_INVALID;
        int impl = 0;  // DEV_PHYS_IMPL_ENUM
        int dx = 0, dy = 0, dz = 0;
    };
    struct IMPL {
        int impl = 0;  // DEV_PHYS_IMPL_ENUM
        int width = 1, height = 1;
        std::vector<PORT> ports;
        std::vector<SUBBLOCK> subblocks;
    };
    struct BLOCK_TYPE {
        DEV_ELEMENT_ENUM type = DEV_ELEMENT_INVALID;
        bool composite = false;
        bool multi_purpose = false;  // hosts the element types of its element's table 29
        std::vector<IMPL> impls;
    };
    struct BLOCK {
        DEV_ELEMENT_ENUM type = DEV_ELEMENT_INVALID;
        int x = 0, y = 0, z = 0;
        int sub_location = 0;
        int parent = -1;  // index of the containing block in `blocks`, listed before it
        int impl = 0;     // index into the block type's implementations
    };

    int nx = 0;
    int ny = 0;
    int third_dimension = 0;  // DEV_LOCATION_ENUM of the place z; 15: blocks of a tile told apart by z
    std::vector<ELEMENT> elements;
    std::vector<BLOCK_TYPE> block_types;
    std::vector<BLOCK> blocks;
    // The LEIM node names of the "LAB" interface (kind 1, group LEIM) and its LIM
    // node names (kind 0, group LAB_LINE).
    std::vector<std::string> leim_names;
    std::vector<std::string> lim_names;
    // The number of connections of each LIM node (by lim_names position; a
    // node beyond the list has one): the LIM nodes connect the LEIM nodes in
    // order, each as many as its count. Further LIM nodes of other groups
    // (LOCAL ...) connect nothing of the LEIM group.
    std::vector<int> lim_connections;
    struct LIM_NODE {
        DEV_ELEMENT_ENUM group = DEV_ELEMENT_INVALID;
        std::string name;
        int connections = 1;
    };
    std::vector<LIM_NODE> lim_group_nodes;

    // Why the tables describe no die ("" when they do): sizes beyond the gid
    // and edge fields, an element type outside the types, an edge, parent or
    // implementation index outside its table.
    std::string check() const;
};

// The profile die of a served base family (6, 14, 15, 42, 44, 48, 50, 51,
// 56) at a grid of nx by ny tiles; empty tables (nx 0) for another family or
// a grid below 4 by 4.
DYGR_DIE_TABLES dygr_profile_die(int base_family, int nx, int ny);
// The served base families of the profile dies, in ascending order.
const std::vector<int>& dygr_profile_families();
// The block an element type of a profile die belongs to: LAB for the types of
// its LAB tiles but the clock buffers' inputs, DEV_ELEMENT_INVALID for the
// wires, the IO tiles' types, the clock inputs and a type the die does not have.
DEV_ELEMENT_ENUM dygr_profile_block_of(int base_family, DEV_ELEMENT_ENUM type);
