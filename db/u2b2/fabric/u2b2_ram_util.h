// U2B2_RAM_UTIL: what the mapping flow asks a memory atom (a block-RAM "RAM"
// atom or a logic-memory "LUTRAM" atom) about itself: widths and address
// ranges per port, operation, read-during-write and write modes, the clocks,
// clears and clock enables of its registers, its contents and the physical
// port of the block it sits on; and the repacking of a memory block's initial
// contents from its atoms' logical layouts into the block's physical one.
// Every answer comes from the atom's cell parameters through its node. Static
// members only; the one state is three caches filled on first use.
#pragma once

#include <cstdint>

#include "astr_data_enums_auto.h"
#include "cellgenapi.h"
#include "u2b2_netlist.h"
#include "vtl_bool_vector_sys.h"
#include "vtl_enum_flag_sys.h"
#include "vx_export.h"

class U2B2_CONFIG;
enum DB_OUTPUT_PORT_TYPE : int;

class VX_EXPORT U2B2_RAM_UTIL {
public:
    // The register kind whose clock enable is asked for.
    enum REGISTER_TYPE : int { INPUT_CLOCK_REGISTER = 0, CORE_CLOCK_REGISTER = 1, OUTPUT_REGISTER = 2 };

    // A port's flags: 87 members of CDB_RAM_FLAG_ENUM.
    using RAM_FLAGS = VTL_ENUM_FLAG<CDB_RAM_FLAG_ENUM, 87>;
    using NODE_PTR = U2B2_NETLIST::U2B2_AUTO_PTR<U2B2_NETLIST::NODE>;
    using OTERM_PTR = U2B2_NETLIST::U2B2_AUTO_PTR<U2B2_NETLIST::OTERM>;

    // The port numbers the queries pass and answer.
    static constexpr int DB_CLOCK0 = 33;
    static constexpr int DB_CLOCK1 = 34;
    static constexpr int DB_CLEAR0 = 37;
    static constexpr int DB_CLEAR1 = 38;
    static constexpr int DB_ENABLE0 = 39;
    static constexpr int DB_ENABLE1 = 40;
    static constexpr int DB_ENABLE2 = 41;
    static constexpr int DB_ENABLE3 = 42;
    static constexpr int DB_PORT_A_DATAOUT = 41;
    static constexpr int DB_PORT_B_DATAOUT = 42;
    // No port.
    static constexpr int NO_PORT = 9224;

    U2B2_RAM_UTIL() = delete;

    // Parameters as the node reports them.
    static unsigned get_address_width(const NODE_PTR& node, CDB_RAM_PORT_ENUM port);
    static unsigned get_byte_enable_width(const NODE_PTR& node, CDB_RAM_PORT_ENUM port);
    static unsigned get_data_width(const NODE_PTR& node, CDB_RAM_PORT_ENUM port);
    static unsigned get_data_width_mode(const NODE_PTR& node, CDB_RAM_PORT_ENUM port);
    static unsigned get_first_address(const NODE_PTR& node, CDB_RAM_PORT_ENUM port);
    static unsigned get_last_address(const NODE_PTR& node, CDB_RAM_PORT_ENUM port);
    static CDB_RAM_PORT_ENUM get_physical_port(const NODE_PTR& node);
    static CDB_RAM_PORT_ENUM get_content_view(const NODE_PTR& node);
    static CDB_ECC_PIPELINE_STAGE_ENABLED_ENUM get_ecc_pipeline_stage_enabled(const NODE_PTR& node);
    static VTL_BOOL_VECTOR get_content(const NODE_PTR& node);
    static RAM_FLAGS get_ram_mode_by_value(const NODE_PTR& node, CDB_RAM_PORT_ENUM port);

    // The node's BIST enable when the ini switch
    // m20k_allow_use_of_bist_feature is on (read once), else 1.
    static CDB_BIST_ENA_ENUM get_bist_ena(const NODE_PTR& node);
    static unsigned get_address_width_by_data_width_mode(unsigned mode);
    static bool ram_mode_is(const NODE_PTR& node, CDB_RAM_PORT_ENUM port, CDB_RAM_FLAG_ENUM flag);
    static CDB_RAM_FLAG_ENUM get_ram_mode(const NODE_PTR& node);
    static bool get_same_port_flow_thru(const NODE_PTR& node, CDB_RAM_PORT_ENUM port);
    static CDB_RAM_FLAG_ENUM get_write_mode(const NODE_PTR& node, CDB_RAM_PORT_ENUM port);
    static DB_INPUT_PORT_TYPE get_clock_used(const NODE_PTR& node, DB_INPUT_PORT_TYPE input);
    static DB_INPUT_PORT_TYPE get_clock_used(const NODE_PTR& node, DB_OUTPUT_PORT_TYPE output);
    static DB_INPUT_PORT_TYPE get_clear_used(const NODE_PTR& node, DB_INPUT_PORT_TYPE input);
    static DB_INPUT_PORT_TYPE get_clear_used(const NODE_PTR& node, DB_OUTPUT_PORT_TYPE output);
    static DB_INPUT_PORT_TYPE get_enable_for_clock(const NODE_PTR& node, DB_INPUT_PORT_TYPE clock,
                                                   REGISTER_TYPE kind);
    // The slice record behind a data-out term ("PORTADATAOUT" or
    // "PORTBDATAOUT"), from the cell-generation interface.
    static const CDB_RAM_SLICE_INFO& get_slice_info(const NODE_PTR& node, const OTERM_PTR& oterm);

    // Copies the source literal (logical_depth bits from source literal x
    // logical_depth) of `old_content` into `content` from bit new_literal x
    // depth + offset on. The whole written range must lie inside `content`.
    static void set_mif(VTL_BOOL_VECTOR& content, int new_literal, const VTL_BOOL_VECTOR& old_content,
                        int old_literal, int offset, int logical_depth, int depth);
    // Replaces `content` by the contents of the record's atoms in the block's
    // physical layout (`capacity` bits in the block); leaves it unchanged
    // when the computed size is not positive.
    static void pre_process_memory_initialization(const U2B2_CONFIG& config, int capacity,
                                                  VTL_BOOL_VECTOR& content);
};
