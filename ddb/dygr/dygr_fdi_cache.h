// The delay builder's cache of sampling results: the cached objects (the
// preparation tables, the connection lookup, the nine kinds of measured
// routing paths and four sets of sampling data), their records, and the
// container that owns them per kind and is persisted in its own segment.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dev_die_info.h"
#include "dstr_enum_translators.h"
#include "dstr_translator.h"
#include "pdb_stl_sys.h"
#include "pdb_sys.h"
#include "pdb_vtl_sys.h"
#include "portstrings.h"
#include "vtl_bool_vector_sys.h"
#include "vx_export.h"

// Holds delay sampling results as polymorphic objects and keeps them, sorted by kind, in one
// container that can be written to and read from a die's archive. An object reports its own kind,
// which decides the list it joins, and a reader gets back to the concrete class through virtual
// downcasts that answer null on a mismatch. Readers walk a kind through a read position held in
// the container, so two walks over the same kind share one position and need a reset between them.
// A stored cache is only usable for a die whose recorded signature matches, so reading goes
// through a check against the die.
class DYGR_DIE_INFO;

// The kinds run from 0 to 14 without a gap, so a kind can index a vector with one entry per kind.
// The numbers are also the positions of the lists in a persisted cache, so renumbering a kind
// changes what an existing archive means.
enum DYGR_FDI_CACHE_TYPE_ENUM : int {
    DYGR_FDI_CACHE_TYPE_PREPARATION_DATA = 0,
    DYGR_FDI_CACHE_TYPE_CONNECTIVITY_GRAPH = 1,
    DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_CONSTANT = 2,
    DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_RC = 3,
    DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_ALL = 4,
    DYGR_FDI_CACHE_TYPE_PATH_CHARACTERISTIC_SWITCH = 5,
    DYGR_FDI_CACHE_TYPE_PATH_PERIPHERY_SWITCH = 6,
    DYGR_FDI_CACHE_TYPE_PATH_WIRECLASS_SWITCH = 7,
    DYGR_FDI_CACHE_TYPE_PATH_LEIMDRIVEN_SWITCH = 8,
    DYGR_FDI_CACHE_TYPE_PATH_LABINPUT_SWITCH = 9,
    DYGR_FDI_CACHE_TYPE_PATH_LABOUTPUT_SWITCH = 10,
    DYGR_FDI_CACHE_TYPE_RE_NODE_ALL_SAMPLING_DATA = 11,
    DYGR_FDI_CACHE_TYPE_RE_NODE_RC_SAMPLING_DATA = 12,
    DYGR_FDI_CACHE_TYPE_PERIPHERY_SAMPLING_DATA = 13,
    DYGR_FDI_CACHE_TYPE_WIRECLASS_SAMPLING_DATA = 14,
    // A count, not a kind. It is written out as a number, so a new kind must raise it by hand, or
    // tables sized by it come out one entry short.
    NUM_DYGR_FDI_CACHE_TYPES = 15
};

// ---- records -------------------------------------------------------------------

struct VX_EXPORT connection_lookup {
    // The macro stands before an explicit public label, so the fields stay accessible whichever
    // access level its expansion leaves in force.
    PDB_PERSISTENT_CLASS(connection_lookup, PDB_DDB_SEG_BASE)
public:
    uint32_t fanin = 0;
    uint32_t fanout = 0;
    // Starts false, so an entry created by growing the table differs from one that really has
    // fanin 0 and fanout 0 and is marked valid.
    bool valid = false;
};

struct VX_EXPORT wcid_details {
    PDB_PERSISTENT_CLASS(wcid_details, PDB_DDB_SEG_BASE)
public:
    // A default record has gid 0 here, so the value alone does not tell whether the field was
    // filled in; re_type does, as it starts at DEV_ELEMENT_INVALID.
    uint32_t sampled_gid = 0;
    int32_t num_nodes = 0;
    DEV_ELEMENT_ENUM re_type = DEV_ELEMENT_INVALID;
};

struct VX_EXPORT periphery_re_type_info {
    PDB_PERSISTENT_CLASS(periphery_re_type_info, PDB_DDB_SEG_BASE)
public:
    DEV_ELEMENT_ENUM re_type = DEV_ELEMENT_INVALID;
    // Both preferred types start at DEV_ELEMENT_INVALID, so a missing preference can be told from
    // a real element type.
    DEV_ELEMENT_ENUM preferred_fanin_re_type = DEV_ELEMENT_INVALID;
    DEV_ELEMENT_ENUM preferred_fanout_re_type = DEV_ELEMENT_INVALID;
    uint32_t start_gid = 0;
    int32_t nelem = 0;
    // Independent of is_sink: the record can carry both flags, one of them or neither.
    bool is_src = false;
    bool is_sink = false;
};

// The base class below names these types in its downcasts before they are defined. Declarations
// are enough there, because the defaults only return null pointers.
class DYGR_FDI_PATH;
class DYGR_FDI_PREPARATION_DATA;
class DYGR_FDI_CONNECTIVITY_GRAPH;
class DYGR_FDI_RE_NODE_ALL_SAMPLING_DATA;
class DYGR_FDI_RE_NODE_RC_SAMPLING_DATA;
class DYGR_FDI_PERIPHERY_SAMPLING_DATA;
class DYGR_FDI_WIRECLASS_SAMPLING_DATA;
class DYGR_FDI_PATH_RE_NODE_CONSTANT;
class DYGR_FDI_PATH_RE_NODE_RC;
class DYGR_FDI_PATH_RE_NODE_ALL;
class DYGR_FDI_PATH_CHARACTERISTIC_SWITCH;
class DYGR_FDI_PATH_PERIPHERY_SWITCH;
class DYGR_FDI_PATH_WIRECLASS_SWITCH;
class DYGR_FDI_PATH_LEIMDRIVEN_SWITCH;
class DYGR_FDI_PATH_LABINPUT_SWITCH;
class DYGR_FDI_PATH_LABOUTPUT_SWITCH;

// A const and a non-const downcast that answer null here.
#define DYGR_FDI_NULL_CAST(NAME, T) \
    virtual const T* NAME() const { return nullptr; } \
    virtual T* NAME() { return nullptr; }
// The pair that answers the object itself.
#define DYGR_FDI_SELF_CAST(NAME, T) \
    const T* NAME() const override { return this; } \
    T* NAME() override { return this; }

// ---- the cached objects --------------------------------------------------------

class VX_EXPORT DYGR_FDI_CACHE_OBJECT : public PDB_VIRTUAL_OBJECT<DYGR_FDI_CACHE_OBJECT> {
    PDB_VIRTUAL_CLASS(DYGR_FDI_CACHE_OBJECT, PDB_DDB_SEG_BASE)
public:
    // Has to be spelled out, since declaring the copy constructor stops the language from
    // supplying a default one.
    DYGR_FDI_CACHE_OBJECT() = default;
    DYGR_FDI_CACHE_OBJECT(const DYGR_FDI_CACHE_OBJECT&) = default;
    DYGR_FDI_CACHE_OBJECT& operator=(const DYGR_FDI_CACHE_OBJECT&) = default;
    // Virtual, so that deleting through a base pointer, which is all the container's lists hold,
    // also releases the vectors and maps of the concrete class.
    ~DYGR_FDI_CACHE_OBJECT() override = default;

    // Pure, so each concrete class must name its kind. The answer is fixed by the class and not
    // stored, so it cannot disagree with the object's real type.
    virtual DYGR_FDI_CACHE_TYPE_ENUM get_cache_type() const = 0;
    // Each default answers null, and a class overrides only the cast to itself, so a caller can
    // try a cast and test the result. A new kind directly under this class needs its own line
    // here. Const and non-const forms come as a pair because overriding just one would hide the
    // other.
    DYGR_FDI_NULL_CAST(cast_to_path, DYGR_FDI_PATH)
    DYGR_FDI_NULL_CAST(cast_to_preparation_data, DYGR_FDI_PREPARATION_DATA)
    DYGR_FDI_NULL_CAST(cast_to_connectivity_graph, DYGR_FDI_CONNECTIVITY_GRAPH)
    DYGR_FDI_NULL_CAST(cast_to_re_node_all_sampling_data, DYGR_FDI_RE_NODE_ALL_SAMPLING_DATA)
    DYGR_FDI_NULL_CAST(cast_to_re_node_rc_sampling_data, DYGR_FDI_RE_NODE_RC_SAMPLING_DATA)
    DYGR_FDI_NULL_CAST(cast_to_periphery_sampling_data, DYGR_FDI_PERIPHERY_SAMPLING_DATA)
    DYGR_FDI_NULL_CAST(cast_to_wireclass_sampling_data, DYGR_FDI_WIRECLASS_SAMPLING_DATA)
};

// One measured routing path: its gids from start to end and the position of
// the element it measures (-1: none).
class VX_EXPORT DYGR_FDI_PATH : public DYGR_FDI_CACHE_OBJECT {
    // The class does not override get_cache_type, so it stays abstract and only the concrete path
    // kinds can be created.
    PDB_VIRTUAL_CLASS(DYGR_FDI_PATH, PDB_DDB_SEG_BASE)
public:
    // A new path is empty with index -1, so get_path_gid answers DEV_ILLEGAL_GLOBAL_ID until both
    // the path and a fitting index are set.
    DYGR_FDI_PATH() = default;

    // Reaching a concrete path kind from a base pointer takes two steps. For a periphery switch
    // path, cast_to_path answers the object, then cast_to_periphery_switch answers it again while
    // cast_to_labinput_switch answers null. For sampling data the first step is already null, so
    // it must be tested before the second.
    DYGR_FDI_SELF_CAST(cast_to_path, DYGR_FDI_PATH)
    DYGR_FDI_NULL_CAST(cast_to_re_node_constant, DYGR_FDI_PATH_RE_NODE_CONSTANT)
    DYGR_FDI_NULL_CAST(cast_to_re_node_rc, DYGR_FDI_PATH_RE_NODE_RC)
    DYGR_FDI_NULL_CAST(cast_to_re_node_all, DYGR_FDI_PATH_RE_NODE_ALL)
    DYGR_FDI_NULL_CAST(cast_to_characteristic_switch, DYGR_FDI_PATH_CHARACTERISTIC_SWITCH)
    DYGR_FDI_NULL_CAST(cast_to_periphery_switch, DYGR_FDI_PATH_PERIPHERY_SWITCH)
    DYGR_FDI_NULL_CAST(cast_to_wireclass_switch, DYGR_FDI_PATH_WIRECLASS_SWITCH)
    DYGR_FDI_NULL_CAST(cast_to_leimdriven_switch, DYGR_FDI_PATH_LEIMDRIVEN_SWITCH)
    DYGR_FDI_NULL_CAST(cast_to_labinput_switch, DYGR_FDI_PATH_LABINPUT_SWITCH)
    DYGR_FDI_NULL_CAST(cast_to_laboutput_switch, DYGR_FDI_PATH_LABOUTPUT_SWITCH)

    const std::vector<uint32_t>& get_path() const { return m_path; }
    // Copies the whole vector and leaves m_idx alone. An index set for a longer earlier path can
    // then lie outside the new one, so set the index along with the path.
    void set_path(const std::vector<uint32_t>& path) { m_path = path; }
    int get_idx() const { return m_idx; }
    // The position is kept in 16 bits, so it must lie between -1 and 32767; get_idx widens it back
    // to int.
    void set_idx(int idx) { m_idx = static_cast<int16_t>(idx); }
    // The gid at m_idx; DEV_ILLEGAL_GLOBAL_ID without one (or outside the path).
    uint32_t get_path_gid() const;

private:
    std::vector<uint32_t> m_path;
    int16_t m_idx = -1;
};

// The path kinds with no members of their own.
#define DYGR_FDI_PLAIN_PATH(T, KIND, CAST)                                            \
    class VX_EXPORT T : public DYGR_FDI_PATH {                                        \
        PDB_VIRTUAL_CLASS(T, PDB_DDB_SEG_BASE)                                        \
    public:                                                                           \
        DYGR_FDI_CACHE_TYPE_ENUM get_cache_type() const override { return KIND; }     \
        DYGR_FDI_SELF_CAST(CAST, T)                                                   \
    };
// These classes differ only in the kind they report and the cast they answer. The macro expands
// DYGR_FDI_SELF_CAST inside itself, so its uses must come before that macro is undefined further
// down. It also supplies the closing semicolon, which is why the uses have none.
DYGR_FDI_PLAIN_PATH(DYGR_FDI_PATH_RE_NODE_CONSTANT, DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_CONSTANT, cast_to_re_node_constant)
DYGR_FDI_PLAIN_PATH(DYGR_FDI_PATH_RE_NODE_RC, DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_RC, cast_to_re_node_rc)
DYGR_FDI_PLAIN_PATH(DYGR_FDI_PATH_RE_NODE_ALL, DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_ALL, cast_to_re_node_all)
DYGR_FDI_PLAIN_PATH(DYGR_FDI_PATH_PERIPHERY_SWITCH, DYGR_FDI_CACHE_TYPE_PATH_PERIPHERY_SWITCH, cast_to_periphery_switch)
DYGR_FDI_PLAIN_PATH(DYGR_FDI_PATH_LEIMDRIVEN_SWITCH, DYGR_FDI_CACHE_TYPE_PATH_LEIMDRIVEN_SWITCH,
                    cast_to_leimdriven_switch)
#undef DYGR_FDI_PLAIN_PATH

class VX_EXPORT DYGR_FDI_PATH_CHARACTERISTIC_SWITCH : public DYGR_FDI_PATH {
    PDB_VIRTUAL_CLASS(DYGR_FDI_PATH_CHARACTERISTIC_SWITCH, PDB_DDB_SEG_BASE)
public:
    DYGR_FDI_CACHE_TYPE_ENUM get_cache_type() const override { return DYGR_FDI_CACHE_TYPE_PATH_CHARACTERISTIC_SWITCH; }
    DYGR_FDI_SELF_CAST(cast_to_characteristic_switch, DYGR_FDI_PATH_CHARACTERISTIC_SWITCH)
    bool get_success() const { return m_success; }
    void set_success(bool success) { m_success = success; }

private:
    // Starts false, so a path counts as unsuccessful until someone sets it.
    bool m_success = false;
};

class VX_EXPORT DYGR_FDI_PATH_WIRECLASS_SWITCH : public DYGR_FDI_PATH {
    PDB_VIRTUAL_CLASS(DYGR_FDI_PATH_WIRECLASS_SWITCH, PDB_DDB_SEG_BASE)
public:
    using PARTIAL_WIRE = std::pair<DEV_ELEMENT_ENUM, int16_t>;
    DYGR_FDI_CACHE_TYPE_ENUM get_cache_type() const override { return DYGR_FDI_CACHE_TYPE_PATH_WIRECLASS_SWITCH; }
    DYGR_FDI_SELF_CAST(cast_to_wireclass_switch, DYGR_FDI_PATH_WIRECLASS_SWITCH)
    short get_from_wcid() const { return m_from_wcid; }
    // The wire class ids are 16 bits wide here and in the sampling data's map keys, so an id
    // passes from a path to a map lookup without narrowing.
    void set_from_wcid(short id) { m_from_wcid = id; }
    short get_to_wcid() const { return m_to_wcid; }
    void set_to_wcid(short id) { m_to_wcid = id; }
    const PARTIAL_WIRE& get_partial_wire() const { return m_partial_wire; }
    void set_partial_wire(const PARTIAL_WIRE& wire) { m_partial_wire = wire; }
    bool get_sample_partial_wire() const { return m_sample_partial_wire; }
    // The three sampling flags are independent: setting one does not clear the others, so a path
    // can carry several at once.
    void set_sample_partial_wire(bool on) { m_sample_partial_wire = on; }
    bool get_sample_wc_based_switch() const { return m_sample_wc_based_switch; }
    void set_sample_wc_based_switch(bool on) { m_sample_wc_based_switch = on; }
    bool get_sample_re_based_switch() const { return m_sample_re_based_switch; }
    void set_sample_re_based_switch(bool on) { m_sample_re_based_switch = on; }

private:
    // Both ids start at -1, which marks them as not set.
    int16_t m_from_wcid = -1;
    int16_t m_to_wcid = -1;
    // Starts as a pair of zeros and not at -1 like the ids above, so the pair itself does not show
    // whether it was set.
    PARTIAL_WIRE m_partial_wire{static_cast<DEV_ELEMENT_ENUM>(0), 0};
    bool m_sample_partial_wire = false;
    bool m_sample_wc_based_switch = false;
    bool m_sample_re_based_switch = false;
};

class VX_EXPORT DYGR_FDI_PATH_LABINPUT_SWITCH : public DYGR_FDI_PATH {
    PDB_VIRTUAL_CLASS(DYGR_FDI_PATH_LABINPUT_SWITCH, PDB_DDB_SEG_BASE)
public:
    DYGR_FDI_CACHE_TYPE_ENUM get_cache_type() const override { return DYGR_FDI_CACHE_TYPE_PATH_LABINPUT_SWITCH; }
    DYGR_FDI_SELF_CAST(cast_to_labinput_switch, DYGR_FDI_PATH_LABINPUT_SWITCH)
    DEV_ELEMENT_ENUM get_blk_type() const { return m_blk_type; }
    void set_blk_type(DEV_ELEMENT_ENUM type) { m_blk_type = type; }
    DB_INPUT_PORT_TYPE get_input_port_type() const { return m_input_port_type; }
    void set_input_port_type(DB_INPUT_PORT_TYPE type) { m_input_port_type = type; }

private:
    // Unset is -1 cast to the enum here, while the records at the top start at
    // DEV_ELEMENT_INVALID. A test for an unset block type has to use the marker of the class at
    // hand.
    DEV_ELEMENT_ENUM m_blk_type = static_cast<DEV_ELEMENT_ENUM>(-1);
    DB_INPUT_PORT_TYPE m_input_port_type = static_cast<DB_INPUT_PORT_TYPE>(-1);
};

class VX_EXPORT DYGR_FDI_PATH_LABOUTPUT_SWITCH : public DYGR_FDI_PATH {
    PDB_VIRTUAL_CLASS(DYGR_FDI_PATH_LABOUTPUT_SWITCH, PDB_DDB_SEG_BASE)
public:
    DYGR_FDI_CACHE_TYPE_ENUM get_cache_type() const override { return DYGR_FDI_CACHE_TYPE_PATH_LABOUTPUT_SWITCH; }
    // A path of this kind also carries an input port type, yet it is no labinput switch:
    // cast_to_labinput_switch still answers null for it.
    DYGR_FDI_SELF_CAST(cast_to_laboutput_switch, DYGR_FDI_PATH_LABOUTPUT_SWITCH)
    DEV_ELEMENT_ENUM get_blk_type() const { return m_blk_type; }
    void set_blk_type(DEV_ELEMENT_ENUM type) { m_blk_type = type; }
    DB_OUTPUT_PORT_TYPE get_output_port_type() const { return m_output_port_type; }
    void set_output_port_type(DB_OUTPUT_PORT_TYPE type) { m_output_port_type = type; }
    DB_INPUT_PORT_TYPE get_input_port_type() const { return m_input_port_type; }
    void set_input_port_type(DB_INPUT_PORT_TYPE type) { m_input_port_type = type; }

private:
    DEV_ELEMENT_ENUM m_blk_type = static_cast<DEV_ELEMENT_ENUM>(-1);
    DB_OUTPUT_PORT_TYPE m_output_port_type = static_cast<DB_OUTPUT_PORT_TYPE>(-1);
    DB_INPUT_PORT_TYPE m_input_port_type = static_cast<DB_INPUT_PORT_TYPE>(-1);
};

class VX_EXPORT DYGR_FDI_PREPARATION_DATA : public DYGR_FDI_CACHE_OBJECT {
    // This object and the connectivity graph are the ones free_temporary_data releases. The
    // getters return references into the object, so none may be kept past that call.
    PDB_VIRTUAL_CLASS(DYGR_FDI_PREPARATION_DATA, PDB_DDB_SEG_BASE)
public:
    DYGR_FDI_CACHE_TYPE_ENUM get_cache_type() const override { return DYGR_FDI_CACHE_TYPE_PREPARATION_DATA; }
    DYGR_FDI_SELF_CAST(cast_to_preparation_data, DYGR_FDI_PREPARATION_DATA)
    const std::vector<int32_t>& get_wire_type() const { return m_wire_type; }
    void set_wire_type(const std::vector<int32_t>& v) { m_wire_type = v; }
    const std::vector<periphery_re_type_info>& get_periphery_re_type_info() const { return m_periphery_re_type_info; }
    void set_periphery_re_type_info(const std::vector<periphery_re_type_info>& v) { m_periphery_re_type_info = v; }
    const std::vector<VTL_BOOL_VECTOR>& get_chip_conn_matrix() const { return m_chip_conn_matrix; }
    // The outer index picks a row and the bit vector holds its columns. The setter copies all rows
    // and does not check that they have equal lengths.
    void set_chip_conn_matrix(const std::vector<VTL_BOOL_VECTOR>& v) { m_chip_conn_matrix = v; }
    // The periphery sampling data has a member of the same shape, but it is a separate copy, so
    // that one survives when the preparation data is freed.
    const std::vector<VTL_BOOL_VECTOR>& get_periphery_conn_matrix() const { return m_periphery_conn_matrix; }
    void set_periphery_conn_matrix(const std::vector<VTL_BOOL_VECTOR>& v) { m_periphery_conn_matrix = v; }
    // Being a set, it drops duplicate gids and is walked in ascending gid order, whatever order
    // they were found in.
    const std::set<uint32_t>& get_periphery_starting_points_set() const { return m_periphery_starting_points_set; }
    void set_periphery_starting_points_set(const std::set<uint32_t>& s) { m_periphery_starting_points_set = s; }
    bool get_use_route_block_interface_info() const { return m_use_route_block_interface_info; }
    void set_use_route_block_interface_info(bool on) { m_use_route_block_interface_info = on; }

private:
    std::vector<int32_t> m_wire_type;
    std::vector<periphery_re_type_info> m_periphery_re_type_info;
    std::vector<VTL_BOOL_VECTOR> m_chip_conn_matrix;
    std::vector<VTL_BOOL_VECTOR> m_periphery_conn_matrix;
    std::set<uint32_t> m_periphery_starting_points_set;
    bool m_use_route_block_interface_info = false;
};

class VX_EXPORT DYGR_FDI_CONNECTIVITY_GRAPH : public DYGR_FDI_CACHE_OBJECT {
    PDB_VIRTUAL_CLASS(DYGR_FDI_CONNECTIVITY_GRAPH, PDB_DDB_SEG_BASE)
public:
    using LOOKUP = std::vector<std::vector<connection_lookup>>;
    DYGR_FDI_CACHE_TYPE_ENUM get_cache_type() const override { return DYGR_FDI_CACHE_TYPE_CONNECTIVITY_GRAPH; }
    DYGR_FDI_SELF_CAST(cast_to_connectivity_graph, DYGR_FDI_CONNECTIVITY_GRAPH)
    const LOOKUP& get_connection_lookup() const { return m_connection_lookup; }
    // Replaces the lookup only. The dead node counts are set by their own call, so both must come
    // from the same run to belong together.
    void set_connection_lookup(const LOOKUP& v) { m_connection_lookup = v; }
    const std::vector<int32_t>& get_num_dead_nodes() const { return m_num_dead_nodes; }
    void set_num_dead_nodes(const std::vector<int32_t>& v) { m_num_dead_nodes = v; }

private:
    LOOKUP m_connection_lookup;
    std::vector<int32_t> m_num_dead_nodes;
};

class VX_EXPORT DYGR_FDI_RE_NODE_ALL_SAMPLING_DATA : public DYGR_FDI_CACHE_OBJECT {
    PDB_VIRTUAL_CLASS(DYGR_FDI_RE_NODE_ALL_SAMPLING_DATA, PDB_DDB_SEG_BASE)
public:
    DYGR_FDI_CACHE_TYPE_ENUM get_cache_type() const override { return DYGR_FDI_CACHE_TYPE_RE_NODE_ALL_SAMPLING_DATA; }
    DYGR_FDI_SELF_CAST(cast_to_re_node_all_sampling_data, DYGR_FDI_RE_NODE_ALL_SAMPLING_DATA)
    const std::multimap<int32_t, uint32_t>& get_group_id_to_gid_mmap() const { return m_group_id_to_gid_mmap; }
    // One group id can map to many gids, so read a group with equal_range; find gives just one of
    // its entries.
    void set_group_id_to_gid_mmap(const std::multimap<int32_t, uint32_t>& m) { m_group_id_to_gid_mmap = m; }
    // The count is stored apart from the multimap, whose size counts gids and not groups: with
    // group 0 holding gids 10 and 11 and group 1 holding gid 12, the size is 3 but the number of
    // groups is 2. It is stored signed and returned unsigned, so it must not be negative.
    unsigned get_num_group_ids() const { return static_cast<unsigned>(m_num_group_ids); }
    void set_num_group_ids(int n) { m_num_group_ids = n; }

private:
    std::multimap<int32_t, uint32_t> m_group_id_to_gid_mmap;
    int32_t m_num_group_ids = 0;
};

class VX_EXPORT DYGR_FDI_RE_NODE_RC_SAMPLING_DATA : public DYGR_FDI_CACHE_OBJECT {
    PDB_VIRTUAL_CLASS(DYGR_FDI_RE_NODE_RC_SAMPLING_DATA, PDB_DDB_SEG_BASE)
public:
    DYGR_FDI_CACHE_TYPE_ENUM get_cache_type() const override { return DYGR_FDI_CACHE_TYPE_RE_NODE_RC_SAMPLING_DATA; }
    DYGR_FDI_SELF_CAST(cast_to_re_node_rc_sampling_data, DYGR_FDI_RE_NODE_RC_SAMPLING_DATA)
    const std::vector<int16_t>& get_vec_of_wire_class_id() const { return m_vec_of_wire_class_id; }
    // The vector keeps the order and any repeats it is given, while the details map below holds
    // one record per wire class id. Nothing here keeps the two in step.
    void set_vec_of_wire_class_id(const std::vector<int16_t>& v) { m_vec_of_wire_class_id = v; }
    const std::map<int16_t, wcid_details>& get_wcid_details_map() const { return m_wcid_details_map; }
    void set_wcid_details_map(const std::map<int16_t, wcid_details>& m) { m_wcid_details_map = m; }

private:
    std::vector<int16_t> m_vec_of_wire_class_id;
    std::map<int16_t, wcid_details> m_wcid_details_map;
};

class VX_EXPORT DYGR_FDI_PERIPHERY_SAMPLING_DATA : public DYGR_FDI_CACHE_OBJECT {
    PDB_VIRTUAL_CLASS(DYGR_FDI_PERIPHERY_SAMPLING_DATA, PDB_DDB_SEG_BASE)
public:
    DYGR_FDI_CACHE_TYPE_ENUM get_cache_type() const override { return DYGR_FDI_CACHE_TYPE_PERIPHERY_SAMPLING_DATA; }
    DYGR_FDI_SELF_CAST(cast_to_periphery_sampling_data, DYGR_FDI_PERIPHERY_SAMPLING_DATA)
    const std::vector<VTL_BOOL_VECTOR>& get_periphery_conn_matrix() const { return m_periphery_conn_matrix; }
    void set_periphery_conn_matrix(const std::vector<VTL_BOOL_VECTOR>& v) { m_periphery_conn_matrix = v; }

private:
    std::vector<VTL_BOOL_VECTOR> m_periphery_conn_matrix;
};

class VX_EXPORT DYGR_FDI_WIRECLASS_SAMPLING_DATA : public DYGR_FDI_CACHE_OBJECT {
    PDB_VIRTUAL_CLASS(DYGR_FDI_WIRECLASS_SAMPLING_DATA, PDB_DDB_SEG_BASE)
public:
    using WCID_PAIR = std::pair<int16_t, int16_t>;
    using WCID_SWITCH = std::pair<int16_t, DEV_ROUTING_SWITCH_ENUM>;
    DYGR_FDI_CACHE_TYPE_ENUM get_cache_type() const override { return DYGR_FDI_CACHE_TYPE_WIRECLASS_SAMPLING_DATA; }
    DYGR_FDI_SELF_CAST(cast_to_wireclass_sampling_data, DYGR_FDI_WIRECLASS_SAMPLING_DATA)
    const std::map<WCID_PAIR, int16_t>& get_refined_src_wire_class_id_map() const { return m_refined_src_wire_class_id_map; }
    // The key is an ordered pair, so (3, 5) and (5, 3) are different entries with separate refined
    // ids.
    void set_refined_src_wire_class_id_map(const std::map<WCID_PAIR, int16_t>& m) { m_refined_src_wire_class_id_map = m; }
    // Keyed by a wire class id and a routing switch, unlike the source map, whose key is two wire
    // class ids.
    const std::map<WCID_SWITCH, int16_t>& get_refined_dest_wire_class_id_map() const {
        return m_refined_dest_wire_class_id_map;
    }
    void set_refined_dest_wire_class_id_map(const std::map<WCID_SWITCH, int16_t>& m) {
        m_refined_dest_wire_class_id_map = m;
    }
    const std::map<int16_t, DEV_ELEMENT_ENUM>& get_wcid_to_re_map() const { return m_wcid_to_re_map; }
    void set_wcid_to_re_map(const std::map<int16_t, DEV_ELEMENT_ENUM>& m) { m_wcid_to_re_map = m; }
    // Shares its key type with the connection map below but is set separately, so a pair may be in
    // one and not in the other. The map is returned const, so look up with find or at; operator[]
    // does not compile on it.
    const std::map<WCID_PAIR, int32_t>& get_wcid_switch_count() const { return m_wcid_switch_count; }
    void set_wcid_switch_count(const std::map<WCID_PAIR, int32_t>& m) { m_wcid_switch_count = m; }
    const std::map<WCID_PAIR, std::vector<uint32_t>>& get_wcid_switch_conn() const { return m_wcid_switch_conn; }
    void set_wcid_switch_conn(const std::map<WCID_PAIR, std::vector<uint32_t>>& m) { m_wcid_switch_conn = m; }

private:
    std::map<WCID_PAIR, int16_t> m_refined_src_wire_class_id_map;
    std::map<WCID_SWITCH, int16_t> m_refined_dest_wire_class_id_map;
    std::map<int16_t, DEV_ELEMENT_ENUM> m_wcid_to_re_map;
    std::map<WCID_PAIR, int32_t> m_wcid_switch_count;
    std::map<WCID_PAIR, std::vector<uint32_t>> m_wcid_switch_conn;
};

#undef DYGR_FDI_NULL_CAST
#undef DYGR_FDI_SELF_CAST

// ---- the container -------------------------------------------------------------

// Owns the cached objects, one list per kind in the order added, with one
// bit per kind that is complete. Not copyable.
class VX_EXPORT DYGR_FDI_CACHE : public PDB_OBJECT<DYGR_FDI_CACHE> {
    PDB_PERSISTENT_CLASS(DYGR_FDI_CACHE, PDB_DDB_SEG_BASE)
public:
    using OBJECT_LIST = std::vector<DYGR_FDI_CACHE_OBJECT*>;

    DYGR_FDI_CACHE();
    ~DYGR_FDI_CACHE();
    // The lists hold plain owning pointers, so a member-wise copy would have two caches delete the
    // same objects.
    DYGR_FDI_CACHE(const DYGR_FDI_CACHE&) = delete;
    DYGR_FDI_CACHE& operator=(const DYGR_FDI_CACHE&) = delete;

    // Also gates other calls: while it is false, write_data_to_pdb touches no file and
    // destroy_data has nothing to delete.
    bool is_data_loaded() const { return m_data_loaded; }
    void set_data_loaded(bool loaded) { m_data_loaded = loaded; }
    // Only the class itself can set this, through a private setter, so a builder cannot pass its
    // own samples off as read from an archive.
    bool is_data_loaded_from_pdb() const { return m_data_loaded_from_pdb; }

    // The cache of a die read from the die's delay-model archive (segment
    // "_fdi_cache"), its read positions on their first objects; null when the
    // archive holds none. A damaged archive raises PDB_DATABASE_EXCEPTION; a
    // cache that does not fit the die (made for another die, or holding what
    // this die has not) is refused: a warning names the archive and what
    // differs, and the result is null, so that the builder samples afresh.
    static DYGR_FDI_CACHE* load_data(DYGR_DIE_INFO* die_info);
    // The same for the archive at a path: read, checked against the die,
    // read positions on their first objects.
    static DYGR_FDI_CACHE* read_checked(const std::string& file_name, const DYGR_DIE_INFO* die_info);

    // What a cache records of the die it was made for: the number of routing
    // elements, their count per element type, and digests of the element
    // table (type, place, length, direction of every element) and of its
    // connectivity (every element's edges and where they lead).
    struct DIE_SIGNATURE {
        uint32_t num_elements = 0;
        // Finer than the total: two dies of 100 elements split 60/40 and 50/50 agree in
        // num_elements but differ here. A change that keeps every count, such as another length
        // for one element, is left to the digests.
        std::map<int32_t, uint32_t> type_counts;
        uint64_t element_digest = 0;
        uint64_t connectivity_digest = 0;
    };
    // Computes the signature from the die as it is now, whereas get_die_signature returns what the
    // cache recorded. Comparing the two tells whether a stored cache belongs to the die.
    static DIE_SIGNATURE signature_of(const DYGR_DIE_INFO* die_info);
    DIE_SIGNATURE get_die_signature() const;
    // Writes the cache into the archive of its die, keeping the archive's
    // other segments; true without touching a file while nothing is loaded.
    bool write_data_to_pdb() const;
    void set_die_info(DYGR_DIE_INFO* die_info);
    const DYGR_DIE_INFO* get_die_info() const { return m_die_info; }
    // The full path of the archive of a die's device.
    static std::string get_pdb_file_name(const DYGR_DIE_INFO* die_info);

    // The object at the kind's read position, which then moves one on; past
    // the kind's last object, or for a kind outside the kinds, an internal error.
    const DYGR_FDI_CACHE_OBJECT* get_next_object(DYGR_FDI_CACHE_TYPE_ENUM type);
    // Call this before walking a kind a second time. With three objects in a kind, the fourth
    // get_next_object raises an internal error and does not wrap round, so bound the walk by the
    // size of get_objects.
    void reset_object_iterators();
    // Frees the preparation data and the connectivity graph (their bits stay).
    void free_temporary_data();
    // Deletes every object of a loaded cache, leaving null in its place.
    void destroy_data();
    void dump_stats() const;
    // Why this cache (read from an archive) does not fit the die ("" when it fits).
    std::string check_against_die(const DYGR_DIE_INFO* die_info) const;

    // Says that the kind was completed, not that its objects are still there: after
    // free_temporary_data the bits of the two freed kinds remain set.
    bool get_cache_type_loaded(DYGR_FDI_CACHE_TYPE_ENUM type) const;
    // Marks the kind complete and the cache loaded.
    void set_cache_type_loaded(DYGR_FDI_CACHE_TYPE_ENUM type);
    // Reading through the list does not move the kind's read position. After destroy_data the
    // entries are null, so test them before use. The list is const but its pointers are not, so
    // the objects can still be changed through it.
    const OBJECT_LIST& get_objects(DYGR_FDI_CACHE_TYPE_ENUM type) const;
    // Takes ownership and appends the object to its kind's list.
    void add_object(DYGR_FDI_CACHE_OBJECT* object);
    const std::string& get_object_type_string(DYGR_FDI_CACHE_TYPE_ENUM type) const;

private:
    // Takes a plain int so that a value outside 0 to 14 can be caught before it is used as an
    // index into the per-kind vectors.
    static void check_type(int type);
    void free_objects();
    // Receives no die, so it cannot tell whether the cache fits one; code that needs that check
    // goes through read_checked.
    static DYGR_FDI_CACHE* load_data_from_pdb(const std::string& file_name);
    void set_data_loaded_from_pdb(bool loaded) { m_data_loaded_from_pdb = loaded; }
    // Fills the m_die_ fields, which get_die_signature hands back and a later check against a die
    // relies on.
    void record_die_signature(const DYGR_DIE_INFO* die_info);

    bool m_data_loaded = false;
    bool m_data_loaded_from_pdb = false;
    // An address means nothing in a later run, so a cache read from an archive is matched by the
    // recorded signature fields and not by this pointer.
    DYGR_DIE_INFO* m_die_info = nullptr;
    // One position per kind, kept as an index and not as a vector iterator, so it stays valid when
    // add_object makes a list reallocate.
    std::vector<std::size_t> m_object_iterators;
    std::vector<std::string> m_object_type_strings;
    VTL_BOOL_VECTOR m_cache_type_loaded;
    // The outer index is the kind and the inner order is the order of adding, which is also the
    // order in which get_next_object delivers.
    std::vector<OBJECT_LIST> m_objects;
    // The die the cache was made for (DIE_SIGNATURE), recorded when it is written.
    uint32_t m_die_num_elements = 0;
    // These fields mirror DIE_SIGNATURE one for one, so a field added there needs a partner here
    // or it is lost when the cache is stored.
    std::map<int32_t, uint32_t> m_die_type_counts;
    uint64_t m_die_element_digest = 0;
    uint64_t m_die_connectivity_digest = 0;
};
