// rcmodeler stand-in: the RC timing model that annotates a delay tree. A
// closed-form Elmore model of our own (README.md): a node's arrival is the
// time the signal reaches its driver; its stage (the driver's intrinsic delay
// plus its resistance times all capacitance below it) lies between it and its
// children, so a branch or an added sink slows the node that drives it and
// every node above.
// The routing graph is the die its owner hands it (set_die_info): the model
// never looks at the current device.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "astr_data_enums_auto.h"
#include "dstr_enum_translators.h"
#include "dstr_translator.h"

struct s_tim_delay_tree_node;
class DYGR_DIE_INFO;
class DYGR_ROUTE_ELEMENT;
class DYGR_ROUTE_TIMING_NODE;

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

    // The die whose routing graph the delay trees run over (not owned; it
    // must outlive the model's annotations).
    void set_die_info(const DYGR_DIE_INFO* die) { m_die = die; }
    const DYGR_DIE_INFO* get_die_info() const { return m_die; }

    // Writes rise_delay and fall_delay of every node: seconds from the root.
    // Internal error when the model was handed no die with a routing graph,
    // or a routing node's gid names no routing element of that die.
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

    // What the model needs of a routing element.
    struct RE_VIEW_DATA {
        const DYGR_ROUTE_ELEMENT* re = nullptr;
        const DYGR_ROUTE_TIMING_NODE* tn = nullptr;
    };

private:
    // Work tables of one annotation, kept between annotations.
    struct SCRATCH {
        std::vector<s_tim_delay_tree_node*> order;
        std::vector<std::size_t> parent;
        std::vector<std::pair<s_tim_delay_tree_node*, std::size_t>> stack;
        std::vector<RE_VIEW_DATA> views;
        std::vector<double> cdown, intrinsic, resistance, cin, stage, arrival;
        std::vector<int> tile;
    };

    DEV_FAMILY_ENUM m_family;
    int m_timing_model;
    const DYGR_DIE_INFO* m_die = nullptr;
    std::vector<CDB_PWR_TILE_SETTING_ENUM> m_tile_settings;
    SCRATCH m_scratch;
};
