// The routing-delay model of one die, speed grade and corner: the delay
// elements by element type, the switch tables (by element pair, gid pair and
// wire-class pair) over one table of distinct delays in picoseconds, the
// wire-class refinement, the LAB port deltas and the scaling factors.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dygr_fitter_delay_element.h"
#include "dygr_fitter_delay_info.h"
#include "dygr_query_data.h"
#include "filepaths.h"
#include "portstrings.h"
#include "vx_export.h"

// Index of a timing corner: 0 the default corner, 1 the minimum corner.
using dat_timing_models = int;

struct VX_EXPORT DYGR_ELEM_PAIR {
    PDB_PERSISTENT_CLASS(DYGR_ELEM_PAIR, PDB_DDB_SEG_BASE)
public:
    DYGR_ELEM_PAIR() : from(DEV_ELEMENT_INVALID), to(DEV_ELEMENT_INVALID) {}
    DYGR_ELEM_PAIR(DEV_ELEMENT_ENUM f, DEV_ELEMENT_ENUM t) : from(f), to(t) {}
    DEV_ELEMENT_ENUM from;
    DEV_ELEMENT_ENUM to;
    bool operator<(const DYGR_ELEM_PAIR& o) const { return from != o.from ? from < o.from : to < o.to; }
    bool operator==(const DYGR_ELEM_PAIR& o) const { return from == o.from && to == o.to; }
};

enum DYGR_SWITCH_SAMPLING_TYPE_ENUM : int {
    DYGR_SWITCH_SAMPLING_TYPE_GID = 1,
    DYGR_SWITCH_SAMPLING_TYPE_RE = 2,
    DYGR_SWITCH_SAMPLING_TYPE_RC = 3
};

class VX_EXPORT DYGR_FITTER_DELAY_INFO_BODY : public PDB_OBJECT<DYGR_FITTER_DELAY_INFO_BODY> {
    PDB_PERSISTENT_CLASS(DYGR_FITTER_DELAY_INFO_BODY, PDB_DDB_SEG_BASE)
public:
    using SWITCH_PROPERTY = DYGR_FITTER_DELAY_INFO::SWITCH_PROPERTY;
    using ELEMENT_HASH = std::unordered_map<int, DYGR_FITTER_DELAY_ELEMENT*>;
    using GID_PAIR = std::pair<unsigned, unsigned>;
    using WCID_PAIR = std::pair<int16_t, int16_t>;
    using WCID_POS = std::pair<int16_t, int16_t>;
    using WCID_SWITCH = std::pair<int16_t, DEV_ROUTING_SWITCH_ENUM>;
    using SWITCH_MAP = std::map<DYGR_ELEM_PAIR, SWITCH_PROPERTY>;
    using GID_SWITCH_MAP = std::map<GID_PAIR, DYGR_MULTI_DELAY_ID_PAIR>;
    using RC_SWITCH_MAP = std::map<WCID_PAIR, DYGR_MULTI_DELAY_ID_PAIR>;
    using SWITCH_TYPE_MAP = std::map<DYGR_ELEM_PAIR, DYGR_SWITCH_SAMPLING_TYPE_ENUM>;
    using REFINED_SRC_MAP = std::map<WCID_POS, int16_t>;
    using REFINED_DEST_MAP = std::map<WCID_SWITCH, int16_t>;
    using PORT_DELAY_MAP = std::map<int32_t, DYGR_MULTI_DELAY>;
    using FLOAT_PAIR = std::pair<float, float>;
    // [power setting][route type][corner]
    using SCALING_TABLE = std::vector<std::vector<FLOAT_PAIR>>[CDB_PWR_TILE_SETTING_MAX];
    // [route type][power setting][sample]
    using COMPUTATION_DATA = std::vector<std::vector<std::vector<DYGR_DELAY>>>;

    DYGR_FITTER_DELAY_INFO_BODY();
    ~DYGR_FITTER_DELAY_INFO_BODY();
    DYGR_FITTER_DELAY_INFO_BODY(const DYGR_FITTER_DELAY_INFO_BODY&) = delete;
    DYGR_FITTER_DELAY_INFO_BODY& operator=(const DYGR_FITTER_DELAY_INFO_BODY&) = delete;

    // The body in a named archive segment: written whole (false, with the
    // archive's message posted, on failure) or read as a new loaded body that
    // the caller owns (null when the file, the segment or the body is missing
    // or damaged).
    bool write_body_to_archive(const std::string& path, const std::string& segment);
    static DYGR_FITTER_DELAY_INFO_BODY* read_body_from_archive(const std::string& path, const std::string& segment);

    // The archive segment of a corner's model: its timing-model string in
    // lower case followed by "_fdi".
    static std::string fdi_segment_name(bool fast_corner);
    // Writes a loaded body into the normal corner's segment (the one the
    // loader reads); an unloaded body writes nothing and answers true.
    bool write_data_to_pdb(const FIO_PATH& path);

    // ---- loading and writing the model (dygr_load.cpp) ----
    // A new loaded body of the die read from its family's archive (the fast
    // corner's segment or the normal one); null when the archive yields none.
    static DYGR_FITTER_DELAY_INFO_BODY* load_data(DYGR_DIE_INFO* die_info, bool fast_corner);
    static DYGR_FITTER_DELAY_INFO_BODY* load_data_from_pdb(DYGR_DIE_INFO* die_info, bool fast_corner);
    // Fills this body from the FDI text file, or through the delay builder
    // when there is none (and then writes the file), or, for the families
    // whose builder is an outside library, has that library build it.
    bool load_data_from_ascii(DYGR_DIE_INFO* die_info, const FIO_PATH& fdi_path);
    // Writes this body as FDI text (whole, or the old file left as it was).
    void dump_to_ascii(const FIO_PATH& path);
    // A stand-in for the delay builder (one narrow interface, for test
    // doubles); with none installed the loader runs the delay builder
    // itself. Returns the previous one.
    class DELAY_BUILDER {
    public:
        virtual ~DELAY_BUILDER() = default;
        virtual void build(DYGR_FITTER_DELAY_INFO_BODY& body) = 0;
    };
    static DELAY_BUILDER* set_delay_builder(DELAY_BUILDER* builder);
    // The full path of the outside delay-builder library.
    static std::string delay_builder_library_path();

    bool is_data_loaded() const { return m_data_loaded; }
    void set_data_loaded(bool loaded) { m_data_loaded = loaded; }
    void destroy_data();

    // Binds the body to its die, whose facade must own this body.
    void set_die_info(DYGR_DIE_INFO* die_info);
    DYGR_DIE_INFO* get_die_info() { return m_die_info; }
    const DYGR_DIE_INFO* get_die_info() const { return m_die_info; }

    // Replace the table by a copy (nothing when it is the member itself).
    void set_wcid_to_rc_map(const std::map<int16_t, float>& map);
    void set_wire_pos_delay_map(const std::map<WCID_POS, DYGR_DELAY>& map);
    std::map<WCID_POS, DYGR_DELAY>* get_wire_pos_delay_map_ptr() { return &m_wire_pos_delay_map; }
    const std::map<WCID_POS, DYGR_DELAY>* get_wire_pos_delay_map_ptr() const { return &m_wire_pos_delay_map; }
    const std::vector<DYGR_ELEM_PAIR>& get_elem_pair_switch_type_list() const { return m_elem_pair_switch_type_list; }
    const std::vector<WCID_POS>& get_refined_src_wire_class_id_pair_list() const {
        return m_refined_src_wire_class_id_pair_list;
    }
    const std::vector<WCID_SWITCH>& get_refined_dest_wire_class_id_pair_list() const {
        return m_refined_dest_wire_class_id_pair_list;
    }

    DEV_FAMILY_ENUM get_internal_family() const { return m_internal_family; }
    void set_internal_family(DEV_FAMILY_ENUM family) { m_internal_family = family; }
    int get_switch_delay_resolution() const { return m_switch_delay_resolution; }
    void set_switch_delay_resolution(int resolution) { m_switch_delay_resolution = resolution; }
    bool has_low_power_mode() const { return m_has_low_power_mode; }
    void set_has_low_power_mode(bool on) { m_has_low_power_mode = on; }
    bool use_elmore_for_rc() const { return m_use_elmore_for_rc; }
    bool lump_labclk_delay_to_ff() const { return m_lump_labclk_delay_to_ff; }

    // Delay elements; the body owns them.
    void add_fitter_delay_element(DYGR_FITTER_DELAY_ELEMENT* element);
    bool has_fitter_delay_element(DEV_ELEMENT_ENUM type) const;
    const DYGR_FITTER_DELAY_ELEMENT* get_fitter_delay_element(DEV_ELEMENT_ENUM type) const;
    DYGR_FITTER_DELAY_ELEMENT* get_mutable_fitter_delay_element(DEV_ELEMENT_ENUM type) const;
    const std::vector<DEV_ELEMENT_ENUM>& get_vector_of_contained_elements() const { return m_vector_of_contained_elements; }

    // Switch tables.
    void add_switch_property(DEV_ELEMENT_ENUM from, DEV_ELEMENT_ENUM to, const SWITCH_PROPERTY& prop);
    void add_gid_based_switch_property(unsigned from, unsigned to, const DYGR_DELAY_ID_PAIR& ids,
                                       CDB_PWR_TILE_SETTING_ENUM setting);
    void add_gid_based_switch_property(unsigned from, unsigned to, const DYGR_MULTI_DELAY_ID_PAIR& ids);
    void add_rc_based_switch_property(int16_t from, int16_t to, const DYGR_DELAY_ID_PAIR& ids,
                                      CDB_PWR_TILE_SETTING_ENUM setting);
    void add_rc_based_switch_property(int16_t from, int16_t to, const DYGR_MULTI_DELAY_ID_PAIR& ids);
    void set_switch_delay_lookup(const std::vector<int32_t>& lookup);
    void set_elem_pair_switch_type_map(const SWITCH_TYPE_MAP& map);
    void set_refined_src_wire_class_id_map(const REFINED_SRC_MAP& map);
    void set_refined_dest_wire_class_id_map(const REFINED_DEST_MAP& map);
    void set_leim_switch_adjustment_delay(int32_t input_port, DYGR_DELAY delay, CDB_PWR_TILE_SETTING_ENUM setting);
    void set_leim_switch_adjustment_delay(int32_t input_port, DYGR_MULTI_DELAY& delays);
    void set_lab_output_mode_delta_delay(int32_t output_port, DYGR_DELAY delay, CDB_PWR_TILE_SETTING_ENUM setting);
    void set_lab_output_mode_delta_delay(int32_t output_port, DYGR_MULTI_DELAY& delays);
    void add_entry_to_wire_pos_delay_map(int16_t wcid, int16_t pos, const DYGR_DELAY& delay);

    bool has_switch_property(DEV_ELEMENT_ENUM from, DEV_ELEMENT_ENUM to) const;
    const SWITCH_PROPERTY& get_switch_property(DEV_ELEMENT_ENUM from, DEV_ELEMENT_ENUM to) const;
    bool has_gid_based_switch_property(unsigned from, unsigned to) const;
    const DYGR_DELAY_ID_PAIR& get_gid_based_switch_property(unsigned from, unsigned to,
                                                            CDB_PWR_TILE_SETTING_ENUM setting) const;
    const DYGR_MULTI_DELAY_ID_PAIR& get_gid_based_switch_property(unsigned from, unsigned to) const;
    bool has_rc_based_switch_property(int16_t from, int16_t to) const;
    const DYGR_DELAY_ID_PAIR& get_rc_based_switch_property(int16_t from, int16_t to,
                                                           CDB_PWR_TILE_SETTING_ENUM setting) const;
    const DYGR_MULTI_DELAY_ID_PAIR& get_rc_based_switch_property(int16_t from, int16_t to) const;
    bool has_elem_pair_switch_type(const DYGR_ELEM_PAIR& pair) const;
    DYGR_SWITCH_SAMPLING_TYPE_ENUM get_elem_pair_switch_type(const DYGR_ELEM_PAIR& pair) const;
    bool has_refined_src_wire_class_id(const WCID_POS& key) const;
    int16_t get_refined_src_wire_class_id(const WCID_POS& key) const;
    bool has_refined_dest_wire_class_id(const WCID_SWITCH& key) const;
    int16_t get_refined_dest_wire_class_id(const WCID_SWITCH& key) const;
    bool has_leim_switch_adjustment_delay(int32_t input_port) const;
    const DYGR_DELAY& get_leim_switch_adjustment_delay(int32_t input_port, CDB_PWR_TILE_SETTING_ENUM setting) const;
    bool has_lab_output_mode_delta_delay(int32_t output_port) const;
    const DYGR_DELAY& get_lab_output_mode_delta_delay(int32_t output_port, CDB_PWR_TILE_SETTING_ENUM setting) const;

    const std::vector<DYGR_ELEM_PAIR>& get_switch_delay_list() const { return m_switch_list; }
    const std::vector<GID_PAIR>& get_gid_based_switch_delay_list() const { return m_gid_based_switch_list; }
    const std::vector<WCID_PAIR>& get_rc_based_switch_delay_list() const { return m_rc_based_switch_list; }
    const std::vector<int32_t>& get_switch_delay_lookup() const { return m_switch_delay_lookup; }
    const SWITCH_TYPE_MAP& get_elem_pair_switch_type_map() const { return m_elem_pair_switch_type_map; }
    const REFINED_SRC_MAP& get_refined_src_wire_class_id_map() const { return m_refined_src_wire_class_id_map; }
    const REFINED_DEST_MAP& get_refined_dest_wire_class_id_map() const { return m_refined_dest_wire_class_id_map; }
    const std::map<int16_t, float>& get_wcid_to_rc_map() const { return m_wcid_to_rc_map; }
    const std::map<WCID_POS, DYGR_DELAY>& get_wire_pos_delay_map() const { return m_wire_pos_delay_map; }
    const PORT_DELAY_MAP& get_leim_switch_adjustment_delays() const { return m_leim_switch_adjustment_delays_port_to_delay_map; }
    const PORT_DELAY_MAP& get_lab_output_mode_delta_delays() const { return m_lab_output_mode_delta_delays_port_to_delay_map; }

    // Average delays of power setting 0.
    DYGR_DELAY get_average_re_delay(DEV_ELEMENT_ENUM type) const;
    DYGR_DELAY get_average_switch_delay(DEV_ELEMENT_ENUM from, DEV_ELEMENT_ENUM to) const;

    // Scaling factors from the default corner to the others.
    std::pair<float, float> get_delay_scaling_factors(DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE route_type,
                                                      dat_timing_models corner, bool fall_based,
                                                      CDB_PWR_TILE_SETTING_ENUM setting, bool rising) const;
    void set_delay_scaling_factors(DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE route_type,
                                   dat_timing_models corner, bool fall_based, bool rising,
                                   std::pair<float, float> factors, CDB_PWR_TILE_SETTING_ENUM setting);
    // Whether the cell was ever set or updated (its count is above 0).
    bool has_delay_scaling_factors(DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE route_type,
                                   dat_timing_models corner, bool fall_based, CDB_PWR_TILE_SETTING_ENUM setting,
                                   bool rising) const;
    void update_scaling_factors_with_delays(DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE route_type,
                                            CDB_PWR_TILE_SETTING_ENUM setting, const DYGR_DELAY& default_delay,
                                            const DYGR_DELAY& min_delay, bool risefall);
    void add_scaling_factor_computation_data(DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE route_type,
                                             CDB_PWR_TILE_SETTING_ENUM setting, DYGR_DELAY& delay);
    const COMPUTATION_DATA& get_scaling_factor_computation_data() const { return m_scaling_factor_computation_data; }

    // ---- delay-query data and node-level queries ----
    using DELAY_QUERY_DATA = DYGR_DELAY_QUERY_DATA;
    using NODE_RC_PROPERTIES = DYGR_FITTER_DELAY_INFO::NODE_RC_PROPERTIES;

    // Binds the body to the die's place, route and (with need_timing_data)
    // route-timing views and builds the query tables; free_delay_query_data
    // drops them.
    void load_delay_query_data(bool need_timing_data);
    void free_delay_query_data();
    bool is_query_data_loaded() const { return m_query_data_loaded; }
    const DELAY_QUERY_DATA& get_delay_query_data() const { return m_query_data; }

    // Sets the die and its device's internal family, unchecked.
    void set_transient_data_members(DYGR_DIE_INFO* die_info);
    const DEV_BASIC_INFO* get_basic_info() const;
    bool has_multiple_operating_conditions() const;
    bool has_risefall_support() const;

    DYGR_DELAY query_switch_delay(unsigned from_gid, unsigned to_gid, CDB_PWR_TILE_SETTING_ENUM first_setting,
                                  CDB_PWR_TILE_SETTING_ENUM second_setting) const;
    DYGR_DELAY query_wire_delay(unsigned wire_gid, CDB_PWR_TILE_SETTING_ENUM setting) const;
    // The same two queries answered from the model's maps, without the
    // query data's flat indexes: the road taken when the model has grown
    // (or a switch table changed) since the data was built.
    DYGR_DELAY query_switch_delay_by_maps(unsigned from_gid, unsigned to_gid, CDB_PWR_TILE_SETTING_ENUM first_setting,
                                          CDB_PWR_TILE_SETTING_ENUM second_setting) const;
    DYGR_DELAY query_wire_delay_by_maps(unsigned wire_gid, CDB_PWR_TILE_SETTING_ENUM setting) const;
    // The two queries for callers inside the library (the facade): the same
    // answers, called directly rather than through the symbol table.
    __attribute__((visibility("hidden"))) DYGR_DELAY query_switch_delay_direct(
        unsigned from_gid, unsigned to_gid, CDB_PWR_TILE_SETTING_ENUM first_setting,
        CDB_PWR_TILE_SETTING_ENUM second_setting) const;
    __attribute__((visibility("hidden"))) DYGR_DELAY query_wire_delay_direct(unsigned wire_gid,
                                                                             CDB_PWR_TILE_SETTING_ENUM setting) const;
    DYGR_DELAY query_leim_delta_delay(unsigned gid, int leim_index, CDB_PWR_TILE_SETTING_ENUM first_setting,
                                      CDB_PWR_TILE_SETTING_ENUM second_setting) const;
    DYGR_DELAY query_oterm_delta_delay(unsigned block_id, DB_OUTPUT_PORT_TYPE output_port, unsigned unused,
                                       unsigned gid, CDB_PWR_TILE_SETTING_ENUM unused_setting,
                                       CDB_PWR_TILE_SETTING_ENUM setting) const;
    DYGR_DELAY query_fanout_effect_delay(unsigned from_gid, unsigned to_gid, CDB_PWR_TILE_SETTING_ENUM first_setting,
                                         CDB_PWR_TILE_SETTING_ENUM second_setting) const;
    bool find_node_rc(unsigned gid, NODE_RC_PROPERTIES& out) const;
    void get_range_for_gid_based_re_delay(DEV_ELEMENT_ENUM from_type, DEV_ELEMENT_ENUM to_type, DYGR_DELAY& min,
                                          DYGR_DELAY& max) const;
    DYGR_DELAY get_cached_path_delay(DYGR_FITTER_DELAY_INFO::PATH_DELAY_TYPE type) const;

private:
    const DYGR_ROUTE_ELEMENT* get_route_element_unprotected(unsigned gid) const;
    DEV_ELEMENT_ENUM get_re_node_type(unsigned gid) const;
    // The node's wire class (entry of its position among its type's nodes); -1 without one.
    int16_t get_re_node_wcid(unsigned gid, DEV_ELEMENT_ENUM type) const;
    __attribute__((visibility("hidden"))) DYGR_DELAY switch_delay_of(const DYGR_DELAY_ID_PAIR& ids) const;
    // Builds the query data's flat indexes (the last step of load_delay_query_data).
    void index_delay_query_data();
    // Counts a change of a table that the switch query reads (the switch
    // indexes then give way to the maps).
    void note_switch_table_change();
    // ---- end of the delay-query block ----

private:
    // Reads an FDI text file into a body aside and swaps its model in, so a
    // failed read leaves this body as it was.
    void process_fdi_file(const FIO_PATH& path);
    void swap_model(DYGR_FITTER_DELAY_INFO_BODY& other);

    void init_scaling_factors();
    void update_delay_scaling_factors(int route_type, int corner, bool fall_based, bool rising, float value,
                                      CDB_PWR_TILE_SETTING_ENUM setting);
    // The sum and count tables of a flag pair (fall_based, rising).
    SCALING_TABLE* sum_table(bool fall_based, bool rising);
    const SCALING_TABLE* sum_table(bool fall_based, bool rising) const;
    SCALING_TABLE* count_table(bool fall_based, bool rising);
    const SCALING_TABLE* count_table(bool fall_based, bool rising) const;
    void check_cell(const SCALING_TABLE* sum, int setting, int route_type, int corner) const;

    bool m_data_loaded;
    ELEMENT_HASH m_fitter_delay_element_hash;
    std::vector<DEV_ELEMENT_ENUM> m_vector_of_contained_elements;
    SWITCH_MAP m_switch_map;
    GID_SWITCH_MAP m_gid_based_switch_map;
    RC_SWITCH_MAP m_rc_based_switch_map;
    std::vector<DYGR_ELEM_PAIR> m_switch_list;
    std::vector<GID_PAIR> m_gid_based_switch_list;
    std::vector<WCID_PAIR> m_rc_based_switch_list;
    std::vector<int32_t> m_switch_delay_lookup;
    int32_t m_switch_delay_resolution;
    REFINED_SRC_MAP m_refined_src_wire_class_id_map;
    std::vector<WCID_POS> m_refined_src_wire_class_id_pair_list;
    REFINED_DEST_MAP m_refined_dest_wire_class_id_map;
    std::vector<WCID_SWITCH> m_refined_dest_wire_class_id_pair_list;
    std::map<int16_t, float> m_wcid_to_rc_map;
    std::map<WCID_POS, DYGR_DELAY> m_wire_pos_delay_map;
    SWITCH_TYPE_MAP m_elem_pair_switch_type_map;
    std::vector<DYGR_ELEM_PAIR> m_elem_pair_switch_type_list;
    // Rise-based rising, rise-based falling, fall-based rising, fall-based falling; sum then count.
    SCALING_TABLE m_rise_based_rising_scaling_factors_sum;
    SCALING_TABLE m_rise_based_rising_scaling_factors_count;
    SCALING_TABLE m_rise_based_falling_scaling_factors_sum;
    SCALING_TABLE m_rise_based_falling_scaling_factors_count;
    SCALING_TABLE m_fall_based_rising_scaling_factors_sum;
    SCALING_TABLE m_fall_based_rising_scaling_factors_count;
    SCALING_TABLE m_fall_based_falling_scaling_factors_sum;
    SCALING_TABLE m_fall_based_falling_scaling_factors_count;
    PORT_DELAY_MAP m_leim_switch_adjustment_delays_port_to_delay_map;
    PORT_DELAY_MAP m_lab_output_mode_delta_delays_port_to_delay_map;
    COMPUTATION_DATA m_scaling_factor_computation_data;
    DYGR_DIE_INFO* m_die_info;
    DEV_FAMILY_ENUM m_internal_family;
    bool m_query_data_loaded;
    DELAY_QUERY_DATA m_query_data;
    bool m_has_low_power_mode;
    bool m_use_elmore_for_rc;
    bool m_lump_labclk_delay_to_ff;
};
