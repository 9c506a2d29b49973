// The Caldrix M20K memory-block module ("m20k", families 41 and 10): its
// registrar and its translator, which puts the memory atoms into their
// blocks' records and, per record, derives the block description and the
// control-signal table from the atoms and the routing the creator bound,
// writes the core settings, the signal selections of the secondary
// multiplexers and the 128 memory rows, and gives every unset block setting
// its default.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "u2b2_module.h"
#include "vtl_bool_vector_sys.h"
#include "vtl_hash_lite_sys.h"

class DBCM_INSTANCE;

class VX_EXPORT U2B2_XJ_M20K_REGISTRAR : public U2B2_MODULE_REGISTRAR {
public:
    // The module "m20k" for families 41 and 10, null for any other.
    U2B2_MODULE* create(DEV_FAMILY_ENUM family) override;
};

class VX_EXPORT U2B2_XJ_M20K_TRANSLATOR_MODULE : public U2B2_TRANSLATOR_MODULE {
public:
    static constexpr int PORT_A = 0;
    static constexpr int PORT_B = 1;
    static constexpr int NUM_SLOTS = 11;
    static constexpr int32_t NO_PORT = 9224;
    static constexpr int32_t NO_LEIM = 38;
    static constexpr int ROW_BITS = 160;
    static constexpr int CONTENT_BITS = 20480;
    enum SLOT { INCLK, DINCLK, INCLK_ENABLE, CORECLK, CORECLK_ENABLE, OUTCLK, OUTCLK_ENABLE, ADDCLR, OUTCLR, RE, WE };

    using SIGNAL = std::pair<int32_t, int32_t>;  // (LEIM index, port type)
    using LEIM_MAP = VTL_HASH_LITE<unsigned, SIGNAL, VTL_OPS<unsigned>>;

    struct PORT {
        int32_t width_mode = 0;
        bool registered = false;
        SIGNAL signals[NUM_SLOTS];
    };
    struct BLOCK {
        int32_t ram_mode = 0;
        bool packed = false;
        bool flow_thru[2] = {false, false};
        int32_t write_mode[2] = {0, 0};
        bool bist = false;
        bool initialized = false;
        bool ecc = false;
        bool ecc_pipelined = false;
        bool wide = false;
    };

    void group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist, const DBCM_DEVICE* device,
                     U2B2_CFG_DB* db) override;
    void translate(U2B2_CONFIG* config, DBCM_CHIP* chip) override;

    // The LEIM input that carries the port type's signal into the block.
    int32_t get_leim_from_ibr(const U2B2_CONFIG* config, int32_t port_type) const;

    const BLOCK& get_block() const { return m_block; }
    const PORT& get_port(int port) const { return m_ports[port]; }
    const LEIM_MAP& get_leim_map() const { return m_input_port_to_signal_hash; }

    // The 128 memory rows of a block from its contents as the repacking lays
    // them (bit b of the word at address a at b x 2^d + a, d the address
    // width of the port's width mode): rows 0-127 from port A's view; when
    // packed, rows 0-63 from port A's half and 64-127 from port B's, each
    // half at d - 1, port B's from bit 10240 on. Rows of a width-32 block
    // with ECC go through encode_ecc_row. `rows` gets 128 rows of 160 bits.
    static void build_eram_rows(const VTL_BOOL_VECTOR& contents, int32_t width_a, int32_t width_b, bool packed,
                                bool ecc, std::vector<VTL_BOOL_VECTOR>* rows);
    // Rewrites each of the four columns c of an x32 row (row bits c, c + 4,
    // ..., c + 156, in that order) as one 40-bit codeword: the column's 32
    // data bits (its entries the x32 placement fills, in entry order) at the
    // codeword positions that are not 5j + 3, then check bits 0 to 7 at
    // positions 5j + 3, each the exclusive-or of the other positions its
    // matrix row selects, computed in turn. Codeword position k goes back to
    // row bit 4k + c.
    static void encode_ecc_row(VTL_BOOL_VECTOR& row);

private:
    void describe_block(const U2B2_CONFIG* config);
    void fill_leim_map(const U2B2_CONFIG* config);
    void fill_signal_table(const U2B2_CONFIG* config);
    void write_core_settings(DBCM_INSTANCE& instance) const;
    void write_fast_write(DBCM_INSTANCE& instance, int port) const;
    void write_s0_selections(DBCM_INSTANCE& instance) const;
    void write_s0_clock_inputs(DBCM_INSTANCE& instance) const;
    void write_s1_clocks(DBCM_INSTANCE& instance) const;
    void write_s1_clears(DBCM_INSTANCE& instance) const;
    void write_eram_rows(DBCM_INSTANCE& instance);
    int32_t leim_of(int32_t port_type) const;

    PORT m_ports[2];
    BLOCK m_block;
    // Kept for the translator's life; each record replaces the values.
    LEIM_MAP m_input_port_to_signal_hash;
    VTL_BOOL_VECTOR m_contents;
};
