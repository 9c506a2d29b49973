// Delay elements: set-once setters, the fallback of setting 1 to setting 0,
// ID groups and the sorted RC sample lists with linear interpolation.
#include "dygr_fitter_delay_element.h"

#include <cmath>
#include <iterator>

#include "dev_die_info.h"
#include "diagpost.h"
#include "dygr_power_setting.h"

namespace {

// Range test for an element's own type. DEV_ELEMENT_INVALID is excluded separately, because the
// constructor must not accept the value the default constructor uses to mean no type yet.
bool valid_own_type(int t) { return t >= 0 && t < DEV_ELEMENT_MAX && t != DEV_ELEMENT_INVALID; }

}  // namespace

// Picks the subclass from the pattern, with both ends of the enum excluded, so 1, 2 and 3 pass the
// first check. The object comes from a plain new and no pointer to it is kept here, so the caller
// takes it over. Its parent body is still null and has to be set before
// get_parent_fitter_delay_body_ptr is used.
DYGR_FITTER_DELAY_ELEMENT* DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(DYGR_TIMING_PATTERN_ENUM pattern,
                                                                                    DEV_ELEMENT_ENUM type) {
    VX_ASSERT_TEXT(pattern > DYGR_TIMING_PATTERN_INVALID && pattern < NUM_DYGR_TIMING_PATTERNS,
                   "pattern_type > DYGR_TIMING_PATTERN_INVALID && pattern_type < NUM_DYGR_TIMING_PATTERNS");
    DYGR_FITTER_DELAY_ELEMENT* delay_element = nullptr;
    switch (pattern) {
        case DYGR_TIMING_PATTERN_CONSTANT: delay_element = new DYGR_FITTER_DELAY_ELEMENT_CONSTANT(type); break;
        case DYGR_TIMING_PATTERN_ID: delay_element = new DYGR_FITTER_DELAY_ELEMENT_ID(type); break;
        case DYGR_TIMING_PATTERN_RC: delay_element = new DYGR_FITTER_DELAY_ELEMENT_RC(type); break;
        // A pattern added to the enum without a case here passes the range check, leaves the
        // pointer null and is caught by the check after the switch.
        default: break;
    }
    VX_ASSERT_TEXT(delay_element != nullptr, "delay_element != NULL");
    return delay_element;
}

// The value -1 marks a length as not set yet. The set-once checks in the length setters compare
// against exactly -1, so another start value would make the first call fail.
DYGR_FITTER_DELAY_ELEMENT::DYGR_FITTER_DELAY_ELEMENT()
    : m_element_type(DEV_ELEMENT_INVALID),
      m_minimum_length(-1),
      m_maximum_length(-1),
      m_representative_full_length(-1),
      m_parent_fitter_delay_body_ptr(nullptr) {}

// Delegates first, so lengths and parent already hold their unset values when the type is checked
// and stored.
DYGR_FITTER_DELAY_ELEMENT::DYGR_FITTER_DELAY_ELEMENT(DEV_ELEMENT_ENUM type) : DYGR_FITTER_DELAY_ELEMENT() {
    VX_ASSERT_TEXT(valid_own_type(type),
                   "element_type >= 0 && element_type < DEV_ELEMENT_MAX && element_type != DEV_ELEMENT_INVALID");
    m_element_type = type;
}

DYGR_FITTER_DELAY_ELEMENT::~DYGR_FITTER_DELAY_ELEMENT() = default;

const char* DYGR_FITTER_DELAY_ELEMENT::get_element_debug_string() const {
    return dstr_get_debug_string(m_element_type);
}

DYGR_FITTER_DELAY_INFO_BODY* DYGR_FITTER_DELAY_ELEMENT::get_parent_fitter_delay_body_ptr() const {
    VX_ASSERT_TEXT(m_parent_fitter_delay_body_ptr != nullptr, "m_parent_fitter_delay_body_ptr != 0");
    return m_parent_fitter_delay_body_ptr;
}

// Accepts one attachment only: a second call fails even with the same body. Re-parenting goes
// through move_to_fitter_delay_body, which has no such check.
void DYGR_FITTER_DELAY_ELEMENT::set_parent_fitter_delay_body_ptr(DYGR_FITTER_DELAY_INFO_BODY* body) {
    VX_ASSERT_TEXT(body != nullptr, "parent_ptr != 0");
    VX_ASSERT_TEXT(m_parent_fitter_delay_body_ptr == nullptr, "m_parent_fitter_delay_body_ptr == 0");
    m_parent_fitter_delay_body_ptr = body;
}

// Setting 1 reads as setting 0 when it holds no legal delay of its own, so the check fails only
// when the fallback has nothing legal either. The reference points into this element and lives no
// longer than it does.
const DYGR_DELAY& DYGR_FITTER_DELAY_ELEMENT::get_average_linear_delays(CDB_PWR_TILE_SETTING_ENUM setting) const {
    dygr_check_setting(setting);
    const DYGR_DELAY& d = dygr_delay_with_fallback(m_average_linear_delays, setting);
    VX_ASSERT_TEXT(d.is_legal(), "m_average_linear_delays[pwr_setting].is_legal()");
    return d;
}

// The legality of the stored slot doubles as the "already set" flag, so an illegal delay must be
// refused: storing one would leave the slot looking empty. The two settings are filled
// independently and in either order.
void DYGR_FITTER_DELAY_ELEMENT::set_average_linear_delays(const DYGR_DELAY& delay, CDB_PWR_TILE_SETTING_ENUM setting) {
    VX_ASSERT_TEXT(delay.is_legal(), "average_linear_delays.is_legal()");
    dygr_check_setting(setting);
    VX_ASSERT_TEXT(!m_average_linear_delays[setting].is_legal(), "! m_average_linear_delays[pwr_setting].is_legal()");
    m_average_linear_delays[setting] = delay;
}

// Reading an unset length is an error, not a -1 result; callers that are not sure ask
// has_valid_minimum_length first.
int DYGR_FITTER_DELAY_ELEMENT::get_minimum_length() const {
    VX_ASSERT_TEXT(m_minimum_length >= 0, "m_minimum_length >= 0");
    return m_minimum_length;
}

int DYGR_FITTER_DELAY_ELEMENT::get_maximum_length() const {
    VX_ASSERT_TEXT(m_maximum_length >= 0, "m_maximum_length >= 0");
    return m_maximum_length;
}

int DYGR_FITTER_DELAY_ELEMENT::get_representative_full_length() const {
    VX_ASSERT_TEXT(m_representative_full_length > 0, "m_representative_full_length > 0");
    return m_representative_full_length;
}

void DYGR_FITTER_DELAY_ELEMENT::set_minimum_length(int n) {
    VX_ASSERT_TEXT(n >= 0, "minimum_length >= 0");
    VX_ASSERT_TEXT(m_minimum_length == -1, "m_minimum_length == -1");
    m_minimum_length = n;
}

// Also sizes the wire position vector, which the other length setters leave alone.
void DYGR_FITTER_DELAY_ELEMENT::set_maximum_length(int n) {
    VX_ASSERT_TEXT(n >= 0, "maximum_length >= 0");
    VX_ASSERT_TEXT(m_maximum_length == -1, "m_maximum_length == -1");
    m_maximum_length = n;
    // Positions run from 0 to n inclusive, hence n + 1 slots: a maximum of 4 gives slots 0 to 4.
    // New slots are filled with the illegal delay, so they read as absent. Resizing keeps delays
    // already added at positions up to n and drops those beyond it, so set the maximum length
    // before adding positions.
    m_wire_position_delays.resize(static_cast<size_t>(n) + 1, DYGR_DELAY::ILLEGAL_DYGR_DELAY);
}

void DYGR_FITTER_DELAY_ELEMENT::set_representative_full_length(int n) {
    VX_ASSERT_TEXT(n >= 0, "representative_full_length >= 0");
    VX_ASSERT_TEXT(m_representative_full_length == -1, "m_representative_full_length == -1");
    m_representative_full_length = n;
}

// Checks the range only, without the DEV_ELEMENT_INVALID test that an element's own type has to
// pass.
bool DYGR_FITTER_DELAY_ELEMENT::has_fanout_effect_delay_of_element(DEV_ELEMENT_ENUM type) const {
    VX_ASSERT_TEXT(type >= 0 && type < DEV_ELEMENT_MAX, "element_type >= 0 && element_type < DEV_ELEMENT_MAX");
    return m_fanout_effect_delays.count(type) != 0;
}

// Fails when no effect was added for the type, so ask has_fanout_effect_delay_of_element first.
// There is no fallback and no setting: one delay is held per target type.
const DYGR_DELAY& DYGR_FITTER_DELAY_ELEMENT::get_fanout_effect_delay_of_element(DEV_ELEMENT_ENUM type) const {
    VX_ASSERT_TEXT(type >= 0 && type < DEV_ELEMENT_MAX, "element_type >= 0 && element_type < DEV_ELEMENT_MAX");
    auto hash_elem_iter = m_fanout_effect_delays.find(type);
    VX_ASSERT_TEXT(hash_elem_iter != m_fanout_effect_delays.end(), "hash_elem_iter != m_fanout_effect_delays.end()");
    VX_ASSERT_TEXT(hash_elem_iter->second.is_legal(), "hash_elem_iter->second.is_legal()");
    return hash_elem_iter->second;
}

void DYGR_FITTER_DELAY_ELEMENT::add_fanout_effect_delay(DEV_ELEMENT_ENUM to_elem, const DYGR_DELAY& d) {
    VX_ASSERT_TEXT(to_elem >= 0 && to_elem < DEV_ELEMENT_MAX, "to_elem >= 0 && to_elem < DEV_ELEMENT_MAX");
    // Both edges must lie in [0, ILLEGAL_DELAY). The upper bound is strict because that value
    // marks a missing delay, and a NaN fails too, since each comparison with it is false.
    VX_ASSERT_TEXT(d.rise_delay >= 0.0 && d.fall_delay >= 0.0 && d.rise_delay < DYGR_DELAY::ILLEGAL_DELAY &&
                       d.fall_delay < DYGR_DELAY::ILLEGAL_DELAY,
                   "fanout_delay_effect.rise_delay >= 0.0 && fanout_delay_effect.fall_delay >= 0.0 && "
                   "fanout_delay_effect.rise_delay < DYGR_DELAY::ILLEGAL_DELAY && "
                   "fanout_delay_effect.fall_delay < DYGR_DELAY::ILLEGAL_DELAY");
    VX_ASSERT_TEXT(!has_fanout_effect_delay_of_element(to_elem), "!has_fanout_effect_delay_of_element(to_elem)");
    // The emplace leaves an existing entry as it was and reports false, so the first delay for a
    // target type is the one that stays.
    bool inserted = m_fanout_effect_delays.emplace(to_elem, d).second;
    VX_ASSERT_TEXT(inserted, "hash_insert_result.second");
}

bool DYGR_FITTER_DELAY_ELEMENT::has_wire_position_delay_at_pos(int pos) const {
    if (pos < 0 || static_cast<size_t>(pos) >= m_wire_position_delays.size()) return false;
    return m_wire_position_delays[pos].is_legal();
}

// Tolerant counterpart of the other getters: a position outside the vector gives the shared
// illegal delay instead of an error. Callers therefore test is_legal on the result or call
// has_wire_position_delay_at_pos first.
const DYGR_DELAY& DYGR_FITTER_DELAY_ELEMENT::get_wire_position_delay(int pos) const {
    if (pos < 0 || static_cast<size_t>(pos) >= m_wire_position_delays.size()) return DYGR_DELAY::ILLEGAL_DYGR_DELAY;
    return m_wire_position_delays[pos];
}

// Unlike the set-once setters this one overwrites, and it does not check the delay: storing an
// illegal one makes the position read as absent again.
void DYGR_FITTER_DELAY_ELEMENT::add_wire_position_delay(int pos, const DYGR_DELAY& delay) {
    VX_ASSERT_TEXT(pos >= 0, "pos >= 0");
    // Grows the vector on demand, so positions past the maximum length, or added before it is set,
    // are accepted. With 5 slots, adding position 7 grows it to 8 and leaves 5 and 6 illegal.
    // Growth may reallocate, which invalidates references handed out by get_wire_position_delay.
    if (static_cast<size_t>(pos) >= m_wire_position_delays.size())
        m_wire_position_delays.resize(static_cast<size_t>(pos) + 1, DYGR_DELAY::ILLEGAL_DYGR_DELAY);
    m_wire_position_delays[pos] = delay;
}

// ---- ID pattern --------------------------------------------------------------

int DYGR_FITTER_DELAY_ELEMENT_ID::add_new_group_id() {
    // The id is the index of the new entry: the first call returns 0, the second 1. None of the
    // methods here removes a group, so ids stay dense and stable. Adding one may move the vector's
    // storage, so do not hold a delay reference from an earlier group across this call.
    m_vector_of_simple_delays.emplace_back();
    return static_cast<int>(m_vector_of_simple_delays.size()) - 1;
}

// Fills one setting of a group that add_new_group_id has already created. Each setting of a group
// takes one delay; a second one is an error even if the value is equal.
void DYGR_FITTER_DELAY_ELEMENT_ID::add_simple_delays(int group_id, const DYGR_DELAY& delay,
                                                     CDB_PWR_TILE_SETTING_ENUM setting) {
    VX_ASSERT_TEXT(group_id >= 0 && group_id < static_cast<int>(get_num_group_ids()),
                   "group_id >= 0 && group_id < static_cast<int>(get_num_group_ids())");
    VX_ASSERT_TEXT(delay.is_legal(), "simple_delay.is_legal()");
    dygr_check_setting(setting);
    VX_ASSERT_TEXT(!m_vector_of_simple_delays[group_id][setting].is_legal(),
                   "! m_vector_of_simple_delays[group_id][pwr_setting].is_legal()");
    m_vector_of_simple_delays[group_id][setting] = delay;
}

// Records the pair in both directions, so that a gid finds its group and a group its gids. The
// group must exist first. Several gids may share a group, but a gid belongs to one group only.
void DYGR_FITTER_DELAY_ELEMENT_ID::add_gid_to_group_id(unsigned gid, int group_id) {
    VX_ASSERT_TEXT(group_id >= 0 && group_id < static_cast<int>(get_num_group_ids()),
                   "group_id >= 0 && group_id < static_cast<int>(get_num_group_ids())");
    VX_ASSERT_TEXT(gid != DEV_ILLEGAL_GLOBAL_ID, "gid != DEV_ILLEGAL_GLOBAL_ID");
    // The forward map goes first because its emplace is what detects a gid that is already mapped;
    // the reverse structure is then given the same pair.
    const bool added = m_gid_to_group_id_map.emplace(gid, group_id).second;
    VX_ASSERT_TEXT(added, "hash_iter == m_gid_to_group_id_map.end()");
    // Last of its group.
    m_group_id_to_gid_mmap.add(group_id, gid);
}

bool DYGR_FITTER_DELAY_ELEMENT_ID::has_simple_delays_by_group_id(int group_id) const {
    if (group_id < 0 || group_id >= static_cast<int>(get_num_group_ids())) return false;
    // Tests setting 0 alone. As that is what setting 1 falls back to, a true result means either
    // setting can be read; a group holding only setting 1 answers false.
    return m_vector_of_simple_delays[group_id][CDB_PWR_TILE_SETTING_MAX_SETTING].is_legal();
}

const DYGR_DELAY& DYGR_FITTER_DELAY_ELEMENT_ID::get_simple_delays_by_group_id(int group_id,
                                                                            CDB_PWR_TILE_SETTING_ENUM setting) const {
    VX_ASSERT_TEXT(group_id >= 0 && group_id < static_cast<int>(get_num_group_ids()),
                   "group_id >= 0 && group_id < static_cast<int>(get_num_group_ids())");
    dygr_check_setting(setting);
    const DYGR_DELAY& d = dygr_delay_with_fallback(m_vector_of_simple_delays[group_id], setting);
    VX_ASSERT_TEXT(d.is_legal(), "delay_value.is_legal()");
    return d;
}

// An unmapped gid gives false, but DEV_ILLEGAL_GLOBAL_ID is still an error, raised in
// has_gid_to_group_id_mapping.
bool DYGR_FITTER_DELAY_ELEMENT_ID::has_simple_delays(unsigned gid) const {
    if (!has_gid_to_group_id_mapping(gid)) return false;
    return has_simple_delays_by_group_id(get_gid_to_group_id_mapping(gid));
}

// Two steps: gid to group id, then group id to delay with the setting fallback. An unmapped gid
// fails in the first step, a group without a usable delay in the second.
const DYGR_DELAY& DYGR_FITTER_DELAY_ELEMENT_ID::get_simple_delays(unsigned gid, CDB_PWR_TILE_SETTING_ENUM setting) const {
    VX_ASSERT_TEXT(gid != DEV_ILLEGAL_GLOBAL_ID, "gid != DEV_ILLEGAL_GLOBAL_ID");
    dygr_check_setting(setting);
    return get_simple_delays_by_group_id(get_gid_to_group_id_mapping(gid), setting);
}

bool DYGR_FITTER_DELAY_ELEMENT_ID::has_gid_to_group_id_mapping(unsigned gid) const {
    VX_ASSERT_TEXT(gid != DEV_ILLEGAL_GLOBAL_ID, "gid != DEV_ILLEGAL_GLOBAL_ID");
    return m_gid_to_group_id_map.count(gid) != 0;
}

int DYGR_FITTER_DELAY_ELEMENT_ID::get_gid_to_group_id_mapping(unsigned gid) const {
    VX_ASSERT_TEXT(gid != DEV_ILLEGAL_GLOBAL_ID, "gid != DEV_ILLEGAL_GLOBAL_ID");
    VX_ASSERT_TEXT(has_gid_to_group_id_mapping(gid), "has_gid_to_group_id_mapping (gid)");
    auto hash_iter = m_gid_to_group_id_map.find(gid);
    VX_ASSERT_TEXT(hash_iter != m_gid_to_group_id_map.end(), "hash_iter != m_gid_to_group_id_map.end()");
    return hash_iter->second;
}

// ---- RC pattern --------------------------------------------------------------

namespace {

// Fills only the given setting; the other slot keeps its default state, so that a later add with
// the same rc can fill it in.
DYGR_FITTER_DELAY_ELEMENT_RC::SAMPLE make_sample(float rc, int16_t wcid, const DYGR_DELAY& d, int setting) {
    DYGR_MULTI_DELAY delays;
    delays[setting] = d;
    return {rc, {wcid, delays}};
}

}  // namespace

// Keeps each (length, driver) list strictly increasing in rc, with one sample per rc that carries
// both settings. For a list at 1.0 and 3.0, adding 2.0 inserts between them, while adding 3.0 for
// a setting not yet held fills that slot of the last sample. The lookups depend on this order.
void DYGR_FITTER_DELAY_ELEMENT_RC::add_simple_delays(int length, DEV_ROUTING_SWITCH_ENUM driver, float rc,
                                                     const DYGR_DELAY& delay, int16_t wire_class_id,
                                                     CDB_PWR_TILE_SETTING_ENUM setting, bool tolerate_repeat) {
    VX_ASSERT_TEXT(delay.is_legal(), "delay_value.is_legal()");
    dygr_check_setting(setting);
    // A NaN rc has no place in a sorted list.
    VX_ASSERT_TEXT(!std::isnan(rc), "!std::isnan(rc)");
    auto hash_iter = m_hash_of_vec_of_simple_delays.find({length, driver});
    if (hash_iter == m_hash_of_vec_of_simple_delays.end()) {
        auto hash_insert_result = m_hash_of_vec_of_simple_delays.emplace(DYGR_RC_KEY(length, driver), SAMPLE_LIST());
        VX_ASSERT_TEXT(hash_insert_result.second, "hash_insert_result.second");
        hash_iter = hash_insert_result.first;
    }
    // Both sets ignore values they already hold, so they can be updated on each call, including
    // one that ends up as a tolerated repeat.
    add_length_to_length_set(length);
    add_driver_to_driver_set(driver);
    SAMPLE_LIST& list = hash_iter->second;
    // Samples arriving in rising rc order are appended without a scan. Past this point rc is at
    // most the last rc, so the loop below is sure to reach a larger or equal sample and return.
    if (list.empty() || rc > list.back().first) {
        list.push_back(make_sample(rc, wire_class_id, delay, setting));
        return;
    }
    for (auto it = list.begin(); it != list.end(); ++it) {
        // The first larger sample marks the insertion point. Returning at once matters, because
        // the insert invalidates the iterator the loop runs on.
        if (it->first > rc) {
            list.insert(it, make_sample(rc, wire_class_id, delay, setting));
            return;
        }
        // The same rc merges into the existing sample, which keeps its own wire class id; the one
        // passed in is not used.
        if (it->first == rc) {
            DYGR_MULTI_DELAY& multi_delay = it->second.second;
            if (multi_delay[setting].is_legal()) {
                // With tolerate_repeat the earlier delay stays and the new one is dropped, even if
                // the values differ.
                VX_ASSERT_TEXT(tolerate_repeat, "!multi_delay[pwr_setting].is_legal()");
                return;
            }
            multi_delay[setting] = delay;
            return;
        }
    }
}

bool DYGR_FITTER_DELAY_ELEMENT_RC::has_simple_delays(int length, DEV_ROUTING_SWITCH_ENUM driver, float rc) const {
    auto hash_iter = m_hash_of_vec_of_simple_delays.find({length, driver});
    if (hash_iter == m_hash_of_vec_of_simple_delays.end() || hash_iter->second.empty()) return false;
    const SAMPLE& first_pair = hash_iter->second.front();
    const SAMPLE& last_pair = hash_iter->second.back();
    VX_ASSERT_TEXT(first_pair.first <= last_pair.first, "first_pair.first <= last_pair.first");
    return first_pair.first <= rc && last_pair.first >= rc;
}

// Compares floats with no tolerance, so rc must be the very value that was added. A scan is used,
// and a missing list gives false.
bool DYGR_FITTER_DELAY_ELEMENT_RC::has_exact_simple_delays(int length, DEV_ROUTING_SWITCH_ENUM driver, float rc) const {
    auto hash_iter = m_hash_of_vec_of_simple_delays.find({length, driver});
    if (hash_iter == m_hash_of_vec_of_simple_delays.end()) return false;
    for (const SAMPLE& s : hash_iter->second)
        if (s.first == rc) return true;
    return false;
}

// Returns by value, since an interpolated delay is stored nowhere. rc must lie within the sampled
// range: nothing is extrapolated, and a list with one sample answers only for that exact rc.
DYGR_DELAY DYGR_FITTER_DELAY_ELEMENT_RC::get_simple_delays(int length, DEV_ROUTING_SWITCH_ENUM driver, float rc,
                                                           CDB_PWR_TILE_SETTING_ENUM setting) const {
    dygr_check_setting(setting);
    // Starting from the illegal delay lets the final check catch a lookup that found nothing
    // usable.
    DYGR_DELAY result = DYGR_DELAY::ILLEGAL_DYGR_DELAY;
    const SAMPLE_LIST& list = get_rc_to_delays_function(length, driver);
    VX_ASSERT_TEXT(!list.empty(), "hash_iter != m_hash_of_vec_of_simple_delays.end()");
    const SAMPLE& first_pair = list.front();
    const SAMPLE& last_pair = list.back();
    VX_ASSERT_TEXT(first_pair.first <= last_pair.first, "first_pair.first <= last_pair.first");
    VX_ASSERT_TEXT(first_pair.first <= rc && last_pair.first >= rc, "first_pair.first <= rc && last_pair.first >= rc");
    for (size_t i = 0; i < list.size(); ++i) {
        const SAMPLE& p = list[i];
        // An exact hit needs one sample only, so the ordinary per-sample fallback applies here.
        if (p.first == rc) {
            result = dygr_delay_with_fallback(p.second.second, setting);
            break;
        }
        // The index test comes first so that the last sample does not read past the end.
        if (i + 1 < list.size() && p.first < rc && rc < list[i + 1].first) {
            const SAMPLE& q = list[i + 1];
            // Both ends from the requested setting when both hold it, else both from setting 0.
            int s = p.second.second[setting].is_legal() && q.second.second[setting].is_legal()
                        ? static_cast<int>(setting)
                        : static_cast<int>(CDB_PWR_TILE_SETTING_MAX_SETTING);
            const DYGR_DELAY& lo = p.second.second[s];
            const DYGR_DELAY& hi = q.second.second[s];
            // The list holds distinct rising rc values, so the divisor is above zero and t lies
            // between 0 and 1. For samples at 1.0 with rise 10 and 3.0 with rise 20, rc 2.5 gives
            // t = 1.5 / 2 = 0.75 and a rise of 17.5. The fall delay is computed the same way with
            // the same t.
            float t = (rc - p.first) / (q.first - p.first);
            result = DYGR_DELAY(lo.rise_delay + (hi.rise_delay - lo.rise_delay) * t,
                                lo.fall_delay + (hi.fall_delay - lo.fall_delay) * t);
            break;
        }
    }
    VX_ASSERT_TEXT(result.is_legal(), "delay_value.is_legal()");
    return result;
}

bool DYGR_FITTER_DELAY_ELEMENT_RC::is_length_driver_pair_used_for_simple_delays(int length,
                                                                                DEV_ROUTING_SWITCH_ENUM driver) const {
    return m_hash_of_vec_of_simple_delays.count({length, driver}) != 0;
}

// Hands out the stored list itself, so a later add_simple_delays for the same pair can invalidate
// references to its samples. Fails for a pair with no list.
const DYGR_FITTER_DELAY_ELEMENT_RC::SAMPLE_LIST& DYGR_FITTER_DELAY_ELEMENT_RC::get_rc_to_delays_function(
    int length, DEV_ROUTING_SWITCH_ENUM driver) const {
    auto hash_iter = m_hash_of_vec_of_simple_delays.find({length, driver});
    VX_ASSERT_TEXT(hash_iter != m_hash_of_vec_of_simple_delays.end(), "hash_iter != m_hash_of_vec_of_simple_delays.end()");
    return hash_iter->second;
}
