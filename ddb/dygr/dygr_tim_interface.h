// The builder's timing interface: turns a routing path into a delay tree
// (source block, one node per routing element, sink block), has the RC model
// annotate it, and reads its delays back. It owns one RC model per
// timing-model kind and the tables that choose source and sink blocks.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "astr_data_enums_auto.h"
#include "dev_die_info.h"
#include "dygr_delay.h"
#include "portstrings.h"
#include "vx_export.h"

class DEV_DEVICE;
class DYGR_BLK_PHYSICAL_IMPLEMENTATION;
struct DYGR_BLK_SUBBLOCK_INFO;
class DYGR_DIE_INFO_BODY;
class DYGR_DIE_INFO;
class DYGR_PLACE_INFO;
class TAPI_ADVANCED_SPICE_RC;

class VX_EXPORT DYGR_TIM_INTERFACE {
public:
    // (element type, physical implementation; 0 = any)
    using SUBBLOCK_TYPE = std::pair<DEV_ELEMENT_ENUM, DEV_PHYS_IMPL_ENUM>;
    using POSITION = std::pair<int, int>;
    // (element type, sub-location); (DEV_ELEMENT_MAX, -128) for no block.
    using BLOCK_INFO = std::pair<DEV_ELEMENT_ENUM, int>;

    struct BLOCK_TYPE_PREFERENCES {
        std::map<const DYGR_BLK_PHYSICAL_IMPLEMENTATION*, const DYGR_BLK_SUBBLOCK_INFO*> m_src_subblk_lookup_map;
        std::map<const DYGR_BLK_PHYSICAL_IMPLEMENTATION*, const DYGR_BLK_SUBBLOCK_INFO*> m_sink_subblk_lookup_map;
        DB_OUTPUT_PORT_TYPE m_oport_type = DB_MAX_OUTPUT_PORT_TYPE;
        DB_INPUT_PORT_TYPE m_iport_type = DB_MAX_INPUT_PORT_TYPE;
        SUBBLOCK_TYPE m_src_subblk_type{DEV_ELEMENT_MAX, static_cast<DEV_PHYS_IMPL_ENUM>(0)};
        SUBBLOCK_TYPE m_sink_subblk_type{DEV_ELEMENT_MAX, static_cast<DEV_PHYS_IMPL_ENUM>(0)};
    };

    DYGR_TIM_INTERFACE(DEV_DEVICE* device, bool create_second_model);
    ~DYGR_TIM_INTERFACE() noexcept(false);
    DYGR_TIM_INTERFACE(const DYGR_TIM_INTERFACE&) = delete;
    DYGR_TIM_INTERFACE& operator=(const DYGR_TIM_INTERFACE&) = delete;

    void set_pwr_tile_setting(CDB_PWR_TILE_SETTING_ENUM tile_setting);

    // ---- trees ----
    s_tim_delay_tree_node* create_delay_tree_node(unsigned gid, DEV_ELEMENT_ENUM blk_type) const;
    void add_child_node(s_tim_delay_tree_node* parent_node, s_tim_delay_tree_node* child_node) const;
    s_tim_delay_tree_node* build_delay_tree(const std::vector<unsigned>& gids);
    s_tim_delay_tree_node* add_source_and_sink_nodes(s_tim_delay_tree_node* first_re_node,
                                                     s_tim_delay_tree_node* last_re_node);
    void add_fanout_path(s_tim_delay_tree_node* root, int depth, const std::vector<unsigned>& gids);
    bool add_extra_lab_sink(s_tim_delay_tree_node* root);
    static void delete_delay_tree(s_tim_delay_tree_node* root);

    // ---- preferences ----
    void set_preferred_port_types(DEV_ELEMENT_ENUM type, DB_OUTPUT_PORT_TYPE oport, DB_INPUT_PORT_TYPE iport);
    void set_preferred_subblocks(DEV_ELEMENT_ENUM type, const SUBBLOCK_TYPE& src, const SUBBLOCK_TYPE& sink);
    void reset_block_type_preferences();

    // ---- annotation and reading ----
    void annotate_delay_tree(s_tim_delay_tree_node* root, int timing_model);
    void fix_up_vpr_delay_tree(s_tim_delay_tree_node* node) const;
    DYGR_DELAY get_sink_delay(const s_tim_delay_tree_node* root) const;
    int get_num_router_nodes(const s_tim_delay_tree_node* root) const;
    const s_tim_delay_tree_node* get_nth_router_node(const s_tim_delay_tree_node* root, int n) const;
    DYGR_DELAY get_router_node_delay(const s_tim_delay_tree_node* node, bool from_source) const;
    DYGR_DELAY get_nth_router_node_delay(const s_tim_delay_tree_node* root, int n, bool from_source) const;
    unsigned get_num_fdi_paths_sampled() const { return m_num_fdi_paths_sampled; }

    // ---- block selection (read by tests and the builder) ----
    // `block_gid`, when given, receives the gid of the block found (DEV_ILLEGAL_GLOBAL_ID for none).
    BLOCK_INFO get_block_info_for_route_element(const s_tim_delay_tree_node* node, bool as_source,
                                                POSITION* position, unsigned* block_gid = nullptr) const;
    POSITION get_block_position_at_z(const POSITION& position, int z) const;
    std::string get_leim_name(int block_sub_loc, DB_INPUT_PORT_TYPE port) const;
    static DB_INPUT_PORT_TYPE get_alternative_iport_type(DB_INPUT_PORT_TYPE port);
    bool find_matching_element_type(DEV_ELEMENT_ENUM type, const std::vector<SUBBLOCK_TYPE>& candidates,
                                    DEV_ELEMENT_ENUM* out) const;
    // The same for one candidate, without a list to build.
    bool find_matching_element_type(DEV_ELEMENT_ENUM type, const SUBBLOCK_TYPE& candidate,
                                    DEV_ELEMENT_ENUM* out) const;
    const BLOCK_TYPE_PREFERENCES* get_block_type_preferences(DEV_ELEMENT_ENUM type) const;
    const std::vector<BLOCK_INFO>& get_best_block_info_at_coord() const { return m_best_block_info_at_coord; }
    DEV_ELEMENT_ENUM get_preferred_src_blk_type(DEV_ELEMENT_ENUM type) const;
    unsigned get_default_lab_subblk_gid() const { return m_default_lab_subblk_gid; }
    DEV_ELEMENT_ENUM get_default_lab_subblk_elem() const { return m_default_lab_subblk_elem; }
    bool use_new_sampling_path_construction() const { return m_use_new_sampling_path_construction; }
    bool arch_use_z_coordinates() const { return m_arch_use_z_coordinates; }
    const TAPI_ADVANCED_SPICE_RC* get_model(int timing_model) const;

private:
    // Whether a composite block of `type` with `phys` has the source and sink
    // sub-blocks its type's preferences name.
    bool composite_qualifies(DEV_ELEMENT_ENUM type, const DYGR_BLK_PHYSICAL_IMPLEMENTATION* phys) const;
    bool find_matching_in(DEV_ELEMENT_ENUM type, const SUBBLOCK_TYPE* candidates, std::size_t count,
                          DEV_ELEMENT_ENUM* out) const;
    void create_advanced_spice_rc_models(bool create_second_model);
    void delete_advanced_spice_rc_models();
    void init_block_type_preferences();
    void set_default_block_type_preferences();
    void init_best_block_info_at_coord();
    void init_preferred_src_blk_types();
    void init_default_lab_subblock();
    void set_block_type_port_types(DEV_ELEMENT_ENUM type, int oport, int iport);
    void move_oport_type_to_children(s_tim_delay_tree_node* node) const;
    s_tim_delay_tree_node* create_block_node(const s_tim_delay_tree_node* re_node, bool as_source, bool match_z, int z);
    // The sink block node of a path's last routing node, its input port fixed up after a LAB or local line.
    s_tim_delay_tree_node* create_sink_node(const s_tim_delay_tree_node* last_re_node, bool match_z, int z);
    void get_connection_subblock(const POSITION& position, const BLOCK_INFO& block, unsigned block_gid, bool as_source,
                                 bool match_z, int z, unsigned* gid, DEV_ELEMENT_ENUM* type) const;
    void fix_up_sink_iport_type(const s_tim_delay_tree_node* last_re_node, s_tim_delay_tree_node* sink_node) const;
    s_tim_delay_tree_node* chain_of(const std::vector<unsigned>& gids, s_tim_delay_tree_node** last) const;
    int basic_int(int key, int fallback) const;
    bool is_router(const s_tim_delay_tree_node* node) const;

    std::map<int, TAPI_ADVANCED_SPICE_RC*> m_tapi_advanced_spice_rc_container;
    unsigned m_num_fdi_paths_sampled = 0;
    std::vector<int> m_blk_type_index;
    std::vector<BLOCK_TYPE_PREFERENCES> m_block_type_preferences;
    std::vector<DEV_ELEMENT_ENUM> m_preferred_src_blk_type_for_dev_element;
    std::vector<BLOCK_INFO> m_best_block_info_at_coord;
    std::vector<unsigned> m_best_block_gid_at_coord;  // the gid of each best block, beside its entry
    unsigned m_default_lab_subblk_gid = DEV_ILLEGAL_GLOBAL_ID;
    DEV_ELEMENT_ENUM m_default_lab_subblk_elem = DEV_ELEMENT_MAX;
    bool m_arch_use_z_coordinates = false;
    DEV_DEVICE* m_dev_device = nullptr;
    DYGR_DIE_INFO* m_dygr_die_info = nullptr;
    DYGR_DIE_INFO_BODY* m_dygr_die_info_body = nullptr;
    DYGR_PLACE_INFO* m_place_info = nullptr;
    DEV_FAMILY_ENUM m_family = static_cast<DEV_FAMILY_ENUM>(0);
    DEV_FAMILY_ENUM m_base_family = static_cast<DEV_FAMILY_ENUM>(0);
    bool m_use_new_sampling_path_construction = false;
};
