// The delay builder: binds a delay-model body to its device and routing
// graph, loads or creates the FDI cache, runs the setup stages and one
// sampling pass per power setting, compresses the switch delays into the
// body, and writes its stage table. Every stage records its call
// (get_stage_calls).
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "astr_data_enums_auto.h"
#include "dstr_enum_translators.h"
#include "dstr_translator.h"
#include "dygr_fdi_cache.h"
#include "dygr_fitter_delay_info.h"
#include "vtl_bool_vector_sys.h"
#include "vx_export.h"

class DEV_BASIC_INFO;
class DEV_DEVICE;
class DYGR_DIE_INFO;
class DYGR_FDI_CACHE;
class DYGR_FITTER_DELAY_ELEMENT;
class DYGR_FITTER_DELAY_INFO_BODY;
class DYGR_PLACE_INFO;
class DYGR_ROUTE_INFO;
class DYGR_ROUTE_TIMING_INFO;
class DYGR_ROUTE_TIMING_NODE;
class DYGR_TIM_INTERFACE;
struct DYGR_ROUTE_ELEMENT_LIST_INFO;
class DYGR_ROUTE_ELEMENT;
class DYGR_ROUTE_BLOCK_INTERFACE;
struct s_tim_delay_tree_node;

// How the builder treats an element type.
enum DYGR_WIRE_TYPE_ENUM : int32_t {
    WIRE_TYPE_UNKNOWN = 0,    // ignored
    WIRE_TYPE_CORE = 1,       // core routing
    WIRE_TYPE_INTERFACE = 2,  // the boundary between core and periphery
    WIRE_TYPE_PERIPHERY = 3,
};
// "UNKNOWN", "CORE", "INTERFACE", "PERIPHERY"; "INVALID" for another value.
VX_EXPORT const char* dygr_wire_type_name(int32_t wire_type);

class VX_EXPORT DYGR_FITTER_DELAY_INFO_BUILDER {
public:
    // Nine 32-bit words; byte fields sit in the low bytes of their word, the
    // other bytes of such a word are zero.
    struct BUILDER_OPTIONS {
        bool m_sample_fanout_effect = true;
        bool m_dump_connection_lookup_table = false;
        uint8_t m_pad0[2] = {0, 0};
        int32_t m_num_fanout_samples = 3;
        bool m_compute_scaling_factors = true;
        bool m_has_risefall_support = false;
        bool m_use_wire_class_switch_sampling = true;
        bool m_use_refined_wire_class_ids = false;
        float m_wc_switch_share_threshold = 0.001f;
        float m_wc_ratio_threshold = 0.1f;
        float m_wc_count_threshold = 100.0f;
        int32_t m_wc_instance_threshold = 100;
        bool m_use_rc_resolution = false;
        uint8_t m_pad7[3] = {0, 0, 0};
        float m_rc_resolution = 1e-15f;
    };

    struct FDI_STAGE_INFO {
        std::string name;
        int64_t start_time = 0;
        int32_t num_paths_sampled = 0;
    };

    // One row of the element table: a routing-element type, how its paths are
    // preferably formed, how its delay is sampled, its order rank and lengths,
    // and the delays node sampling writes.
    struct ELEMENT_INFO {
        DEV_ELEMENT_ENUM m_re_type = DEV_ELEMENT_INVALID;
        DEV_ELEMENT_ENUM m_preferred_fanin_re_type = DEV_ELEMENT_INVALID;
        DEV_ELEMENT_ENUM m_preferred_fanout_re_type = DEV_ELEMENT_INVALID;
        int32_t m_nelem = 0;
        int32_t m_sampling_method = 0;  // 0 constant, 1 id, 2 rc
        int32_t m_order_rank = 0;       // 0 route source, 1 passed through, 2 route sink
        bool m_require_preferred_fanin = false;
        bool m_require_preferred_fanout = false;
        int32_t m_representative_length = 0;
        int32_t m_maximum_length = 0;
        DYGR_DELAY m_average_delay, m_maximum_delay, m_minimum_delay;
        DYGR_DELAY m_min_representative_delay, m_average_representative_delay;
    };

    using SWITCH_MAP = std::map<DYGR_ELEM_PAIR, DYGR_FITTER_DELAY_INFO::SWITCH_PROPERTY>;
    using GID_SWITCH_MAP = std::map<std::pair<unsigned, unsigned>, DYGR_MULTI_DELAY_ID_PAIR>;
    using WCID_SWITCH_MAP = std::map<std::pair<int16_t, int16_t>, DYGR_MULTI_DELAY_ID_PAIR>;
    // The whole-build switch maps of build().
    struct SWITCH_MAPS {
        SWITCH_MAP re_pair;
        GID_SWITCH_MAP gid;
        WCID_SWITCH_MAP wcid;
    };
    // The wire-class switch delay sums of one pass.
    using WC_SWITCH_DELAY_SUMS = std::map<std::pair<int16_t, int16_t>, std::pair<DYGR_DELAY, int>>;

    DYGR_FITTER_DELAY_INFO_BUILDER(DYGR_FITTER_DELAY_INFO_BODY* delays, const BUILDER_OPTIONS* options);
    ~DYGR_FITTER_DELAY_INFO_BUILDER() noexcept(false);
    DYGR_FITTER_DELAY_INFO_BUILDER(const DYGR_FITTER_DELAY_INFO_BUILDER&) = delete;
    DYGR_FITTER_DELAY_INFO_BUILDER& operator=(const DYGR_FITTER_DELAY_INFO_BUILDER&) = delete;

    void build();
    // The start of build: loads the FDI cache and runs the setup stages.
    void build_setup();
    // Node delay sampling of the current pass over every element-table row in
    // table order, the cache kinds it fills marked loaded, and after the first
    // pass's the statistics file and the body's wcid map.
    void sample_node_delays();
    void sample_constant_node_delays(DEV_ELEMENT_ENUM type);
    void sample_id_node_delays(DEV_ELEMENT_ENUM type);
    void sample_rc_node_delays(DEV_ELEMENT_ENUM type);
    void write_node_sampling_stats();
    // The LAB's entry and exit (dygr_builder_leim_delays.cpp): the extra delay of
    // each data input through its LEIM and the output-mode deltas, into the body.
    // One route from the LEIM to every type it drives implicitly (replayed from kind 8).
    void sample_res_implicitly_driven_by_leims();
    bool has_six_input_lab() const;
    unsigned find_sampling_lab() const;
    DYGR_DELAY compute_extra_leim_delay(unsigned lab, int input_code);
    void sample_leim_switch_adjustment_delays();
    void sample_lab_output_mode_delta_delays();

    // ---- read access for callers and tests ----
    const BUILDER_OPTIONS& get_options() const { return m_options; }
    const std::vector<FDI_STAGE_INFO>& get_stage_info() const { return m_stage_info; }
    const std::string& get_file_prefix() const { return m_file_prefix; }
    DEV_FAMILY_ENUM get_family() const { return m_family; }
    DEV_FAMILY_ENUM get_base_family() const { return m_base_family; }
    bool arch_use_z_coordinates() const { return m_arch_use_z_coordinates; }
    bool use_new_wire_fragging() const { return m_use_new_wire_fragging; }
    bool use_new_sampling_path_construction() const { return m_use_new_sampling_path_construction; }
    bool has_low_power_mode() const { return m_has_low_power_mode; }
    bool has_multiple_operating_conditions() const { return m_has_multiple_operating_conditions; }
    bool echo_files_enabled() const { return m_echo_files_enabled; }
    bool debug_sample_all_wires_with_length() const { return m_debug_sample_all_wires_with_length; }
    const DYGR_FDI_CACHE* get_fdi_cache() const { return m_fdi_cache; }
    const DYGR_TIM_INTERFACE* get_tim_interface() const { return m_tim_interface_ptr; }
    int get_num_cached_dev_elements() const { return m_num_cached_dev_elements; }
    std::size_t get_num_wcid_evaluation_gid_lists() const { return m_wcid_evaluation_gids.size(); }
    // Wire types and periphery information (after setup).
    const std::vector<int32_t>& get_wire_types() const { return m_wire_type; }
    bool use_route_block_interface_info() const { return m_use_route_block_interface_info; }
    const std::vector<periphery_re_type_info>& get_periphery_re_type_info() const { return m_periphery_re_type_info; }
    const std::vector<VTL_BOOL_VECTOR>& get_chip_conn_matrix() const { return m_chip_conn_matrix; }
    const std::vector<VTL_BOOL_VECTOR>& get_periphery_conn_matrix() const { return m_periphery_conn_matrix; }
    const std::set<uint32_t>& get_periphery_starting_points_set() const { return m_periphery_starting_points_set; }
    // The element table (after setup) and its lookups.
    const std::vector<ELEMENT_INFO>& get_element_info() const { return m_element_info; }
    const std::vector<int32_t>& get_dev_elem_to_elem_idx_map() const { return m_dev_elem_to_elem_idx_map; }
    const VTL_BOOL_VECTOR& get_transitive_re() const { return m_is_transitive_re; }
    const VTL_BOOL_VECTOR& get_low_power_re() const { return m_is_low_power_re; }
    const std::vector<std::vector<DYGR_DELAY>>& get_fanout_effect_delays() const { return m_fanout_effect_delays; }
    int get_max_wire_length(DEV_ELEMENT_ENUM type) const;
    std::pair<int, int> get_max_block_span() const;
    // Row a orders before row b: sources first, then pass-through types, then
    // sinks; within a rank the types with more routing elements first.
    bool order_element_rows(int a, int b) const;
    // Route sources and sinks, connection matrices, forbidden drivers and good switch sources (after setup).
    const VTL_BOOL_VECTOR& get_route_src() const { return m_is_route_src; }
    const VTL_BOOL_VECTOR& get_route_sink() const { return m_is_route_sink; }
    bool is_physical_connection(DEV_ELEMENT_ENUM from, DEV_ELEMENT_ENUM to) const;
    bool is_sampled_connection(DEV_ELEMENT_ENUM from, DEV_ELEMENT_ENUM to) const;
    // The switch type may not drive from an element of the source type.
    bool is_forbidden_driver(int switch_type, DEV_ELEMENT_ENUM source) const;
    const VTL_BOOL_VECTOR& get_src_re_good_for_switch_sampling() const { return m_src_re_good_for_switch_sampling; }
    // Route block interfaces (after construction): the interface of the block
    // at each coordinate, and per (interface, element type) the number of
    // connections of each of the interface's nodes of that type.
    using INTERFACE_CONNECTION_COUNTS =
        std::map<std::pair<const DYGR_ROUTE_BLOCK_INTERFACE*, DEV_ELEMENT_ENUM>, std::vector<int32_t>>;
    const DYGR_ROUTE_BLOCK_INTERFACE* get_route_block_interface_at(int x, int y) const;
    const INTERFACE_CONNECTION_COUNTS& get_interface_connection_counts() const { return m_interface_connection_counts; }
    const VTL_BOOL_VECTOR& get_leim_driven_port_re() const { return m_is_leim_driven_port_re; }

    // ---- connection lookup table and path validity (after setup) ----
    using CONNECTION_LOOKUP_TABLE = std::vector<std::vector<connection_lookup>>;
    const CONNECTION_LOOKUP_TABLE& get_connection_lookup() const { return m_connection_lookup; }
    const std::vector<int32_t>& get_num_dead_nodes() const { return m_num_dead_nodes; }
    bool needs_lab_line_check() const;
    bool needs_back_edge_check() const;
    bool runs_dead_node_elimination() const;
    // Following the table's links from the node reaches a route source and a route sink.
    bool has_complete_path(unsigned gid) const;
    // Nonzero when the block interface at the LAB or local line's coordinate connects it.
    int is_usable_lab_line(unsigned gid) const;
    // A switch from one element to the next may stand in a sampling path.
    bool is_valid_connection(unsigned from_gid, unsigned to_gid) const;
    // The load position of the first non-redundant edge of src that reaches fanout (-1: none).
    int get_load_position(unsigned src_gid, unsigned fanout_gid) const;
    bool is_echo_fanout(unsigned node_gid, unsigned fanout_gid) const;
    bool is_usable_clock_buffer_input(unsigned gid) const;
    DEV_ELEMENT_ENUM get_clock_buffer_output_fanout_type(unsigned gid) const;
    unsigned choose_sampling_fanout(unsigned gid) const;
    void dump_connection_lookup_table(const std::string& file_name) const;

    // ---- the sampling toolkit (dygr_builder_sampling_paths.cpp) ----
    using LOCATION = std::pair<int, int>;
    using NODE_DELAY = std::pair<unsigned, DYGR_DELAY>;
    using SAMPLED_ROUTE = std::vector<NODE_DELAY>;
    const DYGR_ROUTE_ELEMENT& get_route_element(unsigned gid) const;
    DEV_ELEMENT_ENUM get_element_type(unsigned gid) const;
    int get_index_in_type(unsigned gid) const;
    unsigned get_connection_lookup_table_fanin(unsigned gid) const;
    unsigned get_connection_lookup_table_fanout(unsigned gid) const;
    bool is_element_valid_for_sampling(unsigned gid) const;
    bool has_preferred_neighbours(unsigned gid, bool check_fanin, bool check_fanout) const;
    LOCATION get_wire_midpoint(unsigned gid) const;
    LOCATION get_wire_end_point(unsigned gid) const;
    int get_midpoint_distance(unsigned one, unsigned two) const;
    int get_spread_score(unsigned prev, unsigned node, unsigned next) const;
    // The index of gid in out_path, or -1 (out_path empty) beyond 50 gids.
    int construct_sampling_path(unsigned gid, std::vector<unsigned>& out_path, bool with_fanouts, bool with_fanins) const;
    bool construct_fanout_path(unsigned gid, std::vector<unsigned>& out_path, const std::set<unsigned>& excluded,
                               DEV_ELEMENT_ENUM first_hop_type) const;
    static void add_path_to_set(const std::vector<unsigned>& path, std::set<unsigned>& excluded);
    bool is_path_valid_for_delay_sampling(const std::vector<unsigned>& path, bool check_source = true,
                                          bool check_sink = true) const;
    bool switch_touches_low_power_re(DEV_ELEMENT_ENUM from_type, DEV_ELEMENT_ENUM to_type) const;
    bool path_touches_low_power_re(const std::vector<unsigned>& path) const;
    void sample_node_delay(DYGR_DELAY& out, unsigned gid, bool check_fanin, bool check_fanout, bool record_route,
                           std::vector<unsigned>& out_path, int& out_idx, bool skip_unless_low_power);
    void sample_node_delay(DYGR_DELAY& out, unsigned gid, bool check_fanin, bool check_fanout, bool record_route,
                           bool skip_unless_low_power);
    void sample_cached_path_delay(DYGR_DELAY& out, const DYGR_FDI_PATH& path, bool record_route,
                                  bool skip_unless_low_power);
    SAMPLED_ROUTE get_tree_node_delays(const s_tim_delay_tree_node* tree) const;
    // Appends the route to the sampled routes; the argument is left empty.
    void add_sampled_route(SAMPLED_ROUTE& route);
    void sample_delays_with_added_loads(unsigned gid, std::vector<DYGR_DELAY>& out);
    void sample_delays_with_fanout_paths(unsigned gid, std::vector<DYGR_DELAY>& out, DEV_ELEMENT_ENUM first_hop_type);
    void sample_multicorner_scaling(unsigned gid);
    DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE get_scaling_factor_route_type(DEV_ELEMENT_ENUM type) const;
    const std::vector<SAMPLED_ROUTE>& get_sampled_routes() const { return m_sampled_routes; }
    // The RE-pair switch map the low-power tests read (build() sets it each pass).
    void set_switch_map(SWITCH_MAP* map) { m_switch_map = map; }
    // One pass's lumped switch pairs added to a map of the caller's, as build()
    // adds them to its own map at the start of every power-setting pass.
    void add_lumped_switch_pairs_to(SWITCH_MAP& re_pair_map) { add_lumped_switch_pairs(re_pair_map); }
    DYGR_TIM_INTERFACE* get_tim_interface() { return m_tim_interface_ptr; }

    // ---- RC classification of wires and node delay sampling (dygr_builder_node_sampling.cpp) ----
    // A wire class: the RC properties of its representative (before one is
    // chosen, of the element that created it), its element count and delay.
    struct WIRE_RC_CLASS {
        float resistance = 0.0f;
        float capacitance = 0.0f;
        float rc = 0.0f;
        float own_capacitance = 0.0f;
        DEV_ROUTING_SWITCH_ENUM driver_type = static_cast<DEV_ROUTING_SWITCH_ENUM>(0);
        int32_t logical_length = 0;
        uint32_t sampled_gid = 0xFFFFFFFFu;
        int32_t num_nodes = 1;
        DYGR_DELAY delay;
    };
    // One bucket per logical length: classes by key, equal keys in insertion order.
    using RC_BUCKET = std::multimap<int32_t, std::unique_ptr<WIRE_RC_CLASS>>;
    using RC_BUCKETS = std::vector<RC_BUCKET>;
    static constexpr int16_t NO_WIRE_CLASS_ID = -1;  // 65535 as an unsigned 16-bit id
    static constexpr int MAX_WIRE_CLASS_ID = 32767;
    struct WIRE_CLASS_EVALUATION {
        std::string re_type;
        int16_t wcid = 0;
        int min_ps = 0, max_ps = 0;
        float mean = 0.0f;  // of the class's sampled delays, in picoseconds
        float variance = 0.0f;
        int count = 0;
    };
    // femtoseconds x 426 + driver type; an RC beyond the key's range is an internal error.
    static int32_t wire_rc_class_key(float rc, int driver_type);
    static float quantise_rc(float rc, float step);
    static WIRE_RC_CLASS* classify_wire_rc(const DYGR_FITTER_DELAY_INFO::NODE_RC_PROPERTIES& properties,
                                           RC_BUCKETS& buckets, bool& created, bool count_existing);
    bool is_better_representative(int row, unsigned current, unsigned candidate) const;
    bool is_better_wire_class(int row, const WIRE_RC_CLASS* best, const WIRE_RC_CLASS* candidate) const;
    bool has_lab_at_element(unsigned gid) const;
    int16_t get_or_create_wire_class_id(const WIRE_RC_CLASS* wire_class);
    const std::vector<RC_BUCKETS>& get_rc_classifications() const { return m_rc_classifications; }
    const std::map<int16_t, float>& get_wcid_to_rc_map() const { return m_wcid_to_rc_map; }
    const std::map<int16_t, DEV_ELEMENT_ENUM>& get_wcid_to_re_type_map() const { return m_wcid_to_re_type_map; }
    const std::set<int16_t>& get_unsampled_wcids() const { return m_unsampled_wcids; }
    int get_num_basic_wcids() const { return m_num_basic_wcids; }
    const std::vector<std::vector<DYGR_DELAY>>& get_cached_all_route_delay() const { return m_cached_all_route_delay; }
    const std::vector<WIRE_CLASS_EVALUATION>& get_wire_class_evaluations() const { return m_wire_class_evaluations; }
    bool is_fanout_effect_type(DEV_ELEMENT_ENUM type) const;
    static bool is_multicorner_type(DEV_ELEMENT_ENUM type);
    bool is_wire_position_type(DEV_ELEMENT_ENUM type) const;
    // The delay one more fanout adds, fitted over a sample series, and its largest deviation.
    static DYGR_DELAY estimate_fanout_effect(const std::vector<DYGR_DELAY>& samples, DYGR_DELAY& max_error);
    void sample_fanout_effect(DEV_ELEMENT_ENUM type, unsigned gid, DYGR_FITTER_DELAY_ELEMENT* element);
    void sample_wire_position_delays(DEV_ELEMENT_ENUM type, DYGR_FITTER_DELAY_ELEMENT* element);

    // ---- route experiments (dygr_builder_route_experiments.cpp) ----
    // A route by the element types of its steps, source first, with a measured
    // segment, switch types it may not cross, a type whose elements must have
    // their representative length and an optional place for its end.
    struct ROUTE_EXPERIMENT {
        explicit ROUTE_EXPERIMENT(bool has_wire_mux) : m_has_wire_mux(has_wire_mux) { reset(); }
        void reset();
        // Appends a step; a marked one starts the measured segment, the second marked one ends it.
        void add_step(DEV_ELEMENT_ENUM type, bool mark);
        // A long wire: behind a WIRE_MUX step when the device has them (a start mark falls on the WIRE_MUX).
        void add_wire_step(DEV_ELEMENT_ENUM type, bool mark);
        std::string m_name;
        std::vector<DEV_ELEMENT_ENUM> m_route_elements;
        VTL_BOOL_VECTOR m_forbidden_switches;
        DEV_ELEMENT_ENUM m_full_length_element = DEV_ELEMENT_MAX;
        int32_t m_offset_x = 0, m_offset_y = 0;
        int32_t m_idx_start = -1, m_idx_end = -1;
        int32_t m_start_x = -1, m_start_y = -1;
        bool m_check_offset = false;
        bool m_check_lab_at_end = false;
        bool m_has_wire_mux = false;
    };
    // Checks the marks and adapts the experiment to the device; whether every step's type has elements.
    bool prepare_route_experiment(ROUTE_EXPERIMENT& experiment) const;
    // Searches the current experiment from its first type's elements; the route lands in get_temp_route().
    bool run_route_experiment(int max_candidates, bool count_distinct_locations_only);
    bool search_route_experiment(unsigned gid, int step, bool relaxed);
    bool has_lab_at_location(int x, int y) const;
    void set_current_route_experiment(ROUTE_EXPERIMENT* experiment) { m_current_route_experiment = experiment; }
    // The characteristic experiments the device supports (after their stage), in run order.
    const std::vector<ROUTE_EXPERIMENT>& get_route_experiments() const { return m_route_experiments; }
    // The stage: the experiments of the table the device supports, each run (or replayed from kind 5).
    void sample_characteristic_switch_delays();
    // Runs the current experiment (or replays it from kind 5) and samples its route on success.
    void run_switch_sampling_experiment();
    void sample_route_experiment_delays();
    std::vector<unsigned>& get_temp_route() { return m_temp_route; }

    // ---- periphery switches (dygr_builder_periphery_switches.cpp) ----
    // Walks the periphery routing from gid at a depth (m_temp_route[depth] =
    // gid) and hands every walk that leaves the periphery or ends to
    // complete_periphery_path; true when a walk was recorded at or below gid.
    // The elements reached so far (by the gids' index bits) mark `visited`.
    bool enumerate_periphery_paths(unsigned gid, int depth, std::vector<bool>& visited, bool stop_after_first);
    // Completes a recorded walk into up to two routes from a route source to a
    // route sink (through its start driver, and for an interface element driven
    // by a LAB line through a LOCAL line of the LAB) and stores them.
    void complete_periphery_path(const std::vector<unsigned>& walk) { complete_periphery_walk(walk.data(), walk.size()); }
    void complete_periphery_walk(const unsigned* walk, std::size_t length);
    // Each starting point and the element that drives it into the walk.
    const std::map<unsigned, unsigned>& get_periphery_start_drivers() const { return m_periphery_start_drivers; }
    const std::vector<std::vector<unsigned>>& get_periphery_paths() const { return m_periphery_paths; }
    // The part of a sampled periphery route that covers the periphery, from the
    // driver of its first periphery node (empty when no node is periphery).
    SAMPLED_ROUTE get_periphery_segment(const SAMPLED_ROUTE& route) const;

    // ---- special switches, switch sampling types and annotation (dygr_builder_switch_annotation.cpp) ----
    // Samples the route [from, to] between the first element of one type and
    // the element of the other type at its place.
    void sample_special_switch(DEV_ELEMENT_ENUM from_type, DEV_ELEMENT_ENUM to_type, bool anchor_at_from);
    // The current setting's ids of (LOCAL, LAB_SEC_MUX) become those of (LAB_LINE, LAB_SEC_MUX).
    void copy_lab_sec_switch_delay(SWITCH_MAP& re_pair_map);
    // Tests run the pass's stages one by one through this.
    friend struct DYGR_BUILDER_STAGE_ACCESS;

    // ---- wire-class switches: driver records and the switch-delay table
    //      (dygr_builder_wire_class_switches.cpp) ----
    // A wire's driver point (x in half columns, y), its direction and length.
    // Signed, so that a wire driven RIGHT at x 0 or UP at y 0 keeps its
    // driver at -1 and its distances stay right.
    struct DRIVER_INFO {
        int32_t x = 0;
        int32_t y = 0;
        int32_t direction = 0;  // DEV_DIRECTION_ENUM
        int32_t length = 0;
        bool operator==(const DRIVER_INFO& o) const {
            return x == o.x && y == o.y && direction == o.direction && length == o.length;
        }
    };
    static DRIVER_INFO make_driver_info(int x, int y, int length, int direction);
    void init_wire_class_sampling_tables();
    const std::vector<std::vector<DRIVER_INFO>>& get_driver_info() const { return m_driver_info; }
    const VTL_BOOL_VECTOR& get_wc_switch_src() const { return m_is_wc_switch_src; }
    const VTL_BOOL_VECTOR& get_wc_switch_dest() const { return m_is_wc_switch_dest; }
    const VTL_BOOL_VECTOR& get_wire_with_length() const { return m_is_wire_with_length; }
    bool is_partial_wire_type(DEV_ELEMENT_ENUM type) const;
    // Where on the driving wire the switch to `to` sits, in tiles from its driver; -1 for none.
    int get_partial_wire_position(unsigned from, unsigned to) const;
    int partial_wire_position(unsigned from, DEV_ELEMENT_ENUM from_type, unsigned to, DEV_ELEMENT_ENUM to_type) const;
    // The id of a switch delay in picoseconds, appended to the table when new.
    int16_t get_switch_delay_id(int ps);
    DYGR_DELAY get_switch_delay(int16_t rise_id, int16_t fall_id) const;
    // Seconds to picoseconds: divided by 1e-12 in single precision, truncated toward zero.
    static int delay_to_ps(float seconds);
    const std::vector<float>& get_switch_delay_table() const { return m_switch_delay_lookup; }
    // A node's base wire-class id (NO_WIRE_CLASS_ID for a type not sampled by RC or an unsampled class).
    int16_t get_base_wire_class_id(unsigned gid) const;
    // The id node sampling gave the node's class, also for a class without a legal delay.
    int16_t raw_wire_class_id(unsigned gid) const;
    // The ids refined by tap position (source) and by a forbidden driver switch (destination).
    int16_t refine_src_wire_class_id(unsigned from, unsigned to);
    int16_t refine_dest_wire_class_id(unsigned from, unsigned to, int edge);
    // The same with the source's position passed out (NO_POSITION_READ when
    // not read), and with the source's timing node read once per source.
    int16_t refine_src_wire_class_id(unsigned from, DEV_ELEMENT_ENUM from_type, unsigned to, DEV_ELEMENT_ENUM to_type,
                                     int& position);
    int16_t refine_dest_wire_class_id(unsigned from, unsigned to, int edge, const DYGR_ROUTE_TIMING_NODE*& from_node);
    int get_fanout_edge_index(unsigned from, unsigned to) const;
    // The wire class of a node's base id; null when the node has none.
    const WIRE_RC_CLASS* get_wire_class_of_node(unsigned gid) const;
    // A node's own delay by its type's sampling method (the type's average when that is not legal).
    DYGR_DELAY get_node_delay(unsigned gid) const;
    // The route through a connection (from, [mux,] to): the fanin chain of from, the
    // connection, the fanout chain of to; false when it does not run from a route
    // source to a route sink within 50 gids.
    bool get_wire_class_switch_route(const std::vector<unsigned>& conn, std::vector<unsigned>& route) const;
    bool is_wire_class_switch_sampleable(const std::vector<unsigned>& conn) const;
    // Simulates the route of a connection and takes its switch delay (with the
    // excess of a driving wire with length when asked); false when the route fails.
    bool sample_wire_class_switch(const std::vector<unsigned>& conn, int counter, bool add_source_excess,
                                  const SWITCH_MAP& switch_map, int& out_first, SAMPLED_ROUTE& out_route,
                                  DYGR_DELAY& out_delay);
    // One wire-class switch out of a node: its target, the transitive element
    // between (DEV_ILLEGAL_GLOBAL_ID for none) and the two ids.
    struct WIRE_CLASS_SWITCH {
        unsigned to = DEV_ILLEGAL_GLOBAL_ID;
        unsigned mux = DEV_ILLEGAL_GLOBAL_ID;
        int16_t src = NO_WIRE_CLASS_ID;
        int16_t dest = NO_WIRE_CLASS_ID;
        // The target's element type, and the source's partial-wire position
        // toward the edge's target (the mux, else `to`) when refining the
        // source id read it (NO_POSITION_READ otherwise).
        DEV_ELEMENT_ENUM to_type = DEV_ELEMENT_INVALID;
        int position = NO_POSITION_READ;
    };
    static constexpr int NO_POSITION_READ = -2;
    // The most gids a sampling path may hold.
    static constexpr std::size_t SAMPLING_PATH_BUDGET = 50;
    // Every wire-class switch out of a node, in edge order (a growing list: no record limit).
    void get_wire_class_switches(unsigned gid, std::vector<WIRE_CLASS_SWITCH>& out);
    const std::map<std::pair<int16_t, int16_t>, int16_t>& get_refined_src_wire_class_id_map() const {
        return m_refined_src_wire_class_id_map;
    }
    const std::map<std::pair<int16_t, int32_t>, int16_t>& get_refined_dest_wire_class_id_map() const {
        return m_refined_dest_wire_class_id_map;
    }

    // ---- the wire-class switch stage (dygr_builder_wire_class_switches.cpp) ----
    using WCID_PAIR = std::pair<int16_t, int16_t>;
    using PARTIAL_WIRE_KEY = std::pair<DEV_ELEMENT_ENUM, int16_t>;
    // The tables of one run of the stage: per wcid pair its switch count and
    // first connection, the partial-wire statistics, the element-type pairs
    // sampled element-based, the counters and the share of the summary.
    struct WC_SWITCH_RUN {
        std::map<WCID_PAIR, int32_t> wcid_switch_count;
        std::map<WCID_PAIR, std::vector<uint32_t>> wcid_switch_conn;
        std::map<PARTIAL_WIRE_KEY, std::pair<DYGR_DELAY, int32_t>> partial_wire_delay_stats;
        std::set<std::pair<int32_t, int32_t>> re_pairs_sampled;
        int num_sweep_samples = 0;    // connections simulated by the sweep or its replay
        int num_paths_sampled = 0;    // wcid pairs simulated by the choice
        double covered = 0.0, total = 0.0;
        bool partial = false;
        bool swept = false;           // the sweep or its replay ran
        bool replayed = false;        // from the FDI cache
    };
    const WC_SWITCH_RUN& get_wc_switch_run() const { return m_wc_run; }
    // The per-switch step of the sweep: counts the connection, or simulates it
    // for its partial-wire, wire-class and element-based samples; true when simulated.
    bool process_wire_class_switch(const std::vector<unsigned>& conn, const PARTIAL_WIRE_KEY& partial_key,
                                   const WCID_PAIR& wcids, bool partial, bool wc, bool re, const SWITCH_MAP& switch_map,
                                   WC_SWITCH_DELAY_SUMS& sums);
    // Simulates a counted pair's connection and stores its ids for the current setting.
    void sample_wcid_pair(const WCID_PAIR& pair, WCID_SWITCH_MAP& wcid_map, const SWITCH_MAP& switch_map,
                          WC_SWITCH_DELAY_SUMS& sums);
    void sample_wire_class_based_switch_delays(WCID_SWITCH_MAP& wcid_map, SWITCH_MAP& re_pair_map,
                                               WC_SWITCH_DELAY_SUMS& sums);

    // ---- partial wires (dygr_builder_wire_class_switches.cpp) ----
    static constexpr uint16_t NO_LOAD_POSITION = 65535;
    // The logical position (0..length) on `from` at which `to` is loaded, directly
    // or through a WIRE_MUX; NO_LOAD_POSITION when from does not load to.
    uint16_t get_logical_load_position(unsigned from, unsigned to) const;
    // A load of gid at a logical position (the last non-mux one; a mux only when
    // allowed and no other matches); -1 for none.
    int32_t get_load_at_position(unsigned gid, int position, bool avoid_mux) const;
    bool is_partial_wire_sampleable(unsigned gid) const;
    // Under the new wire fragging: per wire class and position the delay of a
    // partial wire, into the builder's and the body's wire-position map, and per
    // element type the weighted means into the statistics.
    void sample_partial_wires(std::map<PARTIAL_WIRE_KEY, std::pair<DYGR_DELAY, int32_t>>& stats);
    const std::map<std::pair<int16_t, int16_t>, DYGR_DELAY>& get_wire_pos_delay_map() const {
        return m_wire_pos_delay_map;
    }

    // ---- echo files (dygr_builder_echo_files.cpp) ----
    // The wire classes node sampling formed, one row per class with a
    // representative and a legal delay; and the evaluation of each class's
    // elements. A file that cannot be created is skipped without a message.
    void write_wire_class_summary(const std::string& file_name);
    void write_wire_class_evaluation(const std::string& file_name);

    // ---- test routes (dygr_builder_test_routes.cpp) ----
    // Samples the routes of a file of routing-element ids (one a line, a
    // route ended by an empty line or the end of the file) with every prefix
    // of each to the debug channel, then stops with an internal error; a
    // missing file returns at once.
    void sample_test_routes(const std::string& file_name);
    // The routing-element id at the start of a test-route line (leading
    // blanks skipped, text after the number ignored); false for no number,
    // a negative one or one beyond 32 bits.
    static bool parse_test_route_id(const std::string& line, uint32_t& gid);
    // One route and each of its prefixes, extended to a route sink, sampled to the debug channel.
    void sample_test_route(const std::vector<unsigned>& path);

    // ---- switch-delay compression (dygr_builder_switch_compression.cpp) ----
    // The switch delays of a table (seconds, by id) at the finest resolution
    // (1, 2, 4 or 8 ps) that leaves at most 1000 distinct values: per old id
    // its compressed id, per compressed id its delay in whole picoseconds,
    // and the resolution in whole picoseconds.
    static void compress_switch_delays(const std::vector<float>& delays, std::vector<uint16_t>& id_conv_lookup,
                                       std::vector<int32_t>& compressed_lookup, int32_t& resolution_ps);
    // Compresses the builder's switch-delay table, renumbers the three switch
    // maps and gives the body their switch properties, the compressed lookup
    // and the resolution.
    void finish_switch_delays(SWITCH_MAP& re_pair_map, GID_SWITCH_MAP& gid_map, WCID_SWITCH_MAP& wcid_map);
    const std::vector<uint16_t>& get_id_conv_lookup() const { return m_id_conv_lookup; }
    const std::vector<int32_t>& get_compressed_switch_delay_lookup() const { return m_compressed_switch_delay_lookup; }
    int32_t get_switch_delay_resolution() const { return m_switch_delay_resolution; }

    // The stages run so far that record their calls, by name, in the order called.
    const std::vector<std::string>& get_stage_calls() const { return m_stage_calls; }

private:
    // ---- this builder's own operations ----
    void setup();
    void load_fdi_cache();
    void record_stage(const std::string& name);
    void write_stage_info_file() const;
    void read_builder_switches();
    // Construction steps after the timing interface exists.
    void finish_construction(const DEV_BASIC_INFO* basic);
    void run_power_setting_pass(CDB_PWR_TILE_SETTING_ENUM setting, SWITCH_MAPS& maps);
    void note_call(const char* stage);
    // Wire types and periphery information (dygr_builder_wire_types.cpp).
    bool is_listed(int list, DEV_ELEMENT_ENUM type) const;
    const DYGR_ROUTE_ELEMENT& route_element_of(unsigned gid) const;
    void scan_periphery_fanouts();
    void print_wire_type_statistics() const;
    // The rows of the element table in order (dygr_builder_element_table.cpp).
    std::vector<ELEMENT_INFO> collect_element_rows() const;
    // Connection lookup table (dygr_builder_connection_lookup.cpp).
    bool in_family_set(int list) const;
    int element_row_of(DEV_ELEMENT_ENUM type) const;
    connection_lookup& lookup_entry(unsigned gid);
    const connection_lookup* find_lookup_entry(unsigned gid) const;
    // find_lookup_entry, get_element_type, element_row_of and
    // get_base_wire_class_id through the dense indexes first (the plain
    // lookups otherwise, with their errors); inline in dygr_builder_indexed.h.
    const connection_lookup* indexed_lookup_entry(unsigned gid) const;
    // The fanin and fanout of an element's lookup entry, DEV_ILLEGAL_GLOBAL_ID
    // for an element without one.
    unsigned indexed_lookup_fanin(unsigned gid) const;
    unsigned indexed_lookup_fanout(unsigned gid) const;
    DEV_ELEMENT_ENUM indexed_element_type(unsigned gid) const;
    int indexed_element_row(DEV_ELEMENT_ENUM type) const;
    int16_t indexed_base_wire_class_id(unsigned gid) const;
    DEV_ROUTING_SWITCH_ENUM edge_driver_type(unsigned gid, const DYGR_ROUTE_ELEMENT& re, int edge) const;
    void eliminate_dead_nodes();
    void index_lookup_by_element();
    void update_connection_lookup(DEV_ELEMENT_ENUM from_type, DEV_ELEMENT_ENUM to_type, unsigned node_gid,
                                  unsigned fanout_gid);
    void write_dead_node_stats() const;
    // Node sampling (dygr_builder_node_sampling.cpp).
    static void print_sampling_statistics(int total, int sampled, const DYGR_DELAY& max, const DYGR_DELAY& min,
                                          const DYGR_DELAY& sum);
    int checked_row_of(DEV_ELEMENT_ENUM type) const;
    void size_node_sampling_tables();
    void restore_wire_classes(int row, std::vector<int16_t>& ids);
    void classify_rc_nodes(int row, std::vector<int16_t>& ids);
    void evaluate_wire_classes(int row);
    // Builds, annotates and reads one path's delay at a position (the tree is deleted).
    DYGR_DELAY simulate_path_delay(const std::vector<unsigned>& path, int idx, bool record_route);
    // The node delays of a whole route (timing model 0; the tree is deleted).
    SAMPLED_ROUTE simulate_route(const std::vector<unsigned>& route);

    // ---- the stages of the builder's setup and sampling passes ----
    void init_transitive_re();
    void init_route_block_interfaces();
    void init_low_power_re();
    void assign_wire_types();
    void setup_periphery_re_info();
    void init_block_port_types();
    int build_element_table(bool count_only);
    void init_route_src_sink();
    void init_conn_matrices();
    void init_forbidden_driver_types();
    void init_good_switch_sources();
    void build_connection_lookup_table();
    void sample_test_routes();
    void mark_node_sampling_kinds_loaded();
    void write_wire_class_summary_file();
    void write_wire_class_evaluation_file();
    void sample_periphery_switch_delays();
    void add_lumped_switch_pairs(SWITCH_MAP& re_pair_map);
    void sample_special_re_to_re_switches();
    void classify_switch_sampling_types();
    void annotate_switch_delays(WCID_SWITCH_MAP& wcid_map, GID_SWITCH_MAP& gid_map, SWITCH_MAP& re_pair_map,
                                WC_SWITCH_DELAY_SUMS& sums);

    // ---- bindings (not owned) ----
    DYGR_FITTER_DELAY_INFO_BODY* m_delays = nullptr;
    DEV_DEVICE* m_dev_device = nullptr;
    DYGR_DIE_INFO* m_dygr_die_info = nullptr;
    DYGR_ROUTE_TIMING_INFO* m_dygr_route_timing_info = nullptr;
    DYGR_PLACE_INFO* m_place_info = nullptr;
    DYGR_ROUTE_INFO* m_dygr_route_info = nullptr;
    const std::vector<DYGR_ROUTE_ELEMENT>* m_vector_route_elements_ptr = nullptr;
    const std::vector<DYGR_ROUTE_ELEMENT_LIST_INFO>* m_vector_route_element_list_info_ptr = nullptr;

    // ---- owned objects ----
    DYGR_TIM_INTERFACE* m_tim_interface_ptr = nullptr;
    DYGR_FDI_CACHE* m_fdi_cache = nullptr;

    // ---- device identity ----
    DEV_FAMILY_ENUM m_family = static_cast<DEV_FAMILY_ENUM>(0);
    DEV_FAMILY_ENUM m_base_family = static_cast<DEV_FAMILY_ENUM>(0);
    bool m_arch_use_z_coordinates = false;
    std::string m_file_prefix;

    // ---- switches ----
    BUILDER_OPTIONS m_options;
    bool m_use_new_wire_fragging = false;
    bool m_use_new_sampling_path_construction = false;
    bool m_echo_files_enabled = false;
    bool m_debug_sample_all_wires_with_length = false;
    bool m_has_multiple_operating_conditions = false;
    bool m_has_low_power_mode = false;

    // ---- pass state ----
    CDB_PWR_TILE_SETTING_ENUM m_current_sampling_power_mode = static_cast<CDB_PWR_TILE_SETTING_ENUM>(0);
    bool m_first_power_setting_done = false;
    SWITCH_MAP* m_switch_map = nullptr;
    std::vector<FDI_STAGE_INFO> m_stage_info;

    // ---- wire types and periphery information ----
    std::vector<int32_t> m_wire_type;
    bool m_use_route_block_interface_info = false;
    std::vector<periphery_re_type_info> m_periphery_re_type_info;
    std::vector<VTL_BOOL_VECTOR> m_chip_conn_matrix;
    std::vector<VTL_BOOL_VECTOR> m_periphery_conn_matrix;
    std::set<uint32_t> m_periphery_starting_points_set;

    // ---- route sources and sinks, connectivity ----
    VTL_BOOL_VECTOR m_is_route_src;
    VTL_BOOL_VECTOR m_is_route_sink;
    VTL_BOOL_VECTOR m_physical_conn_matrix;  // bit from * DEV_ELEMENT_MAX + to
    VTL_BOOL_VECTOR m_sampled_conn_matrix;
    VTL_BOOL_VECTOR m_is_forbidden_driver_type;
    std::vector<std::set<DEV_ELEMENT_ENUM>> m_forbidden_driver_exceptions;
    VTL_BOOL_VECTOR m_src_re_good_for_switch_sampling;
    VTL_BOOL_VECTOR m_is_leim_driven_port_re;
    std::vector<std::vector<const DYGR_ROUTE_BLOCK_INTERFACE*>> m_route_block_interface_at_coord;
    INTERFACE_CONNECTION_COUNTS m_interface_connection_counts;

    // ---- connection lookup table ----
    CONNECTION_LOOKUP_TABLE m_connection_lookup;
    // The record of each routing element by its gid's index bits (null for a
    // type without a row): the path walks' one-step lookup. Set once the table is sized.
    std::vector<connection_lookup*> m_lookup_by_element;
    // The element type of each routing element by its gid's index bits
    // (DEV_ELEMENT_INVALID where the graph's type is not one): a dense copy for
    // the type tests of the path walks and searches. Set by the setup.
    std::vector<uint16_t> m_element_type_by_index;
    void index_element_types();
    std::vector<int32_t> m_num_dead_nodes;

    // ---- element table ----
    std::vector<ELEMENT_INFO> m_element_info;
    std::vector<int32_t> m_dev_elem_to_elem_idx_map;
    std::vector<std::vector<DYGR_DELAY>> m_fanout_effect_delays;
    int m_num_cached_dev_elements = 0;
    VTL_BOOL_VECTOR m_is_transitive_re;
    VTL_BOOL_VECTOR m_is_low_power_re;

    // ---- route experiments ----
    std::vector<ROUTE_EXPERIMENT> m_route_experiments;
    ROUTE_EXPERIMENT* m_current_route_experiment = nullptr;
    std::vector<unsigned> m_temp_route;
    // The search's dead ends while an experiment runs: per step but the last
    // and element of the step's type, the sweep and end place for which no
    // completion was found from it (a search from an element depends on
    // nothing else), so that candidates sharing elements search each once.
    // A dead end of the strict sweep that refused no element for sampling
    // below it is one of the relaxed sweep too.
    struct SEARCH_DEAD_END {
        uint32_t sweep = 0;  // 0: none recorded, else 1 strict, 2 relaxed
        int32_t x = 0, y = 0;
        bool clean = false;  // no element refused for sampling below it
    };
    std::vector<std::vector<SEARCH_DEAD_END>> m_search_dead_ends;
    SEARCH_DEAD_END m_search_key;
    // Elements the strict sweep refused for sampling so far.
    uint64_t m_search_refusals = 0;
    // The record of an element of the step's type at a step (null outside a run's steps).
    SEARCH_DEAD_END* recorded_dead_end(unsigned gid, DEV_ELEMENT_ENUM type, int s);
    // The record stops the search there (and passes its refusals on to the callers).
    bool is_dead_end_for_search(const SEARCH_DEAD_END& dead_end, bool relaxed);
    // Per (first step type, second step type) of the experiments run so far,
    // each element of the first type's non-redundant edges to elements of the
    // second, in edge order: offsets per element (one more than elements) and
    // the edges. The searches' first step reads these instead of every edge.
    struct FIRST_STEP_EDGES {
        std::vector<uint32_t> offsets;
        std::vector<uint16_t> edges;
        bool usable = true;  // false for an element with more edges than 16 bits number
    };
    std::map<std::pair<int, int>, FIRST_STEP_EDGES> m_first_step_edges;
    const FIRST_STEP_EDGES& first_step_edges(DEV_ELEMENT_ENUM first, DEV_ELEMENT_ENUM second);
    void release_first_step_edges() { std::map<std::pair<int, int>, FIRST_STEP_EDGES>().swap(m_first_step_edges); }
    const FIRST_STEP_EDGES* m_current_first_step_edges = nullptr;
    // Per element type whose edges were read: per target type, the distinct
    // places (dx, dy) of an edge's target relative to its source over every
    // non-redundant edge of the type's elements, sorted; a target type some
    // edge reaches outside the grid's span maps to no list (any place).
    struct STEP_DISPLACEMENTS {
        std::map<int, std::vector<std::pair<int32_t, int32_t>>> by_target;
        std::set<int> unbounded;
    };
    std::map<int, STEP_DISPLACEMENTS> m_step_displacements;
    const STEP_DISPLACEMENTS& step_displacements(DEV_ELEMENT_ENUM source);
    // False when no route of the experiment's step types can end at its offset
    // (or, without the offset check, when some step pair has no edge at all):
    // its search would fail from every candidate.
    bool may_route_experiment_succeed(const ROUTE_EXPERIMENT& exp);
    void release_step_displacements() { std::map<int, STEP_DISPLACEMENTS>().swap(m_step_displacements); }
    // The relaxed sweep of a run without a candidate limit: per step but the
    // last and element of the step's type, the box of the end places (relative
    // to the element) of every chain of the remaining step types along its
    // non-redundant edges; a search below an element whose box misses the end
    // place it seeks would fail. Empty outside such a sweep.
    struct SEARCH_BOX {
        int32_t x0 = 0, x1 = -1, y0 = 0, y1 = -1;  // x1 < x0: no end place
        bool empty() const { return x1 < x0; }
    };
    std::vector<std::vector<SEARCH_BOX>> m_search_boxes;
    void compute_search_boxes(const ROUTE_EXPERIMENT& exp);

    // ---- periphery switches ----
    std::map<unsigned, unsigned> m_periphery_start_drivers;
    std::vector<std::vector<unsigned>> m_periphery_paths;
    // The elements of one type by place, for the lookups by place of a stage
    // that asks for many places (the routing graph's own lookup scans the
    // type's list on each call): per grid place (x * ny + y) its elements'
    // (index, gid) in list order, and the elements outside the grid sorted by
    // (x, y, index), stable. A lookup answers the first of the list.
    struct ELEMENT_PLACE_INDEX {
        int nx = 0, ny = 0;
        std::vector<uint32_t> offsets;  // per place, one more than places
        std::vector<std::pair<int32_t, unsigned>> entries;
        std::vector<std::pair<std::tuple<int, int, int>, unsigned>> outside;
        bool built = false;
        bool empty() const { return !built; }
    };
    ELEMENT_PLACE_INDEX make_element_place_index(DEV_ELEMENT_ENUM type) const;
    static unsigned find_element_at(const ELEMENT_PLACE_INDEX& index, int x, int y, int element_index);
    // The LAB and local lines by place while the first setting's periphery routes are found.
    ELEMENT_PLACE_INDEX m_lab_line_places, m_local_line_places;
    // A completed walk's route and its fanin or fanout part while they are put together.
    std::vector<unsigned> m_periphery_route, m_periphery_part;
    // The first setting's start drivers, starting points, walks and completed routes (or the cached routes).
    void find_periphery_paths();
    int wire_type_of(DEV_ELEMENT_ENUM type) const;

    // ---- node sampling and routes ----
    std::vector<std::vector<DYGR_DELAY>> m_cached_all_route_delay;
    std::vector<RC_BUCKETS> m_rc_classifications;
    std::map<const WIRE_RC_CLASS*, int16_t> m_wire_class_to_id_map;
    std::map<int16_t, WIRE_RC_CLASS*> m_id_to_wire_class_map;
    std::map<int16_t, DEV_ELEMENT_ENUM> m_wcid_to_re_type_map;
    std::set<int16_t> m_unsampled_wcids;
    std::vector<WIRE_CLASS_EVALUATION> m_wire_class_evaluations;
    // Per element-table row, the wire-class ids of its rc delay element once
    // the body holds it (the element keeps them for the body's lifetime).
    mutable std::vector<const std::vector<int16_t>*> m_row_wire_class_ids;
    std::map<int16_t, float> m_wcid_to_rc_map;
    int m_num_basic_wcids = 0;
    std::vector<std::vector<unsigned>> m_wcid_evaluation_gids;
    std::vector<SAMPLED_ROUTE> m_sampled_routes;
    int m_num_general_routes_sampled = 0;

    // ---- wire-class switches ----
    std::vector<std::vector<DRIVER_INFO>> m_driver_info;
    VTL_BOOL_VECTOR m_is_wc_switch_src;
    VTL_BOOL_VECTOR m_is_wc_switch_dest;
    VTL_BOOL_VECTOR m_is_wire_with_length;
    std::vector<float> m_switch_delay_lookup;
    std::map<int, int16_t> m_switch_delay_ids;
    std::map<std::pair<int16_t, int16_t>, int16_t> m_refined_src_wire_class_id_map;
    std::map<std::pair<int16_t, int32_t>, int16_t> m_refined_dest_wire_class_id_map;
    WC_SWITCH_RUN m_wc_run;
    std::map<std::pair<int16_t, int16_t>, DYGR_DELAY> m_wire_pos_delay_map;
    // The wire-class stage's steps.
    void sample_wire_class_switches_from_routes(WCID_SWITCH_MAP& wcid_map, const SWITCH_MAP& switch_map,
                                                WC_SWITCH_DELAY_SUMS& sums);
    void sweep_wire_class_switches(const SWITCH_MAP& switch_map, WC_SWITCH_DELAY_SUMS& sums);
    void replay_wire_class_switches(const SWITCH_MAP& switch_map, WC_SWITCH_DELAY_SUMS& sums);
    void install_refined_wire_class_maps();
    void choose_wcid_pairs(WCID_SWITCH_MAP& wcid_map, const SWITCH_MAP& switch_map, WC_SWITCH_DELAY_SUMS& sums);
    void simulate_wcid_pair(const WCID_PAIR& pair, WCID_SWITCH_MAP& wcid_map, const SWITCH_MAP& switch_map,
                            WC_SWITCH_DELAY_SUMS& sums, bool sum_h4_lab_line);
    void count_wire_class_switch(const std::vector<unsigned>& conn, const WCID_PAIR& wcids);
    // While the sweep runs, the sampling-path walks from the switches' ends
    // by element index bits (0: not walked yet; else bit 31, bit 30 for a
    // walk beyond the path budget, the path's size in bits 16-23 and its far
    // end's element type in bits 0-15): a switch's route is its first end's
    // fanin walk, the switch and its last end's fanout walk.
    std::vector<uint32_t> m_sweep_fanin_walks, m_sweep_fanout_walks;
    // While the sweep runs, every element's base wire-class id by element
    // index bits (k_ask_base_id: the plain lookup answers, with its errors),
    // the sweep walks' scratch path, and each counted wcid pair's count slot
    // in m_wc_run.wcid_switch_count (the map's nodes stay put while the sweep
    // only adds to it).
    std::vector<int16_t> m_sweep_base_ids;
    static constexpr int16_t SWEEP_ASK_BASE_ID = INT16_MIN;
    std::vector<unsigned> m_sweep_path;
    // Open addressing by the pair's 32 bits (a null slot marks a free entry), a power of two in size.
    std::vector<std::pair<uint32_t, int32_t*>> m_sweep_count_slots;
    std::size_t m_sweep_count_slots_used = 0;
    int32_t* sweep_count_slot(const WCID_PAIR& wcids);
    bool m_sweep_counting = false;
    uint32_t m_sweep_last_key = 0;
    int32_t* m_sweep_last_slot = nullptr;
    void index_sweep_base_wire_class_ids();
    uint32_t sweep_walk(unsigned gid, bool fanins);
    // is_wire_class_switch_sampleable through the sweep's walks.
    bool is_swept_switch_sampleable(const std::vector<unsigned>& conn);
    void check_cached_connection(const std::vector<uint32_t>& conn) const;

    // ---- switch-delay compression ----
    std::vector<uint16_t> m_id_conv_lookup;
    std::vector<int32_t> m_compressed_switch_delay_lookup;
    int32_t m_switch_delay_resolution = 0;

    std::vector<std::string> m_stage_calls;
};
