// The delay-model body: construction and emptying, the table of delay
// elements, the switch tables with their setters and lookups, the port deltas
// and the average delays of setting 0.
#include "dygr_fitter_delay_info_body.h"

#include "diagpost.h"
#include "dygr_power_setting.h"
#include "routinggraph.h"
#include "startupopts.h"

namespace {

// The gid and wire-class forms of a per-setting switch entry.
template <class MAP, class LIST, class KEY>
void add_switch_entry(MAP& map, LIST& list, const KEY& key, const DYGR_DELAY_ID_PAIR& ids, int setting,
                      const char* size_text) {
    // Only a legal identifier pair may be stored, because legality is what marks a slot as filled
    // in the duplicate check below.
    VX_ASSERT_TEXT(ids.is_legal(), "switch_prop.is_legal()");
    // The setting indexes the multi-setting entry in both branches, so it is checked before either
    // one uses it.
    dygr_check_setting(setting);
    auto map_i = map.find(key);
    if (map_i != map.end()) {
        // A known key may gain further settings, but each slot is filled once. Adding setting 0
        // and then setting 1 for a pair works; adding setting 0 again trips this assertion.
        VX_ASSERT_TEXT(!map_i->second[setting].is_legal(), "!multi_delay_id_pair[pwr_setting].is_legal()");
        map_i->second[setting] = ids;
    } else {
        DYGR_MULTI_DELAY_ID_PAIR multi;
        multi[setting] = ids;
        map.emplace(key, multi);
        // The key enters the list only when its map entry is created. Adding the pair (7, 9) for
        // settings 0 and 1 therefore leaves one map entry and one list element.
        list.push_back(key);
    }
    // The list names each map key once, in the order of insertion. A size mismatch means that one
    // of the two containers was changed without the other.
    VX_ASSERT_TEXT(map.size() == list.size(), size_text);
}

// This overload stores the entries of all settings in one step, so setting 0 must be legal and the
// key must be new. It can't complete a pair that the per-setting form has begun.
template <class MAP, class LIST, class KEY>
void add_switch_entry(MAP& map, LIST& list, const KEY& key, const DYGR_MULTI_DELAY_ID_PAIR& ids, const char* new_text,
                      const char* size_text) {
    VX_ASSERT_TEXT(ids[CDB_PWR_TILE_SETTING_MAX_SETTING].is_legal(),
                   "switch_prop[CDB_PWR_TILE_SETTING_MAX_SETTING].is_legal()");
    VX_ASSERT_TEXT(map.find(key) == map.end(), new_text);
    map.emplace(key, ids);
    list.push_back(key);
    VX_ASSERT_TEXT(map.size() == list.size(), size_text);
}

template <class MAP, class LIST>
void copy_keyed_map(MAP& dst, LIST& list, const MAP& src, const char* map_text, const char* list_text) {
    // Both containers must be empty, so a table can be set again only after destroy_data has
    // cleared it. Appending to a filled list would leave keys in it that the replaced map no
    // longer holds.
    VX_ASSERT_TEXT(dst.empty(), map_text);
    VX_ASSERT_TEXT(list.empty(), list_text);
    dst = src;
    // The list takes the iteration order of the map, not the order in which its entries were first
    // made.
    for (const auto& kv : src) list.push_back(kv.first);
}

// Fills one setting of a port in the manner of add_switch_entry: the first call for a port creates
// its entry, and later calls fill other settings. There is no key list to keep in step.
void set_port_delay(std::map<int32_t, DYGR_MULTI_DELAY>& map, int32_t port, const DYGR_DELAY& delay, int setting) {
    VX_ASSERT_TEXT(delay.is_legal(), "delay.is_legal()");
    dygr_check_setting(setting);
    auto it = map.find(port);
    if (it != map.end()) {
        // Overwriting a delay is refused, so a port and setting pair can be given a value once
        // between two clearings of the map.
        VX_ASSERT_TEXT(!it->second[setting].is_legal(), "!multi_delay[pwr_setting].is_legal()");
        it->second[setting] = delay;
        return;
    }
    DYGR_MULTI_DELAY multi;
    multi[setting] = delay;
    map.emplace(port, multi);
}

// A port's delays of every setting at once: setting 0 must be legal and the
// port new to the map (`absent_text` is the condition text of that check).
void add_port_delays(std::map<int32_t, DYGR_MULTI_DELAY>& map, int32_t port, const DYGR_MULTI_DELAY& delays,
                     const char* absent_text) {
    // The remaining settings are not checked, so they may be stored as illegal; only setting 0 is
    // required.
    VX_ASSERT_TEXT(delays[CDB_PWR_TILE_SETTING_MAX_SETTING].is_legal(),
                   "multi_delay[CDB_PWR_TILE_SETTING_MAX_SETTING].is_legal()");
    VX_ASSERT_TEXT(map.find(port) == map.end(), absent_text);
    map.emplace(port, delays);
}

// The value of a key that must be present; internal error with the text otherwise.
template <class MAP, class KEY>
const typename MAP::mapped_type& value_of(const MAP& map, const KEY& key, const char* text) {
    // The result is a reference into the map and not a copy. It holds until the entry is erased,
    // which destroy_data does for the tables read through this helper.
    auto it = map.find(key);
    if (it == map.end()) VX_INTERNAL_ERROR(text);
    return it->second;
}

}  // namespace

// A new body holds no data, die or query tables. The two configuration switches are read while it
// is built, so they have to be set before the body is constructed.
DYGR_FITTER_DELAY_INFO_BODY::DYGR_FITTER_DELAY_INFO_BODY()
    : m_data_loaded(false),
      m_switch_delay_resolution(0),
      m_die_info(nullptr),
      m_internal_family(static_cast<DEV_FAMILY_ENUM>(0)),
      m_query_data_loaded(false),
      m_has_low_power_mode(false),
      m_use_elmore_for_rc(cfg_is_on("fdi_enable_elmore_rc_binning", false)),
      m_lump_labclk_delay_to_ff(cfg_is_on("tis_lump_labclk_delay_to_ff", true)) {
    // The factors are brought to their starting state by the same routine that destroy_data uses,
    // so a new body and an emptied one agree on them.
    init_scaling_factors();
}

DYGR_FITTER_DELAY_INFO_BODY::~DYGR_FITTER_DELAY_INFO_BODY() {
    // For a loaded body this also clears the element table, which leaves the loop below nothing to
    // delete, so no element is freed twice.
    destroy_data();
    // A body that was filled but never marked loaded still owns its elements.
    for (auto& kv : m_fitter_delay_element_hash) delete kv.second;
}

void DYGR_FITTER_DELAY_INFO_BODY::destroy_data() {
    // Makes repeated calls harmless, and also means that a body not yet marked loaded keeps its
    // contents. The destructor relies on its own loop for that case.
    if (!m_data_loaded) return;
    // The query tables point into the elements deleted below.
    if (m_query_data_loaded) free_delay_query_data();
    for (auto& kv : m_fitter_delay_element_hash) {
        VX_ASSERT_TEXT(kv.second != nullptr, "fitter_delay_element_ptr != 0");
        delete kv.second;
    }
    m_fitter_delay_element_hash.clear();
    // This list mirrors the element table, so both are cleared together; otherwise it would name
    // types whose lookup now asserts.
    m_vector_of_contained_elements.clear();
    // Announced before the tables are touched, the same order that the switch setters keep.
    note_switch_table_change();
    m_switch_map.clear();
    m_gid_based_switch_map.clear();
    m_rc_based_switch_map.clear();
    // The key lists go with their maps. If one were left filled, the size checks in the add
    // methods or the emptiness checks in copy_keyed_map would fail on the next fill.
    m_switch_list.clear();
    m_gid_based_switch_list.clear();
    m_rc_based_switch_list.clear();
    m_switch_delay_lookup.clear();
    m_refined_src_wire_class_id_map.clear();
    m_refined_src_wire_class_id_pair_list.clear();
    m_refined_dest_wire_class_id_map.clear();
    m_refined_dest_wire_class_id_pair_list.clear();
    m_wcid_to_rc_map.clear();
    m_wire_pos_delay_map.clear();
    m_elem_pair_switch_type_map.clear();
    m_elem_pair_switch_type_list.clear();
    m_scaling_factor_computation_data.clear();
    init_scaling_factors();
    m_leim_switch_adjustment_delays_port_to_delay_map.clear();
    m_lab_output_mode_delta_delays_port_to_delay_map.clear();
    // From here on a further call returns at the top. The die link and the configuration switches
    // are kept, so they still apply to data added later.
    m_data_loaded = false;
}

void DYGR_FITTER_DELAY_INFO_BODY::set_die_info(DYGR_DIE_INFO* die_info) {
    VX_ASSERT_TEXT(die_info != nullptr, "die_info != 0");
    // The link must already run from the die through its facade to this body, so the facade has to
    // be attached to the die first. A body not yet installed in that facade fails here.
    VX_ASSERT_TEXT(die_info->get_fitter_delay_info() != nullptr && die_info->get_fitter_delay_info()->get_body() == this,
                   "die_info->get_fitter_delay_info()->get_body() == this");
    m_die_info = die_info;
}

void DYGR_FITTER_DELAY_INFO_BODY::set_wcid_to_rc_map(const std::map<int16_t, float>& map) {
    // Replaces the whole map and, unlike the setters built on copy_keyed_map, accepts one that is
    // already filled. Handing the body its own map changes nothing.
    if (&map != &m_wcid_to_rc_map) m_wcid_to_rc_map = map;
}

void DYGR_FITTER_DELAY_INFO_BODY::set_wire_pos_delay_map(const std::map<WCID_POS, DYGR_DELAY>& map) {
    // Entries added earlier through add_entry_to_wire_pos_delay_map are lost here unless the new
    // map contains them too.
    if (&map != &m_wire_pos_delay_map) m_wire_pos_delay_map = map;
}

// ---- delay elements ------------------------------------------------------------

void DYGR_FITTER_DELAY_INFO_BODY::add_fitter_delay_element(DYGR_FITTER_DELAY_ELEMENT* element) {
    // The body takes ownership of the element and deletes it in destroy_data or in its destructor,
    // so it must come from new and must not be freed by the caller.
    VX_ASSERT_TEXT(element != nullptr, "fitter_delay_element_ptr != 0");
    DEV_ELEMENT_ENUM element_type = element->get_element_enum();
    VX_ASSERT_TEXT(element_type >= 0 && element_type < DEV_ELEMENT_MAX && element_type != DEV_ELEMENT_INVALID,
                   "element_type >= 0 && element_type < DEV_ELEMENT_MAX && element_type != DEV_ELEMENT_INVALID");
    // One element is kept per type. Storing a second one would leave either it or the first
    // without an owner, so the duplicate is refused before insertion.
    VX_ASSERT_TEXT(!has_fitter_delay_element(element_type), "!has_fitter_delay_element(element_type)");
    bool inserted = m_fitter_delay_element_hash.emplace(element_type, element).second;
    VX_ASSERT_TEXT(inserted, "hash_insert_result.second");
    // Keeps the types in the order in which they were added, without having to walk the hash.
    m_vector_of_contained_elements.push_back(element_type);
}

bool DYGR_FITTER_DELAY_INFO_BODY::has_fitter_delay_element(DEV_ELEMENT_ENUM type) const {
    return m_fitter_delay_element_hash.count(type) != 0;
}

const DYGR_FITTER_DELAY_ELEMENT* DYGR_FITTER_DELAY_INFO_BODY::get_fitter_delay_element(DEV_ELEMENT_ENUM type) const {
    // Shares the checked lookup below and narrows its result to const, so both forms fail alike on
    // an absent type.
    return get_mutable_fitter_delay_element(type);
}

// Although the method is const, the element it returns can be modified, because the table stores
// plain pointers. An absent type is an assertion failure, not a null result.
DYGR_FITTER_DELAY_ELEMENT* DYGR_FITTER_DELAY_INFO_BODY::get_mutable_fitter_delay_element(DEV_ELEMENT_ENUM type) const {
    auto hash_iter = m_fitter_delay_element_hash.find(type);
    VX_ASSERT_TEXT(hash_iter != m_fitter_delay_element_hash.end(), "hash_iter != m_fitter_delay_element_hash.end()");
    DYGR_FITTER_DELAY_ELEMENT* fitter_delay_element_ptr = hash_iter->second;
    VX_ASSERT_TEXT(fitter_delay_element_ptr != nullptr, "fitter_delay_element_ptr != 0");
    // The type is stored twice, as the key and inside the element, and this catches an element
    // whose own type no longer agrees with its key.
    VX_ASSERT_TEXT(fitter_delay_element_ptr->get_element_enum() == type,
                   "fitter_delay_element_ptr->get_element_enum() == element_type");
    return fitter_delay_element_ptr;
}

// ---- switch tables ---------------------------------------------------------------

void DYGR_FITTER_DELAY_INFO_BODY::add_switch_property(DEV_ELEMENT_ENUM from, DEV_ELEMENT_ENUM to,
                                                      const SWITCH_PROPERTY& prop) {
    // The notice precedes the checks and the insertion, so it is given even when an assertion then
    // rejects the entry.
    note_switch_table_change();
    // The key is ordered, so the switch from one type to another and the switch back are separate
    // entries.
    DYGR_ELEM_PAIR key{from, to};
    VX_ASSERT_TEXT(m_switch_map.find(key) == m_switch_map.end(), "map_i == m_switch_map.end()");
    m_switch_map.emplace(key, prop);
    // A pair is added once with its whole property, so every insertion into the map has exactly
    // one push here.
    m_switch_list.push_back(key);
    VX_ASSERT_TEXT(m_switch_map.size() == m_switch_list.size(), "m_switch_map.size() == m_switch_list.size()");
}

void DYGR_FITTER_DELAY_INFO_BODY::add_gid_based_switch_property(unsigned from, unsigned to,
                                                                const DYGR_DELAY_ID_PAIR& ids,
                                                                CDB_PWR_TILE_SETTING_ENUM setting) {
    note_switch_table_change();
    // Adds one setting of the pair. The helper joins it to an existing entry or starts a new one,
    // so the settings of a pair may arrive in any order.
    add_switch_entry(m_gid_based_switch_map, m_gid_based_switch_list, GID_PAIR(from, to), ids, setting,
                     "m_gid_based_switch_map.size() == m_gid_based_switch_list.size()");
}

void DYGR_FITTER_DELAY_INFO_BODY::add_gid_based_switch_property(unsigned from, unsigned to,
                                                                const DYGR_MULTI_DELAY_ID_PAIR& ids) {
    note_switch_table_change();
    // The whole set arrives at once, so the pair must not have been added before, not even for a
    // single setting.
    add_switch_entry(m_gid_based_switch_map, m_gid_based_switch_list, GID_PAIR(from, to), ids,
                     "map_i == m_gid_based_switch_map.end()",
                     "m_gid_based_switch_map.size() == m_gid_based_switch_list.size()");
}

void DYGR_FITTER_DELAY_INFO_BODY::add_rc_based_switch_property(int16_t from, int16_t to, const DYGR_DELAY_ID_PAIR& ids,
                                                               CDB_PWR_TILE_SETTING_ENUM setting) {
    note_switch_table_change();
    // Works as the gid form does, but keyed by wire class, so one entry serves all node pairs of
    // the two classes.
    add_switch_entry(m_rc_based_switch_map, m_rc_based_switch_list, WCID_PAIR(from, to), ids, setting,
                     "m_rc_based_switch_map.size() == m_rc_based_switch_list.size()");
}

void DYGR_FITTER_DELAY_INFO_BODY::add_rc_based_switch_property(int16_t from, int16_t to,
                                                               const DYGR_MULTI_DELAY_ID_PAIR& ids) {
    note_switch_table_change();
    add_switch_entry(m_rc_based_switch_map, m_rc_based_switch_list, WCID_PAIR(from, to), ids,
                     "map_i == m_rc_based_switch_map.end()",
                     "m_rc_based_switch_map.size() == m_rc_based_switch_list.size()");
}

void DYGR_FITTER_DELAY_INFO_BODY::set_switch_delay_lookup(const std::vector<int32_t>& lookup) {
    note_switch_table_change();
    // The table is set once per fill. Stored identifiers are indices into it, so exchanging it
    // under existing switch entries would change what they mean.
    VX_ASSERT_TEXT(m_switch_delay_lookup.empty(), "m_switch_delay_lookup.empty()");
    m_switch_delay_lookup = lookup;
}

void DYGR_FITTER_DELAY_INFO_BODY::set_elem_pair_switch_type_map(const SWITCH_TYPE_MAP& map) {
    note_switch_table_change();
    // Fills the map and its key list from the source in one go, so the pairs end up listed in key
    // order.
    copy_keyed_map(m_elem_pair_switch_type_map, m_elem_pair_switch_type_list, map,
                   "m_elem_pair_switch_type_map.empty()", "m_elem_pair_switch_type_list.empty()");
}

void DYGR_FITTER_DELAY_INFO_BODY::set_refined_src_wire_class_id_map(const REFINED_SRC_MAP& map) {
    copy_keyed_map(m_refined_src_wire_class_id_map, m_refined_src_wire_class_id_pair_list, map,
                   "m_refined_src_wire_class_id_map.empty()", "m_refined_src_wire_class_id_pair_list.empty()");
}

void DYGR_FITTER_DELAY_INFO_BODY::set_refined_dest_wire_class_id_map(const REFINED_DEST_MAP& map) {
    note_switch_table_change();
    copy_keyed_map(m_refined_dest_wire_class_id_map, m_refined_dest_wire_class_id_pair_list, map,
                   "m_refined_dest_wire_class_id_map.empty()", "m_refined_dest_wire_class_id_pair_list.empty()");
}

void DYGR_FITTER_DELAY_INFO_BODY::set_leim_switch_adjustment_delay(int32_t input_port, DYGR_DELAY delay,
                                                                   CDB_PWR_TILE_SETTING_ENUM setting) {
    // The end value of the port enumeration is no real port, so it is refused as a key.
    VX_ASSERT_TEXT(input_port != DB_MAX_INPUT_PORT_TYPE, "input_port != DB_MAX_INPUT_PORT_TYPE");
    set_port_delay(m_leim_switch_adjustment_delays_port_to_delay_map, input_port, delay, setting);
}

void DYGR_FITTER_DELAY_INFO_BODY::set_leim_switch_adjustment_delay(int32_t input_port, DYGR_MULTI_DELAY& delays) {
    VX_ASSERT_TEXT(input_port != DB_MAX_INPUT_PORT_TYPE, "input_port != DB_MAX_INPUT_PORT_TYPE");
    // Covers all settings of the port, so it can't follow a call of the per-setting overload for
    // the same port.
    add_port_delays(m_leim_switch_adjustment_delays_port_to_delay_map, input_port, delays,
                    "m_leim_switch_adjustment_delays_port_to_delay_map.find(iport) == "
                    "m_leim_switch_adjustment_delays_port_to_delay_map.end()");
}

void DYGR_FITTER_DELAY_INFO_BODY::set_lab_output_mode_delta_delay(int32_t output_port, DYGR_DELAY delay,
                                                                  CDB_PWR_TILE_SETTING_ENUM setting) {
    VX_ASSERT_TEXT(output_port != DB_MAX_OUTPUT_PORT_TYPE, "output_port != DB_MAX_OUTPUT_PORT_TYPE");
    // Shares the rules of the input-port adjustments above: a legal delay, a checked setting, and
    // no second value for a slot.
    set_port_delay(m_lab_output_mode_delta_delays_port_to_delay_map, output_port, delay, setting);
}

void DYGR_FITTER_DELAY_INFO_BODY::set_lab_output_mode_delta_delay(int32_t output_port, DYGR_MULTI_DELAY& delays) {
    VX_ASSERT_TEXT(output_port != DB_MAX_OUTPUT_PORT_TYPE, "output_port != DB_MAX_OUTPUT_PORT_TYPE");
    add_port_delays(m_lab_output_mode_delta_delays_port_to_delay_map, output_port, delays,
                    "m_lab_output_mode_delta_delays_port_to_delay_map.find(oport) == "
                    "m_lab_output_mode_delta_delays_port_to_delay_map.end()");
}

void DYGR_FITTER_DELAY_INFO_BODY::add_entry_to_wire_pos_delay_map(int16_t wcid, int16_t pos, const DYGR_DELAY& delay) {
    // An existing entry wins, because emplace does nothing for a known key. If class 4 at position
    // 2 holds one delay, adding another for it is silently ignored.
    m_wire_pos_delay_map.emplace(WCID_POS(wcid, pos), delay);
}

bool DYGR_FITTER_DELAY_INFO_BODY::has_switch_property(DEV_ELEMENT_ENUM from, DEV_ELEMENT_ENUM to) const {
    return m_switch_map.count(DYGR_ELEM_PAIR{from, to}) != 0;
}

const DYGR_FITTER_DELAY_INFO_BODY::SWITCH_PROPERTY& DYGR_FITTER_DELAY_INFO_BODY::get_switch_property(
    DEV_ELEMENT_ENUM from, DEV_ELEMENT_ENUM to) const {
    return value_of(m_switch_map, DYGR_ELEM_PAIR{from, to}, "map_i != m_switch_map.end()");
}

bool DYGR_FITTER_DELAY_INFO_BODY::has_gid_based_switch_property(unsigned from, unsigned to) const {
    return m_gid_based_switch_map.count(GID_PAIR(from, to)) != 0;
}

const DYGR_DELAY_ID_PAIR& DYGR_FITTER_DELAY_INFO_BODY::get_gid_based_switch_property(
    unsigned from, unsigned to, CDB_PWR_TILE_SETTING_ENUM setting) const {
    // The setting is checked before the pair is looked up, so a bad setting is reported even when
    // the pair is absent too.
    dygr_check_setting(setting);
    // The two-argument overload fetches the entries of all settings, and the helper then picks
    // among them for the requested one.
    return dygr_ids_with_fallback(get_gid_based_switch_property(from, to), setting);
}

const DYGR_MULTI_DELAY_ID_PAIR& DYGR_FITTER_DELAY_INFO_BODY::get_gid_based_switch_property(unsigned from,
                                                                                         unsigned to) const {
    return value_of(m_gid_based_switch_map, GID_PAIR(from, to), "map_i != m_gid_based_switch_map.end()");
}

bool DYGR_FITTER_DELAY_INFO_BODY::has_rc_based_switch_property(int16_t from, int16_t to) const {
    return m_rc_based_switch_map.count(WCID_PAIR(from, to)) != 0;
}

const DYGR_DELAY_ID_PAIR& DYGR_FITTER_DELAY_INFO_BODY::get_rc_based_switch_property(
    int16_t from, int16_t to, CDB_PWR_TILE_SETTING_ENUM setting) const {
    dygr_check_setting(setting);
    return dygr_ids_with_fallback(get_rc_based_switch_property(from, to), setting);
}

const DYGR_MULTI_DELAY_ID_PAIR& DYGR_FITTER_DELAY_INFO_BODY::get_rc_based_switch_property(int16_t from,
                                                                                        int16_t to) const {
    return value_of(m_rc_based_switch_map, WCID_PAIR(from, to), "map_i != m_rc_based_switch_map.end()");
}

bool DYGR_FITTER_DELAY_INFO_BODY::has_elem_pair_switch_type(const DYGR_ELEM_PAIR& pair) const {
    return m_elem_pair_switch_type_map.count(pair) != 0;
}

DYGR_SWITCH_SAMPLING_TYPE_ENUM DYGR_FITTER_DELAY_INFO_BODY::get_elem_pair_switch_type(const DYGR_ELEM_PAIR& pair) const {
    // A pair without a sampling type has no default; it ends in an internal error, so
    // has_elem_pair_switch_type is the way to probe.
    return value_of(m_elem_pair_switch_type_map, pair, "Invalid (re, re) pair");
}

bool DYGR_FITTER_DELAY_INFO_BODY::has_refined_src_wire_class_id(const WCID_POS& key) const {
    return m_refined_src_wire_class_id_map.count(key) != 0;
}

int16_t DYGR_FITTER_DELAY_INFO_BODY::get_refined_src_wire_class_id(const WCID_POS& key) const {
    return value_of(m_refined_src_wire_class_id_map, key, "Invalid (wcid, pos) pair");
}

bool DYGR_FITTER_DELAY_INFO_BODY::has_refined_dest_wire_class_id(const WCID_SWITCH& key) const {
    return m_refined_dest_wire_class_id_map.count(key) != 0;
}

int16_t DYGR_FITTER_DELAY_INFO_BODY::get_refined_dest_wire_class_id(const WCID_SWITCH& key) const {
    // The key joins a wire class with a switch type, so the same class can be refined differently
    // for each switch that drives it.
    return value_of(m_refined_dest_wire_class_id_map, key, "Invalid (wcid, switch) pair");
}

bool DYGR_FITTER_DELAY_INFO_BODY::has_leim_switch_adjustment_delay(int32_t input_port) const {
    return m_leim_switch_adjustment_delays_port_to_delay_map.count(input_port) != 0;
}

const DYGR_DELAY& DYGR_FITTER_DELAY_INFO_BODY::get_leim_switch_adjustment_delay(int32_t input_port,
                                                                               CDB_PWR_TILE_SETTING_ENUM setting) const {
    dygr_check_setting(setting);
    // A missing port is an internal error, whereas a port present without the requested setting is
    // left to the fallback helper.
    return dygr_delay_with_fallback(value_of(m_leim_switch_adjustment_delays_port_to_delay_map, input_port,
                                        "unsupported leim switch adjustment delay"),
                               setting);
}

bool DYGR_FITTER_DELAY_INFO_BODY::has_lab_output_mode_delta_delay(int32_t output_port) const {
    return m_lab_output_mode_delta_delays_port_to_delay_map.count(output_port) != 0;
}

const DYGR_DELAY& DYGR_FITTER_DELAY_INFO_BODY::get_lab_output_mode_delta_delay(int32_t output_port,
                                                                              CDB_PWR_TILE_SETTING_ENUM setting) const {
    dygr_check_setting(setting);
    return dygr_delay_with_fallback(value_of(m_lab_output_mode_delta_delays_port_to_delay_map, output_port,
                                        "unsupported LAB output mode delta delay"),
                               setting);
}

// ---- average delays -----------------------------------------------------------------

DYGR_DELAY DYGR_FITTER_DELAY_INFO_BODY::get_average_re_delay(DEV_ELEMENT_ENUM re_type) const {
    VX_ASSERT_TEXT(has_fitter_delay_element(re_type), "has_fitter_delay_element(re_type)");
    // Reads setting 0, so the result doesn't depend on the power setting of any particular tile.
    DYGR_DELAY delay = get_fitter_delay_element(re_type)->get_average_linear_delays(CDB_PWR_TILE_SETTING_MAX_SETTING);
    VX_ASSERT_TEXT(delay.is_legal(), "delay.is_legal()");
    return delay;
}

DYGR_DELAY DYGR_FITTER_DELAY_INFO_BODY::get_average_switch_delay(DEV_ELEMENT_ENUM from_re_type,
                                                                 DEV_ELEMENT_ENUM to_re_type) const {
    VX_ASSERT_TEXT(has_switch_property(from_re_type, to_re_type), "has_switch_property(from_re_type, to_re_type)");
    // The property holds identifiers, not delays. They are turned into times below through the
    // shared lookup table.
    const DYGR_DELAY_ID_PAIR& ids =
        get_switch_property(from_re_type, to_re_type).delay_id[CDB_PWR_TILE_SETTING_MAX_SETTING];
    // Identifiers are 16-bit indices: tables above 32767 entries hold them as negative int16.
    int num_switch_delays = static_cast<int>(m_switch_delay_lookup.size());
    // Going through uint16_t undoes the sign: a stored -25536 becomes index 40000, where a direct
    // conversion to int would give a negative index.
    int rise_delay_id = static_cast<uint16_t>(ids.rise_delay_id);
    int fall_delay_id = static_cast<uint16_t>(ids.fall_delay_id);
    // Both indices are checked before the table is read. After the unsigned conversion the upper
    // bound is the one that matters, and with an empty table every identifier fails it.
    VX_ASSERT_TEXT(rise_delay_id >= 0 && rise_delay_id < num_switch_delays,
                   "rise_delay_id >= 0 && rise_delay_id < num_switch_delays");
    VX_ASSERT_TEXT(fall_delay_id >= 0 && fall_delay_id < num_switch_delays,
                   "fall_delay_id >= 0 && fall_delay_id < num_switch_delays");
    // Table entries are whole picoseconds and the factor turns them into seconds. With a table of
    // 0, 100, 250 and identifiers 1 for rise and 2 for fall, the result is 1e-10 s rising and
    // 2.5e-10 s falling.
    DYGR_DELAY delay(static_cast<float>(m_switch_delay_lookup[rise_delay_id]) * 1e-12f,
                     static_cast<float>(m_switch_delay_lookup[fall_delay_id]) * 1e-12f);
    VX_ASSERT_TEXT(delay.is_legal(), "delay.is_legal()");
    return delay;
}
