// routinggraph stand-in: what the mapping netlist asks of a die: element
// types, descriptors and names of global ids, the place block of an element
// at a location, locations of the synthetic graph's blocks and routing
// elements, block-level identities of routing elements and the physical
// implementations of place blocks. Tables set by hand come first; the
// synthetic graph answers the rest.
#include <cctype>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>

#include "dev_basic_info.h"
#include "dev_device.h"
#include "dstr_translator.h"
#include "routinggraph.h"

// Hand-set tables are hashed: a walk over a large forest asks them for
// every node. Keys of two fields are packed into 64 bits (dygr_pack_key).
class DYGR_DIE_NAME_TABLE {
public:
    std::unordered_map<uint64_t, std::string> names;
    std::unordered_map<unsigned, DEV_ELEMENT_ENUM> elements;
    std::unordered_map<unsigned, int> indexes;
};

class DYGR_BLC_IDENTIFIER_TABLE {
public:
    struct ENTRY {
        DEV_ELEMENT_ENUM block_element;
        std::string direction;
        std::string port;
    };
    std::unordered_map<uint64_t, ENTRY> entries;
};

// Two 32-bit key fields as one hashed key.
uint64_t dygr_pack_key(unsigned high, unsigned low) { return (static_cast<uint64_t>(high) << 32) | low; }

namespace {
bool valid_element(DEV_ELEMENT_ENUM e) { return e > DEV_ELEMENT_INVALID && e < DEV_ELEMENT_GENERIC; }
}  // namespace

// ---- place and route information -------------------------------------------

bool DYGR_PLACE_INFO::set_physical_implementation(unsigned gid, DEV_PHYS_IMPL_ENUM value) {
    const DYGR_PLACE_BLOCK* block = get_place_block(gid);
    if (!block) return false;
    // The block gets an implementation of its own: its current one with the new base.
    auto own = std::make_shared<DYGR_BLK_PHYSICAL_IMPLEMENTATION>(*block->get_physical_implementation());
    own->set_base_phys_impl_enum(value);
    m_place_blocks[block - m_place_blocks.data()].m_own_impl = std::move(own);
    return true;
}

const DYGR_BLK_PHYSICAL_IMPLEMENTATION& DYGR_PLACE_BLOCK::default_physical_implementation() {
    static const DYGR_BLK_PHYSICAL_IMPLEMENTATION none;
    return none;
}

bool DYGR_ROUTE_INFO::get_blc_identifiers(DEV_ELEMENT_ENUM element, int index, DEV_ELEMENT_ENUM& block_element,
                                          std::string& direction, std::string& port) const {
    if (!m_blc_identifiers) return false;
    auto it = m_blc_identifiers->entries.find(dygr_pack_key(element, static_cast<unsigned>(index)));
    if (it == m_blc_identifiers->entries.end()) return false;
    block_element = it->second.block_element;
    direction = it->second.direction;
    port = it->second.port;
    return true;
}

void DYGR_ROUTE_INFO::set_blc_identifiers(DEV_ELEMENT_ENUM element, int index, DEV_ELEMENT_ENUM block_element,
                                          const std::string& direction, const std::string& port) {
    if (!m_blc_identifiers) m_blc_identifiers = std::make_shared<DYGR_BLC_IDENTIFIER_TABLE>();
    m_blc_identifiers->entries[dygr_pack_key(element, static_cast<unsigned>(index))] = {block_element, direction, port};
}

// ---- the die ---------------------------------------------------------------

bool DYGR_DIE_INFO::get_graph_location(unsigned gid, DEV_LOCATION& location) const {
    if (m_place_info) {
        if (const DYGR_PLACE_BLOCK* block = m_place_info->get_place_block(gid)) {
            location[DEV_LOCATION_X] = block->get_x();
            location[DEV_LOCATION_Y] = block->get_y();
            location[DEV_LOCATION_Z] = block->get_z();
            add_location_index(gid, location);
            return true;
        }
    }
    if (m_route_info) {
        if (const DYGR_ROUTE_ELEMENT* element = m_route_info->get_route_element(gid)) {
            location[DEV_LOCATION_X] = element->get_x();
            location[DEV_LOCATION_Y] = element->get_y();
            // The element's index among the routing elements of its type.
            const auto* lists = m_route_info->get_body()->get_route_element_list_info();
            const unsigned index = gid & ~DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK;
            const int type = element->get_element_enum();
            if (lists && type >= 0 && static_cast<std::size_t>(type) < lists->size())
                location[DEV_LOCATION_INDEX] = static_cast<int>(index - (*lists)[type].first_index);
            add_location_index(gid, location);
            return true;
        }
    }
    return false;
}

void DYGR_DIE_INFO::add_location_index(unsigned gid, DEV_LOCATION& location) const {
    if (!m_name_table) return;
    auto it = m_name_table->indexes.find(gid);
    if (it != m_name_table->indexes.end()) location[DEV_LOCATION_INDEX] = it->second;
}

void DYGR_DIE_INFO::set_location_index(unsigned gid, int index) {
    if (!m_name_table) m_name_table = std::make_shared<DYGR_DIE_NAME_TABLE>();
    m_name_table->indexes[gid] = index;
}

int DYGR_DIE_INFO::get_location_index(unsigned gid) const {
    if (m_name_table) {
        auto it = m_name_table->indexes.find(gid);
        // As in get_location: a hand-set index holds for a gid that has a place
        // (the synthetic graph's, else a hand-set one).
        if (it != m_name_table->indexes.end() &&
            ((m_place_info && m_place_info->get_place_block(gid)) ||
             (m_route_info && m_route_info->get_route_element(gid)) || m_locations.count(gid)))
            return it->second;
    }
    DEV_LOCATION location;
    get_location(gid, location);
    return location[DEV_LOCATION_INDEX];
}

DEV_ELEMENT_ENUM DYGR_DIE_INFO::get_element_enum(unsigned gid) const {
    if (m_name_table) {
        auto it = m_name_table->elements.find(gid);
        if (it != m_name_table->elements.end()) return it->second;
    }
    if (m_place_info)
        if (const DYGR_PLACE_BLOCK* block = m_place_info->get_place_block(gid)) return block->get_element_enum();
    if (m_route_info)
        if (const DYGR_ROUTE_ELEMENT* element = m_route_info->get_route_element(gid)) return element->get_element_enum();
    return DEV_ELEMENT_INVALID;
}

void DYGR_DIE_INFO::set_element_enum(unsigned gid, DEV_ELEMENT_ENUM element) {
    if (!m_name_table) m_name_table = std::make_shared<DYGR_DIE_NAME_TABLE>();
    m_name_table->elements[gid] = element;
}

const DEV_ELEMENT_DESC* DYGR_DIE_INFO::get_element_desc(unsigned gid) const {
    const DEV_ELEMENT_ENUM element = get_element_enum(gid);
    const DEV_DEVICE* device = get_body()->get_device();
    const DEV_BASIC_INFO* basic = device ? device->get_basic_info() : nullptr;
    if (!basic || !valid_element(element)) return nullptr;
    return basic->get_element_by_enum(element);
}

std::string DYGR_DIE_INFO::get_element_name(unsigned gid, int kind) const {
    if (m_name_table) {
        auto it = m_name_table->names.find(dygr_pack_key(gid, static_cast<unsigned>(kind)));
        if (it != m_name_table->names.end()) return it->second;
    }
    const DEV_ELEMENT_ENUM element = get_element_enum(gid);
    if (!valid_element(element)) return "";
    // An IO of an IO register cell: its x4 group after a three-character
    // prefix, and its x1 name ending in its pin.
    int group = 0, pin = 0;
    if ((kind == 1 || kind == 12) && m_place_info && m_place_info->get_io_register_pin(gid, group, pin)) {
        const std::string name = "io_g" + std::to_string(group);
        return kind == 1 ? name : name + "_" + std::to_string(pin);
    }
    DEV_LOCATION where;
    get_location(gid, where);
    const std::string type = dstr_get_debug_string(element);
    const int z = where[DEV_LOCATION_Z] < 0 ? 0 : where[DEV_LOCATION_Z];
    switch (kind) {
        case 0:
            return type + "_X" + std::to_string(where[DEV_LOCATION_X]) + "_Y" + std::to_string(where[DEV_LOCATION_Y]) +
                   "_N" + std::to_string(z);
        case 1:
            return type;
        case 12:
            return "N" + std::to_string(z);
        case 13: {
            std::string name = type + std::to_string(z);
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return name;
        }
        default:
            return "";
    }
}

void DYGR_DIE_INFO::set_element_name(unsigned gid, int kind, const std::string& name) {
    if (!m_name_table) m_name_table = std::make_shared<DYGR_DIE_NAME_TABLE>();
    m_name_table->names[dygr_pack_key(gid, static_cast<unsigned>(kind))] = name;
}

unsigned DYGR_DIE_INFO::get_global_id(const DEV_ELEMENT_DESC* element, const DEV_LOCATION& location) const {
    if (!element || !m_place_info) return DEV_ILLEGAL_GLOBAL_ID;
    const DEV_ELEMENT_ENUM type = element->get_element_enum();
    const int x = location[DEV_LOCATION_X];
    const int y = location[DEV_LOCATION_Y];
    auto at = [&](int z) {
        const unsigned gid = m_place_info->get_global_id(0, x, y, z);
        return gid != DEV_ILLEGAL_GLOBAL_ID && get_element_enum(gid) == type ? gid : DEV_ILLEGAL_GLOBAL_ID;
    };
    if (location[DEV_LOCATION_Z] >= 0) {
        const unsigned gid = at(location[DEV_LOCATION_Z]);
        if (gid != DEV_ILLEGAL_GLOBAL_ID) return gid;
    }
    // Sub-locations of one grid position are few; 256 bounds the search.
    for (int z = 0; z < 256; ++z) {
        const unsigned gid = at(z);
        if (gid != DEV_ILLEGAL_GLOBAL_ID) return gid;
    }
    return DEV_ILLEGAL_GLOBAL_ID;
}
