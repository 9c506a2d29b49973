// The family-8 small embedded-RAM module ("m10k"): its registrar and its
// translator, which puts memory atoms into their blocks' records and, per
// record, reads the block description the record carries, checks the
// block's clock, enable and clear signals, writes the RAM mode and gives
// every unset block setting its default.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "u2b2_module.h"
#include "vtl_hash_lite_sys.h"

class DBCM_INSTANCE;

class VX_EXPORT U2B2_QM_M10K_REGISTRAR : public U2B2_MODULE_REGISTRAR {
public:
    // The module "m10k" for family 8, null for any other.
    U2B2_MODULE* create(DEV_FAMILY_ENUM family) override;
};

class VX_EXPORT U2B2_QM_M10K_TRANSLATOR_MODULE : public U2B2_TRANSLATOR_MODULE {
public:
    static constexpr int32_t INVALID = -1;
    static constexpr int PORT_B = 1;
    static constexpr int NUM_SLOTS = 11;
    // The slots the properties fill (INCLK .. OUTCLR); 9 and 10 stay unfilled and unchecked.
    static constexpr int NUM_CHECKED_SLOTS = 9;
    enum SLOT { INCLK, DINCLK, INCLK_ENABLE, CORECLK, CORECLK_ENABLE, OUTCLK, OUTCLK_ENABLE, ADDCLR, OUTCLR };

    using SIGNAL = std::pair<int32_t, int32_t>;  // (LEIM value, PORT value)
    using SIGNAL_MAP = VTL_HASH_LITE<unsigned, SIGNAL, VTL_OPS<unsigned>>;

    struct PORT {
        int32_t data_width = 0;
        bool data_out_registered = false;
        SIGNAL slots[NUM_SLOTS];
    };
    struct BLOCK {
        int32_t logical_mode = 0;
        bool packed = false;
        bool flow_thru = false;
        int32_t write_mode = 0;
        int32_t bist_enabled = 0;
        bool initialized = false;
        int32_t content_view_address_width = 0;
        int32_t content_view_data_width = 0;
        bool wide = false;
    };

    void group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist, const DBCM_DEVICE* device,
                     U2B2_CFG_DB* db) override;
    void translate(U2B2_CONFIG* config, DBCM_CHIP* chip) override;

    const BLOCK& get_block() const { return m_block; }
    const PORT& get_port(int port) const { return m_ports[port]; }
    const SIGNAL_MAP& get_signal_map() const { return m_input_port_to_signal_hash; }
    // The RAM-mode value of a logical mode; internal error "Unknown RAM Mode".
    static const char* ram_mode_value(int32_t logical_mode, bool wide);

private:
    // Sets the setting when the instance does not hold it; a held value that
    // differs is an internal error when `strict`.
    static void set_setting(DBCM_INSTANCE& instance, const char* setting, const char* value, bool strict);

    PORT m_ports[2];
    BLOCK m_block;
    // Kept for the translator's life: a later record still finds an earlier record's signals.
    SIGNAL_MAP m_input_port_to_signal_hash;
};
