// The delay model of one routing-element type: basic data common to every
// timing pattern (average delays, lengths, fanout effects, wire positions) and
// the per-pattern data of the ID (delay groups by gid) and RC (samples by
// length, driver and rc) patterns. Setters set once; a broken precondition is
// an internal error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "dstr_enum_translators.h"
#include "dstr_translator.h"
#include "dygr_delay.h"
#include "dygr_gid_groups.h"
#include "pdb_stl_sys.h"
#include "pdb_sys.h"
#include "vx_export.h"

// Declared ahead because the base class names them in pointer types only, which needs no full
// definition.
class DYGR_FITTER_DELAY_INFO_BODY;
class DYGR_FITTER_DELAY_ELEMENT_CONSTANT;
class DYGR_FITTER_DELAY_ELEMENT_ID;
class DYGR_FITTER_DELAY_ELEMENT_RC;

// NUM_DYGR_TIMING_PATTERNS is one past the last pattern and serves as the exclusive upper bound in
// the factory. A new pattern goes before it and needs a case in allocate_fitter_delay_element as
// well as a cast pair in the base class.
enum DYGR_TIMING_PATTERN_ENUM : int {
    DYGR_TIMING_PATTERN_INVALID = 0,
    DYGR_TIMING_PATTERN_CONSTANT = 1,
    DYGR_TIMING_PATTERN_ID = 2,
    DYGR_TIMING_PATTERN_RC = 3,
    NUM_DYGR_TIMING_PATTERNS = 4
};

// Abstract base that holds the data shared by the patterns. Code working with a base pointer
// reaches pattern data through the cast methods, and fills the element through setters that mostly
// refuse a second value for the same slot.
class VX_EXPORT DYGR_FITTER_DELAY_ELEMENT : public PDB_VIRTUAL_OBJECT<DYGR_FITTER_DELAY_ELEMENT> {
    PDB_VIRTUAL_CLASS(DYGR_FITTER_DELAY_ELEMENT, PDB_DDB_SEG_BASE)
public:
    using FANOUT_EFFECT_MAP = std::unordered_map<DEV_ELEMENT_ENUM, DYGR_DELAY>;
    using DELAY_VECTOR = std::vector<DYGR_DELAY>;

    static DYGR_FITTER_DELAY_ELEMENT* allocate_fitter_delay_element(DYGR_TIMING_PATTERN_ENUM pattern,
                                                                   DEV_ELEMENT_ENUM type);

    // Leaves the type at DEV_ELEMENT_INVALID; there is no setter for it, so an element meant to
    // have a type is built with the constructor below.
    DYGR_FITTER_DELAY_ELEMENT();
    explicit DYGR_FITTER_DELAY_ELEMENT(DEV_ELEMENT_ENUM type);
    // A copy is memberwise: it takes over the parent pointer too, so it refers to the same body as
    // the source, and set_parent_fitter_delay_body_ptr will refuse it if that pointer is not null.
    DYGR_FITTER_DELAY_ELEMENT(const DYGR_FITTER_DELAY_ELEMENT&) = default;
    DYGR_FITTER_DELAY_ELEMENT& operator=(const DYGR_FITTER_DELAY_ELEMENT&) = default;
    virtual ~DYGR_FITTER_DELAY_ELEMENT();

    virtual DYGR_TIMING_PATTERN_ENUM get_timing_pattern_type() const = 0;
    // Checked downcasts without dynamic_cast: each returns null here, and a subclass overrides
    // just its own const and non-const pair to return this. A null result thus means the element
    // has another pattern.
    virtual DYGR_FITTER_DELAY_ELEMENT_CONSTANT* cast_to_constant_pattern() { return nullptr; }
    virtual const DYGR_FITTER_DELAY_ELEMENT_CONSTANT* cast_to_constant_pattern() const { return nullptr; }
    virtual DYGR_FITTER_DELAY_ELEMENT_ID* cast_to_id_pattern() { return nullptr; }
    virtual const DYGR_FITTER_DELAY_ELEMENT_ID* cast_to_id_pattern() const { return nullptr; }
    virtual DYGR_FITTER_DELAY_ELEMENT_RC* cast_to_rc_pattern() { return nullptr; }
    virtual const DYGR_FITTER_DELAY_ELEMENT_RC* cast_to_rc_pattern() const { return nullptr; }

    DEV_ELEMENT_ENUM get_element_enum() const { return m_element_type; }
    const char* get_element_debug_string() const;
    DYGR_FITTER_DELAY_INFO_BODY* get_parent_fitter_delay_body_ptr() const;
    void set_parent_fitter_delay_body_ptr(DYGR_FITTER_DELAY_INFO_BODY* body);
    // Moves the element to another body (a body read aside, then swapped in).
    void move_to_fitter_delay_body(DYGR_FITTER_DELAY_INFO_BODY* body) { m_parent_fitter_delay_body_ptr = body; }

    // Gives both settings as stored, with no fallback and no legality check; the overload taking a
    // setting does both.
    const DYGR_MULTI_DELAY& get_average_linear_delays() const { return m_average_linear_delays; }
    const DYGR_DELAY& get_average_linear_delays(CDB_PWR_TILE_SETTING_ENUM setting) const;
    void set_average_linear_delays(const DYGR_DELAY& delay, CDB_PWR_TILE_SETTING_ENUM setting);

    int get_minimum_length() const;
    int get_maximum_length() const;
    int get_representative_full_length() const;
    bool has_valid_minimum_length() const { return m_minimum_length >= 0; }
    bool has_valid_maximum_length() const { return m_maximum_length >= 0; }
    // Tests for more than 0, unlike the two tests above, which accept a length of 0. It matches
    // the condition checked by get_representative_full_length.
    bool has_valid_representative_full_length() const { return m_representative_full_length > 0; }
    void set_minimum_length(int n);
    void set_maximum_length(int n);
    void set_representative_full_length(int n);

    const FANOUT_EFFECT_MAP& get_fanout_effect_delays() const { return m_fanout_effect_delays; }
    bool has_fanout_effect_delay_of_element(DEV_ELEMENT_ENUM type) const;
    const DYGR_DELAY& get_fanout_effect_delay_of_element(DEV_ELEMENT_ENUM type) const;
    void add_fanout_effect_delay(DEV_ELEMENT_ENUM to_elem, const DYGR_DELAY& delay);

    const DELAY_VECTOR& get_wire_position_delays() const { return m_wire_position_delays; }
    // Positions outside the vector hold no delay.
    bool has_wire_position_delay_at_pos(int pos) const;
    const DYGR_DELAY& get_wire_position_delay(int pos) const;
    void add_wire_position_delay(int pos, const DYGR_DELAY& delay);

protected:
    // Set by the constructor and read through get_element_enum; keys of the fanout map are target
    // types, not this one.
    DEV_ELEMENT_ENUM m_element_type;
    // One slot per power setting; a slot that is not legal counts as not set.
    DYGR_MULTI_DELAY m_average_linear_delays;
    // The three lengths are -1 until set. No setter compares them with each other, so code that
    // needs minimum <= maximum has to check that itself.
    int32_t m_minimum_length;
    int32_t m_maximum_length;
    int32_t m_representative_full_length;
    // Back pointer, not owned: the destructor leaves the body alone, so the body must outlive any
    // use of this pointer.
    DYGR_FITTER_DELAY_INFO_BODY* m_parent_fitter_delay_body_ptr;
    // Keyed by the target element type, with one entry at most for each.
    FANOUT_EFFECT_MAP m_fanout_effect_delays;
    // Indexed by position, with the illegal delay in the gaps. Its size is not a count of the
    // delays present.
    DELAY_VECTOR m_wire_position_delays;
};

// Adds no data of its own: the delays of a constant element are those in the base class, and the
// class only supplies the pattern type and the casts.
class VX_EXPORT DYGR_FITTER_DELAY_ELEMENT_CONSTANT : public DYGR_FITTER_DELAY_ELEMENT {
    PDB_VIRTUAL_CLASS(DYGR_FITTER_DELAY_ELEMENT_CONSTANT, PDB_DDB_SEG_BASE)
public:
    DYGR_FITTER_DELAY_ELEMENT_CONSTANT() = default;
    explicit DYGR_FITTER_DELAY_ELEMENT_CONSTANT(DEV_ELEMENT_ENUM type) : DYGR_FITTER_DELAY_ELEMENT(type) {}
    DYGR_TIMING_PATTERN_ENUM get_timing_pattern_type() const override { return DYGR_TIMING_PATTERN_CONSTANT; }
    DYGR_FITTER_DELAY_ELEMENT_CONSTANT* cast_to_constant_pattern() override { return this; }
    const DYGR_FITTER_DELAY_ELEMENT_CONSTANT* cast_to_constant_pattern() const override { return this; }
};

// Delays are stored once per group and gids point at groups, so many gids can share a delay. The
// order of calls is add_new_group_id, then add_simple_delays and add_gid_to_group_id with the id
// it returned.
class VX_EXPORT DYGR_FITTER_DELAY_ELEMENT_ID : public DYGR_FITTER_DELAY_ELEMENT {
    PDB_VIRTUAL_CLASS(DYGR_FITTER_DELAY_ELEMENT_ID, PDB_DDB_SEG_BASE)
public:
    using GID_TO_GROUP_MAP = DYGR_GID_TO_GROUP_MAP;
    using GROUP_TO_GID_MMAP = DYGR_GID_GROUPS;

    DYGR_FITTER_DELAY_ELEMENT_ID() = default;
    explicit DYGR_FITTER_DELAY_ELEMENT_ID(DEV_ELEMENT_ENUM type) : DYGR_FITTER_DELAY_ELEMENT(type) {}
    DYGR_TIMING_PATTERN_ENUM get_timing_pattern_type() const override { return DYGR_TIMING_PATTERN_ID; }
    DYGR_FITTER_DELAY_ELEMENT_ID* cast_to_id_pattern() override { return this; }
    const DYGR_FITTER_DELAY_ELEMENT_ID* cast_to_id_pattern() const override { return this; }

    int add_new_group_id();
    // Also the exclusive upper bound of valid group ids: with 3 groups the ids are 0, 1 and 2.
    unsigned get_num_group_ids() const { return static_cast<unsigned>(m_vector_of_simple_delays.size()); }
    void add_simple_delays(int group_id, const DYGR_DELAY& delay, CDB_PWR_TILE_SETTING_ENUM setting);
    void add_gid_to_group_id(unsigned gid, int group_id);
    // Room for n more gids, so that adding that many does not rehash the gid map.
    void reserve_gids(std::size_t n) { m_gid_to_group_id_map.reserve(m_gid_to_group_id_map.size() + n); }
    bool has_simple_delays_by_group_id(int group_id) const;
    const DYGR_DELAY& get_simple_delays_by_group_id(int group_id, CDB_PWR_TILE_SETTING_ENUM setting) const;
    bool has_simple_delays(unsigned gid) const;
    const DYGR_DELAY& get_simple_delays(unsigned gid, CDB_PWR_TILE_SETTING_ENUM setting) const;
    // Indexed by group id and given as stored, so a reader has to apply the fallback from setting
    // 1 to setting 0 itself.
    const std::vector<DYGR_MULTI_DELAY>& get_simple_delays() const { return m_vector_of_simple_delays; }
    const GID_TO_GROUP_MAP& get_gid_to_group_id_map() const { return m_gid_to_group_id_map; }
    const GROUP_TO_GID_MMAP& get_group_id_to_gid_mmap() const { return m_group_id_to_gid_mmap; }

private:
    // Both mapping helpers reject DEV_ILLEGAL_GLOBAL_ID. The second also requires the gid to be
    // mapped, so has_simple_delays calls this one first.
    bool has_gid_to_group_id_mapping(unsigned gid) const;
    int get_gid_to_group_id_mapping(unsigned gid) const;
    void check_sizes_of_data_structures() const {}

    // The index is the group id, so erasing or reordering entries would break the ids held in both
    // maps below.
    std::vector<DYGR_MULTI_DELAY> m_vector_of_simple_delays;
    // Together with the reverse structure below this describes one relation; add_gid_to_group_id
    // updates both, and any other change must do the same.
    GID_TO_GROUP_MAP m_gid_to_group_id_map;
    GROUP_TO_GID_MMAP m_group_id_to_gid_mmap;
};

// Key of an RC sample list: (length, driving switch); hashes to 37 * driver + length,
// taken in 64 bits (a key read from an archive may hold any two values).
using DYGR_RC_KEY = std::pair<int, DEV_ROUTING_SWITCH_ENUM>;
// Length 5 with driver 3 gives 37 * 3 + 5 = 116, and so does length 42 with driver 2. Such
// collisions are harmless, since the map compares the whole pair. A negative sum wraps on the cast
// to size_t, which is well defined.
struct DYGR_RC_KEY_HASH {
    std::size_t operator()(const DYGR_RC_KEY& k) const {
        return static_cast<std::size_t>(37 * static_cast<std::int64_t>(k.second) + k.first);
    }
};

// Delay as a function of rc, sampled separately for each (length, driver) pair. add_simple_delays
// builds the sorted lists and get_simple_delays interpolates within them, so the sorting done on
// insertion is what makes reads correct.
class VX_EXPORT DYGR_FITTER_DELAY_ELEMENT_RC : public DYGR_FITTER_DELAY_ELEMENT {
    PDB_VIRTUAL_CLASS(DYGR_FITTER_DELAY_ELEMENT_RC, PDB_DDB_SEG_BASE)
public:
    // One sample: (rc, (wire-class id, delays per setting)); a list is sorted by rc.
    using SAMPLE = std::pair<float, std::pair<int16_t, DYGR_MULTI_DELAY>>;
    using SAMPLE_LIST = std::vector<SAMPLE>;
    using SAMPLE_HASH = std::unordered_map<DYGR_RC_KEY, SAMPLE_LIST, DYGR_RC_KEY_HASH>;
    using LENGTH_SET = std::unordered_set<int>;
    using DRIVER_SET = std::unordered_set<DEV_ROUTING_SWITCH_ENUM>;
    using WIRE_CLASS_VECTOR = std::vector<int16_t>;

    DYGR_FITTER_DELAY_ELEMENT_RC() = default;
    explicit DYGR_FITTER_DELAY_ELEMENT_RC(DEV_ELEMENT_ENUM type) : DYGR_FITTER_DELAY_ELEMENT(type) {}
    DYGR_TIMING_PATTERN_ENUM get_timing_pattern_type() const override { return DYGR_TIMING_PATTERN_RC; }
    DYGR_FITTER_DELAY_ELEMENT_RC* cast_to_rc_pattern() override { return this; }
    const DYGR_FITTER_DELAY_ELEMENT_RC* cast_to_rc_pattern() const override { return this; }

    // tolerate_repeat decides what happens when the same length, driver, rc and setting come
    // again: true ignores the new delay, false makes it an error.
    void add_simple_delays(int length, DEV_ROUTING_SWITCH_ENUM driver, float rc, const DYGR_DELAY& delay,
                           int16_t wire_class_id, CDB_PWR_TILE_SETTING_ENUM setting, bool tolerate_repeat);
    // Says whether rc is inside the sampled range; has_exact_simple_delays says whether a sample
    // sits at that very rc.
    bool has_simple_delays(int length, DEV_ROUTING_SWITCH_ENUM driver, float rc) const;
    bool has_exact_simple_delays(int length, DEV_ROUTING_SWITCH_ENUM driver, float rc) const;
    DYGR_DELAY get_simple_delays(int length, DEV_ROUTING_SWITCH_ENUM driver, float rc,
                                 CDB_PWR_TILE_SETTING_ENUM setting) const;
    bool is_length_driver_pair_used_for_simple_delays(int length, DEV_ROUTING_SWITCH_ENUM driver) const;
    const SAMPLE_LIST& get_rc_to_delays_function(int length, DEV_ROUTING_SWITCH_ENUM driver) const;
    // Lengths and drivers are recorded separately, so two true answers do not prove that the pair
    // exists. After adding (2, A) and (5, B), length 2 and driver B are both used, yet (2, B) has
    // no list; is_length_driver_pair_used_for_simple_delays answers for the pair.
    bool is_length_used(int length) const { return m_set_of_valid_lengths.count(length) != 0; }
    bool is_driver_used(DEV_ROUTING_SWITCH_ENUM driver) const { return m_set_of_valid_drivers.count(driver) != 0; }
    const LENGTH_SET& get_set_of_valid_lengths() const { return m_set_of_valid_lengths; }
    const DRIVER_SET& get_set_of_valid_drivers() const { return m_set_of_valid_drivers; }
    // Points at a member, so it is not null even when the vector is empty, and it is valid as long
    // as the element lives.
    const WIRE_CLASS_VECTOR* get_vec_of_wire_class_id() const { return &m_vec_of_wire_class_id; }
    // Replaces the whole vector on each call, unlike the set-once setters.
    void set_vec_of_wire_class_id(const WIRE_CLASS_VECTOR& v) { m_vec_of_wire_class_id = v; }
    const SAMPLE_HASH& get_samples() const { return m_hash_of_vec_of_simple_delays; }

private:
    void add_length_to_length_set(int length) { m_set_of_valid_lengths.insert(length); }
    void add_driver_to_driver_set(DEV_ROUTING_SWITCH_ENUM driver) { m_set_of_valid_drivers.insert(driver); }

    // Lists are created on the first add for their key and get a sample in the same call.
    SAMPLE_HASH m_hash_of_vec_of_simple_delays;
    // This set and the driver set repeat what the keys of the sample map hold, so that a length or
    // driver can be tested without walking the map. They must be extended whenever a key is added.
    LENGTH_SET m_set_of_valid_lengths;
    DRIVER_SET m_set_of_valid_drivers;
    // Set as a whole from outside; add_simple_delays stores its wire class id in the sample and
    // does not add it here.
    WIRE_CLASS_VECTOR m_vec_of_wire_class_id;
};
