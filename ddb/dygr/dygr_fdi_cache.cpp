// The delay builder's cache container: the fifteen kind lists and their
// completion bits, and the measured element of a path.
#include "dygr_fdi_cache.h"

#include "diagpost.h"

namespace {

const char* const k_cache_type_names[NUM_DYGR_FDI_CACHE_TYPES] = {
    "DYGR_FDI_CACHE_TYPE_PREPARATION_DATA",
    "DYGR_FDI_CACHE_TYPE_CONNECTIVITY_GRAPH",
    "DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_CONSTANT",
    "DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_RC",
    "DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_ALL",
    "DYGR_FDI_CACHE_TYPE_PATH_CHARACTERISTIC_SWITCH",
    "DYGR_FDI_CACHE_TYPE_PATH_PERIPHERY_SWITCH",
    "DYGR_FDI_CACHE_TYPE_PATH_WIRECLASS_SWITCH",
    "DYGR_FDI_CACHE_TYPE_PATH_LEIMDRIVEN_SWITCH",
    "DYGR_FDI_CACHE_TYPE_PATH_LABINPUT_SWITCH",
    "DYGR_FDI_CACHE_TYPE_PATH_LABOUTPUT_SWITCH",
    "DYGR_FDI_CACHE_TYPE_RE_NODE_ALL_SAMPLING_DATA",
    "DYGR_FDI_CACHE_TYPE_RE_NODE_RC_SAMPLING_DATA",
    "DYGR_FDI_CACHE_TYPE_PERIPHERY_SAMPLING_DATA",
    "DYGR_FDI_CACHE_TYPE_WIRECLASS_SAMPLING_DATA",
};

}  // namespace

uint32_t DYGR_FDI_PATH::get_path_gid() const {
    // Positions outside the path answer no gid rather than reading past it.
    if (m_idx < 0 || static_cast<std::size_t>(m_idx) >= m_path.size()) return DEV_ILLEGAL_GLOBAL_ID;
    return m_path[static_cast<std::size_t>(m_idx)];
}

DYGR_FDI_CACHE::DYGR_FDI_CACHE()
    : m_object_type_strings(k_cache_type_names, k_cache_type_names + NUM_DYGR_FDI_CACHE_TYPES),
      m_cache_type_loaded(NUM_DYGR_FDI_CACHE_TYPES),
      m_objects(NUM_DYGR_FDI_CACHE_TYPES) {
    VX_ASSERT_TEXT(m_object_type_strings.size() == NUM_DYGR_FDI_CACHE_TYPES,
                   "m_object_type_strings.size() == NUM_DYGR_FDI_CACHE_TYPES");
}

DYGR_FDI_CACHE::~DYGR_FDI_CACHE() { free_objects(); }

void DYGR_FDI_CACHE::free_objects() {
    // Every object is owned, also in a cache never marked loaded (a failed
    // read or a builder that stopped early).
    for (OBJECT_LIST& list : m_objects) {
        for (DYGR_FDI_CACHE_OBJECT*& object : list) {
            delete object;
            object = nullptr;
        }
    }
}

void DYGR_FDI_CACHE::check_type(int type) {
    VX_ASSERT_TEXT(type >= 0 && type < NUM_DYGR_FDI_CACHE_TYPES,
                   "cache_type >= 0 && cache_type < NUM_DYGR_FDI_CACHE_TYPES");
}

bool DYGR_FDI_CACHE::get_cache_type_loaded(DYGR_FDI_CACHE_TYPE_ENUM type) const {
    check_type(type);
    return type < static_cast<int>(m_cache_type_loaded.size()) && m_cache_type_loaded.test(type);
}

void DYGR_FDI_CACHE::set_cache_type_loaded(DYGR_FDI_CACHE_TYPE_ENUM type) {
    check_type(type);
    // A cache read from a file may hold a shorter bit vector.
    if (type >= static_cast<int>(m_cache_type_loaded.size())) m_cache_type_loaded.resize(NUM_DYGR_FDI_CACHE_TYPES);
    m_cache_type_loaded.set(type);
    set_data_loaded(true);
}

const DYGR_FDI_CACHE::OBJECT_LIST& DYGR_FDI_CACHE::get_objects(DYGR_FDI_CACHE_TYPE_ENUM type) const {
    check_type(type);
    static const OBJECT_LIST k_none;
    return static_cast<std::size_t>(type) < m_objects.size() ? m_objects[type] : k_none;
}

void DYGR_FDI_CACHE::add_object(DYGR_FDI_CACHE_OBJECT* object) {
    VX_ASSERT_TEXT(object != nullptr, "object != 0");
    int type = object->get_cache_type();
    check_type(type);
    if (m_objects.size() < NUM_DYGR_FDI_CACHE_TYPES) m_objects.resize(NUM_DYGR_FDI_CACHE_TYPES);
    m_objects[type].push_back(object);
}

const std::string& DYGR_FDI_CACHE::get_object_type_string(DYGR_FDI_CACHE_TYPE_ENUM type) const {
    check_type(type);
    return m_object_type_strings[type];
}
