// The facade of a device's routing-delay model and the small types it
// declares for the body: the switch property, the scaling-factor route type,
// the clock-path kinds and the electrical summary of one routing node.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "dygr_delay.h"
#include "dygr_query_data.h"
#include "dstr_enum_translators.h"
#include "dstr_translator.h"
#include "portstrings.h"
#include "vx_export.h"

class DYGR_DIE_INFO;
class FIO_PATH;
class DYGR_FITTER_DELAY_ELEMENT;
class DYGR_FITTER_DELAY_INFO_BODY;
struct DYGR_ELEM_PAIR;
enum DYGR_SWITCH_SAMPLING_TYPE_ENUM : int;

// Owns one body and forwards every query to it.
class VX_EXPORT DYGR_FITTER_DELAY_INFO {
public:
    // The switch-delay identifiers of an element pair per setting; the flag
    // picks which of the two settings of a switch query applies.
    struct SWITCH_PROPERTY {
        PDB_PERSISTENT_CLASS(SWITCH_PROPERTY, PDB_DDB_SEG_BASE)
    public:
        DYGR_MULTI_DELAY_ID_PAIR delay_id;
        bool is_front_delay_lumped = false;
    };
    enum SCALING_FACTOR_ROUTE_TYPE : int { SCALING_FACTOR_ROUTE_TYPE_0 = 0, SCALING_FACTOR_ROUTE_TYPE_1 = 1,
                                           SCALING_FACTOR_ROUTE_MAX = 2 };
    // One of the sixteen clock-network paths of get_cached_path_delay.
    enum PATH_DELAY_TYPE : int { PATH_DELAY_TYPE_FIRST = 0, PATH_DELAY_TYPE_LAST = 15 };
    struct NODE_RC_PROPERTIES {
        PDB_PERSISTENT_CLASS(NODE_RC_PROPERTIES, PDB_DDB_SEG_BASE)
    public:
        float resistance = 0.0f;
        float capacitance = 0.0f;
        float rc_delay = 0.0f;
        float wire_capacitance = 0.0f;
        DEV_ROUTING_SWITCH_ENUM driver_type = static_cast<DEV_ROUTING_SWITCH_ENUM>(0);
        int32_t length = 0;
    };

    using WCID_POS = std::pair<int16_t, int16_t>;
    using WCID_SWITCH = std::pair<int16_t, DEV_ROUTING_SWITCH_ENUM>;

    DYGR_FITTER_DELAY_INFO();
    ~DYGR_FITTER_DELAY_INFO();
    DYGR_FITTER_DELAY_INFO(const DYGR_FITTER_DELAY_INFO&) = delete;
    DYGR_FITTER_DELAY_INFO& operator=(const DYGR_FITTER_DELAY_INFO&) = delete;

    DYGR_FITTER_DELAY_INFO_BODY* get_body() { return m_body; }
    const DYGR_FITTER_DELAY_INFO_BODY* get_body() const { return m_body; }
    void destroy_data();
    bool is_data_loaded() const;

    // Loads the model from the archive and replaces the body by it (both
    // corners' samples feeding the scaling factors for families with several
    // operating conditions); false (the body kept) when nothing was loaded.
    bool load_data(bool optimize_fast_corner);
    // Destroys and frees the body and installs `body` in its place.
    void replace_body(DYGR_FITTER_DELAY_INFO_BODY* body);

    // The model's delay resolution: one picosecond.
    double get_delay_resolution() const { return 1e-12; }
    // The stored delay of a position along a wire of a class; ILLEGAL_DYGR_DELAY when absent.
    DYGR_DELAY get_per_wc_wire_position_delay(int16_t wire_class_id, int16_t position) const;

    const DYGR_FITTER_DELAY_ELEMENT* get_fitter_delay_element(DEV_ELEMENT_ENUM type) const;
    bool has_fitter_delay_element(DEV_ELEMENT_ENUM type) const;
    const std::vector<DEV_ELEMENT_ENUM>& get_vector_of_contained_elements() const;
    bool has_switch_property(DEV_ELEMENT_ENUM from, DEV_ELEMENT_ENUM to) const;
    const SWITCH_PROPERTY& get_switch_property(DEV_ELEMENT_ENUM from, DEV_ELEMENT_ENUM to) const;
    const std::vector<DYGR_ELEM_PAIR>& get_switch_delay_list() const;
    bool has_gid_based_switch_property(unsigned from, unsigned to) const;
    const DYGR_DELAY_ID_PAIR& get_gid_based_switch_property(unsigned from, unsigned to,
                                                            CDB_PWR_TILE_SETTING_ENUM setting) const;
    const std::vector<std::pair<unsigned, unsigned>>& get_gid_based_switch_delay_list() const;
    bool has_rc_based_switch_property(int16_t from, int16_t to) const;
    const DYGR_DELAY_ID_PAIR& get_rc_based_switch_property(int16_t from, int16_t to,
                                                           CDB_PWR_TILE_SETTING_ENUM setting) const;
    const std::vector<std::pair<int16_t, int16_t>>& get_rc_based_switch_delay_list() const;
    const std::vector<int32_t>& get_switch_delay_lookup() const;
    bool has_elem_pair_switch_type(const DYGR_ELEM_PAIR& pair) const;
    DYGR_SWITCH_SAMPLING_TYPE_ENUM get_elem_pair_switch_type(const DYGR_ELEM_PAIR& pair) const;
    bool has_lab_output_mode_delta_delay(int32_t output_port) const;
    const DYGR_DELAY& get_lab_output_mode_delta_delay(int32_t output_port, CDB_PWR_TILE_SETTING_ENUM setting) const;
    bool has_leim_switch_adjustment_delay(int32_t input_port) const;
    const DYGR_DELAY& get_leim_switch_adjustment_delay(int32_t input_port, CDB_PWR_TILE_SETTING_ENUM setting) const;
    bool has_refined_src_wire_class_id(const WCID_POS& key) const;
    int16_t get_refined_src_wire_class_id(const WCID_POS& key) const;
    bool has_refined_dest_wire_class_id(const WCID_SWITCH& key) const;
    int16_t get_refined_dest_wire_class_id(const WCID_SWITCH& key) const;
    const std::map<int16_t, float>& get_wcid_to_rc_map() const;
    const std::map<WCID_POS, DYGR_DELAY>& get_wire_pos_delay_map() const;
    std::pair<float, float> get_delay_scaling_factors(SCALING_FACTOR_ROUTE_TYPE route_type, int corner,
                                                      bool fall_based, CDB_PWR_TILE_SETTING_ENUM setting,
                                                      bool rising) const;

    // ---- delay-query data and node-level queries ----
    DYGR_DELAY get_cached_path_delay(PATH_DELAY_TYPE type) const;
    void load_delay_query_data(bool need_timing_data);
    void free_delay_query_data();
    DYGR_DELAY query_oterm_delta_delay(unsigned block_id, DB_OUTPUT_PORT_TYPE output_port, unsigned unused,
                                       unsigned gid, CDB_PWR_TILE_SETTING_ENUM unused_setting,
                                       CDB_PWR_TILE_SETTING_ENUM setting) const;
    // The switch and wire queries answer their common cases (nodes of the
    // indexed graph whose answer needs no check against the model; for the
    // switch, an element pair sampled by neither gids nor wire classes)
    // inline, from the body's query data; the rest goes out of line.
    DYGR_DELAY query_switch_delay(unsigned from_gid, unsigned to_gid, CDB_PWR_TILE_SETTING_ENUM first_setting,
                                  CDB_PWR_TILE_SETTING_ENUM second_setting) const {
        if (const DYGR_DELAY_QUERY_DATA* q = m_query_data)
            if (const DYGR_DELAY* answer = q->indexed_pair_switch_delay(from_gid, to_gid, first_setting, second_setting))
                return *answer;
        return query_switch_delay_out_of_line(from_gid, to_gid, first_setting, second_setting);
    }
    DYGR_DELAY query_wire_delay(unsigned gid, CDB_PWR_TILE_SETTING_ENUM setting) const {
        if (const DYGR_DELAY_QUERY_DATA* q = m_query_data)
            if (const DYGR_DELAY* answer = q->indexed_wire_delay(gid, setting)) return *answer;
        return query_wire_delay_out_of_line(gid, setting);
    }
    DYGR_DELAY query_leim_delta_delay(unsigned gid, int leim_index, CDB_PWR_TILE_SETTING_ENUM first_setting,
                                      CDB_PWR_TILE_SETTING_ENUM second_setting) const;
    DYGR_DELAY query_fanout_effect_delay(unsigned from_gid, unsigned to_gid, CDB_PWR_TILE_SETTING_ENUM first_setting,
                                         CDB_PWR_TILE_SETTING_ENUM second_setting) const;
    // ---- end of the delay-query block ----

private:
    DYGR_FITTER_DELAY_INFO_BODY* load_body_based_on_operating_conditions(bool optimize_fast_corner);
    const DYGR_FITTER_DELAY_INFO_BODY& body() const;
    DYGR_DELAY query_switch_delay_out_of_line(unsigned from_gid, unsigned to_gid,
                                              CDB_PWR_TILE_SETTING_ENUM first_setting,
                                              CDB_PWR_TILE_SETTING_ENUM second_setting) const;
    DYGR_DELAY query_wire_delay_out_of_line(unsigned gid, CDB_PWR_TILE_SETTING_ENUM setting) const;
    // Installs `body` (null after destruction) and the view of its query data.
    void set_body(DYGR_FITTER_DELAY_INFO_BODY* body);

    DYGR_FITTER_DELAY_INFO_BODY* m_body = nullptr;
    // The body's query data, read by the inline parts of the two queries;
    // its tables are empty while no data is indexed.
    const DYGR_DELAY_QUERY_DATA* m_query_data = nullptr;
};

// Plain C entry points for callers that bind them by name; fdi is the facade.
extern "C" {
VX_EXPORT DYGR_FITTER_DELAY_INFO* dygr_fdi_drl_mem_new();
VX_EXPORT void dygr_fdi_drl_mem_delete(DYGR_FITTER_DELAY_INFO* fdi);
VX_EXPORT void dygr_fdi_drl_destory_data(DYGR_FITTER_DELAY_INFO* fdi);
VX_EXPORT bool dygr_fdi_drl_is_data_loaded(DYGR_FITTER_DELAY_INFO* fdi);
VX_EXPORT void dygr_fdi_drl_set_die_info(DYGR_FITTER_DELAY_INFO* fdi, DYGR_DIE_INFO* die_info);
VX_EXPORT bool dygr_fdi_drl_write_data_to_pdb(DYGR_FITTER_DELAY_INFO* fdi, const FIO_PATH& path);
VX_EXPORT bool dygr_fdi_drl_load_data_from_ascii(DYGR_FITTER_DELAY_INFO* fdi, DYGR_DIE_INFO* die_info,
                                                 const FIO_PATH& fdi_path);
VX_EXPORT bool dygr_fdi_drl_load_data_from_pdb(DYGR_FITTER_DELAY_INFO* fdi, DYGR_DIE_INFO* die_info);
VX_EXPORT bool dygr_fdi_drl_load_data(DYGR_FITTER_DELAY_INFO* fdi);
}
