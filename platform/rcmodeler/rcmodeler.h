// rcmodeler stand-in: the RC timing model that annotates a delay tree. A
// closed-form Elmore model of our own (README.md): a node's arrival is its
// parent's plus its driver's intrinsic delay plus its resistance times all
// capacitance below it, so a branch or an added sink loads every node above.
// The routing graph is the current device's (familyhelper).
#pragma once

#include <vector>

#include "astr_data_enums_auto.h"
#include "dstr_enum_translators.h"
#include "dstr_translator.h"

struct s_tim_delay_tree_node;
class DYGR_DIE_INFO;

class TAPI_ADVANCED_SPICE_RC {
public:
    // The model of a family and timing-model kind (0 the default corner, 1
    // the fast one). The chip-database entry and the parasitic data are not
    // used and may be null.
    TAPI_ADVANCED_SPICE_RC(DEV_FAMILY_ENUM family, int mode, const void* cdb_entry, const void* parasitics,
                           int timing_model, bool use_load_dumping, bool use_parasitics);
    ~TAPI_ADVANCED_SPICE_RC();
    TAPI_ADVANCED_SPICE_RC(const TAPI_ADVANCED_SPICE_RC&) = delete;
    TAPI_ADVANCED_SPICE_RC& operator=(const TAPI_ADVANCED_SPICE_RC&) = delete;

    // Writes rise_delay and fall_delay of every node: seconds from the root.
    // Internal error when there is no current device with a routing graph, or
    // a routing node's gid names no routing element.
    void annotate_vpr_delay_tree(s_tim_delay_tree_node* root);

    // The power-setting tiles: one per grid column modulo the tile count.
    int get_num_pwr_setting_tiles() const { return static_cast<int>(m_tile_settings.size()); }
    void set_pwr_setting_of_tile(int tile, CDB_PWR_TILE_SETTING_ENUM setting);
    CDB_PWR_TILE_SETTING_ENUM get_pwr_setting_of_tile(int tile) const;

    int get_timing_model() const { return m_timing_model; }

    // The model's constants (README.md).
    static constexpr int NUM_TILES = 8;
    static constexpr double FALL_RATIO = 1.1;
    static constexpr double FAST_FACTOR = 0.8;
    static constexpr double LOW_POWER_FACTOR = 1.25;
    static constexpr double BLOCK_INPUT_CAPACITANCE = 2e-15;
    static double switch_delay(int routing_switch);
    static double output_port_delay(int output_port);
    static double input_port_delay(int input_port);

private:
    DEV_FAMILY_ENUM m_family;
    int m_timing_model;
    std::vector<CDB_PWR_TILE_SETTING_ENUM> m_tile_settings;
};
