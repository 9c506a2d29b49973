// The 48-pad IO tile creator over small tile netlists of its own test device
// (u2b2_io48tile_test_support.h): the records and their tree, pad indices,
// the output and input path walks with their outcomes and refusals, the
// buffer pairs, serializer, lane and IO PLL records, both port maps of every
// block kind and the inversion bits.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "u2b2_io48tile_test_support.h"

using namespace io48test;
using ACCESS = U2B2_XJ_IO48TILE_TEST_ACCESS;
using STRINGS = std::vector<std::string>;

namespace {

const std::string DDR = "fpga/IO48_DDR_X1Y0";
const std::string LVDS = "fpga/IO48_LVDS_X2Y0";

class Io48Tile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(env().tables_loaded);
        ASSERT_TRUE(env().blocks_read);
    }
    // Loads, makes the tile record of x and populates it.
    U2B2_CONFIG* populate(const ATOMS& atoms, int x = DDR_X) {
        EXPECT_TRUE(env().load(atoms));
        U2B2_CONFIG* tile = env().tile(x);
        EXPECT_NE(tile, nullptr);
        if (tile) env().creator.populate_config(tile, nullptr, nullptr);
        return tile;
    }
    // The internal error of populating (empty when none).
    std::string populate_error(const ATOMS& atoms, int x = DDR_X) {
        EXPECT_TRUE(env().load(atoms));
        U2B2_CONFIG* tile = env().tile(x);
        return internal_error_of([&] { env().creator.populate_config(tile, nullptr, nullptr); });
    }
    void both_maps(U2B2_CONFIG* tile) {
        env().creator.port_map_timing(&env().port_map_db, tile, env().chip);
        env().creator.port_map_top_level(&env().port_map_db, tile, env().chip);
    }

    ENV& env() { return *m_env; }
    // A new environment for the next case of a table.
    void fresh() {
        m_env.reset();
        m_env.reset(new ENV());
    }
    std::unique_ptr<ENV> m_env{new ENV()};
};

// ---- records ------------------------------------------------------------------------------

TEST_F(Io48Tile, RecordsOfBothTileTypesCarryTheirTreeAndOtherTypesNone) {
    U2B2_CONFIG* ddr = env().tile(DDR_X);
    U2B2_CONFIG* lvds = env().tile(LVDS_X);
    ASSERT_NE(ddr, nullptr);
    ASSERT_NE(lvds, nullptr);
    EXPECT_STREQ("io48tile", ddr->get_module().cname());
    EXPECT_STREQ("io_48_ddr_tile", ddr->get_type().cname());
    EXPECT_STREQ("io_48_lvds_tile", lvds->get_type().cname());
    EXPECT_EQ("IO48_DDR_X1Y0", ENV::symbol(ddr, "UID"));
    for (const char* path : {"xio_center/pm_iopll", "xio_lane_ddr_wrapper_3/xio_ddrio_buf_x2_5",
                             "xio_lane_ddr_wrapper_0/xio_12_lane/ioereg_top_11_/ioereg_pnr",
                             "xio_lane_ddr_wrapper_2/xio_12_lane/ioereg_top_0_/gpio_wrapper/gpio_reg/xio_gpio_ireg/"
                             "xinv_fr_in_clk"}) {
        const U2B2_CONFIG* c = ENV::child(ddr, path);
        ASSERT_NE(c, nullptr) << path;
        EXPECT_STREQ("io_48_ddr_tile", c->get_type().cname()) << path;
    }
    EXPECT_NE(ENV::child(lvds, "xio_lane_lvds_wrapper_1/xio_serdes_dpa5"), nullptr);
    EXPECT_EQ(ENV::child(ddr, "xio_lane_lvds_wrapper_0"), nullptr);

    U2B2_CFG_DB other;
    env().creator.create_configs(env().bcm->get_intent_instance(env().bcm->get_path("OTHER_X3Y0")), &other);
    EXPECT_FALSE(other.config_exists(env().bcm->get_path("OTHER_X3Y0")->get_symbol()));
    EXPECT_TRUE(env().creator.run_on_empty_blocks());
}

TEST_F(Io48Tile, EmptyTileNeedsItsBridgeAndRecordsNothing) {
    U2B2_CONFIG* tile = env().tile(DDR_X);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ("bridge != NULL", internal_error_of([&] { env().creator.populate_config(tile, nullptr, nullptr); }));
    U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_LOOKUP no_netlist(nullptr, nullptr);
    tile->set_netlist_bridge(&no_netlist);
    EXPECT_EQ("atom_netlist != NULL", internal_error_of([&] { env().creator.populate_config(tile, nullptr, nullptr); }));
    ASSERT_TRUE(env().load(ATOMS()));
    tile->set_netlist_bridge(env().bridge.get());
    EXPECT_EQ("", internal_error_of([&] { env().creator.populate_config(tile, nullptr, nullptr); }));
    EXPECT_EQ(1u, tile->properties().size());  // the UID alone
    both_maps(tile);
    EXPECT_FALSE(ACCESS::has_atom(env().creator, tile));
}

TEST_F(Io48Tile, PadIndicesOfEveryAtomAndTheirFaults) {
    ATOMS atoms;
    atoms.atom(1, "CALDRIX_IO_PAD", DDR_X, 47, PAD).atom(2, "CALDRIX_DELAY_CHAIN", DDR_X, 6, DLY_A);
    atoms.atom(3, "CALDRIX_IOPLL", DDR_X, -1, 0);
    U2B2_CONFIG* tile = populate(atoms);
    EXPECT_EQ(47, tile->properties().get_int32(VSYM("1")));
    EXPECT_EQ(6, tile->properties().get_int32(VSYM("2")));
    EXPECT_EQ(-1, tile->properties().get_int32(VSYM("3")));
    EXPECT_EQ(47, ACCESS::get_pad_idx(env().creator, 1, tile->properties()));
    EXPECT_EQ("Atom 9 has no pad index in the IO tile record",
              internal_error_of([&] { ACCESS::get_pad_idx(env().creator, 9, tile->properties()); }));
    // -1 is no pad: two atoms without one are not one IO.
    EXPECT_FALSE(ACCESS::is_same_io(env().creator, env().view.get(), tile->properties(), 3, 3));
    EXPECT_TRUE(ACCESS::is_same_io(env().creator, env().view.get(), tile->properties(), 1, 1));
    EXPECT_FALSE(ACCESS::is_same_io(env().creator, env().view.get(), tile->properties(), 1, 2));
    EXPECT_EQ(std::vector<unsigned>{3}, ENV::atoms_of(ENV::child(tile, "xio_center"))) << "the IO PLL joins the centre";
    EXPECT_TRUE(ENV::atoms_of(ENV::child(tile, "xio_center/pm_iopll")).empty());
}

TEST_F(Io48Tile, PadIndexFaultsAreInternalErrors) {
    ATOMS bare;
    bare.atom(1, "CALDRIX_IO_PAD", DDR_X, -1, NO_INDEX_Z - FREE_Z);
    EXPECT_EQ("pad->is_valid_int_enum(pad_int_enum)", populate_error(bare));

    ATOMS one;
    one.atom(1, "CALDRIX_IO_PAD", DDR_X, 0, PAD);
    ASSERT_TRUE(env().load(one));
    U2B2_CONFIG* tile = env().tile(DDR_X);
    DMGR_UTILITY::set_current_device(nullptr);
    EXPECT_EQ("There is no current device to locate atoms on", internal_error_of([&] { env().creator.populate_config(tile, nullptr, nullptr); }));
    DMGR_UTILITY::set_current_device(env().device.get());
    U2B2_CFG_DB_MANAGER::get_instance()->set_location(1, GEN_COORD(0, 0, 0, 0));  // no place block there
    EXPECT_EQ("gid != DEV_ILLEGAL_GLOBAL_ID",
              internal_error_of([&] { env().creator.populate_config(tile, nullptr, nullptr); }));
}

}  // namespace

namespace {

// ---- output path --------------------------------------------------------------------------

// Atoms of the output cases, all at pad 5 of the DDR tile.
enum : unsigned { PAD_ID = 1, OBUF_ID, CORE_ID, DLY_ID, DLY2_ID, FF_ID, DDIO_ID, HI_ID, LO_ID, OE_FF_ID, OE_CORE_ID,
                  OE_DDIO_ID, SERDES_ID };
constexpr int P = 5;

ATOMS& ff(ATOMS& a, unsigned id, int x, int slot) {
    return a.atom(id, "CALDRIX_FF", x, P, slot).in(19).in(7).in(8).in(6).in(1).in(29).in(31).out(10);
}
ATOMS& ddio_out(ATOMS& a, unsigned id, int slot, int sync = 0, int async = 0) {
    return a.atom(id, "CALDRIX_DDIO_OUT", DDR_X, P, slot).in(549).in(548).in(7).in(8).in(71).in(72).out(3)
        .param("enum", 81, sync).param("enum", 82, async);
}
ATOMS& dly(ATOMS& a, unsigned id, int slot) { return a.atom(id, "CALDRIX_DELAY_CHAIN", DDR_X, P, slot).in(19).out(3); }

struct OUTPUT_CASE {
    const char* name;
    std::function<void(ATOMS&)> build;
    const char* mode;
    const char* fr_hr;
    bool delay;
    const char* sync_async;
    std::vector<unsigned> oreg;
    std::vector<unsigned> out_dly;
    const char* ereg_mode;
    std::vector<unsigned> ereg;
};

TEST_F(Io48Tile, OutputPathOutcomes) {
    const OUTPUT_CASE cases[] = {
        {"core logic", [](ATOMS& a) { a.core(CORE_ID).connect(CORE_ID, 3, OBUF_ID, 9); },
         "COMBI_MODE", "FULL_RATE", false, "NO_RESET/NO_RESET", {PAD_ID, OBUF_ID}, {}, "STATIC_MODE", {}},
        {"delay chain, core logic",
         [](ATOMS& a) {
             dly(a.core(CORE_ID), DLY_ID, DLY_A).connect(CORE_ID, 3, DLY_ID, 19).connect(DLY_ID, 3, OBUF_ID, 9);
         },
         "COMBI_MODE", "FULL_RATE", true, "NO_RESET/NO_RESET", {PAD_ID, OBUF_ID, DLY_ID}, {}, "STATIC_MODE", {}},
        {"register of the IO with clears",
         [](ATOMS& a) {
             ff(a.core(CORE_ID), FF_ID, DDR_X, FF_OUT).connect(FF_ID, 10, OBUF_ID, 9);
             a.connect(CORE_ID, 3, FF_ID, 6).connect(CORE_ID, 3, FF_ID, 29);
         },
         "SDR_MODE", "FULL_RATE", false, "CLEAR/CLEAR", {PAD_ID, OBUF_ID, FF_ID}, {}, "STATIC_MODE", {}},
        {"delay chain, register with presets",
         [](ATOMS& a) {
             dly(ff(a.core(CORE_ID), FF_ID, DDR_X, FF_OUT), DLY_ID, DLY_A);
             a.connect(FF_ID, 10, DLY_ID, 19).connect(DLY_ID, 3, OBUF_ID, 9);
             a.connect(CORE_ID, 3, FF_ID, 1).connect(CORE_ID, 3, FF_ID, 31);
         },
         "SDR_MODE", "FULL_RATE", true, "PRESET/PRESET", {PAD_ID, OBUF_ID, FF_ID}, {DLY_ID}, "STATIC_MODE", {}},
        {"register of another implementation",
         [](ATOMS& a) { ff(a, FF_ID, DDR_X, FF_PLAIN).connect(FF_ID, 10, OBUF_ID, 9); },
         "COMBI_MODE", "FULL_RATE", false, "NO_RESET/NO_RESET", {PAD_ID, OBUF_ID}, {}, "STATIC_MODE", {}},
        {"register in the core",
         [](ATOMS& a) { ff(a, FF_ID, CORE_X, 0).connect(FF_ID, 10, OBUF_ID, 9); },
         "COMBI_MODE", "FULL_RATE", false, "NO_RESET/NO_RESET", {PAD_ID, OBUF_ID}, {}, "STATIC_MODE", {}},
        {"DDIO with reset parameters",
         [](ATOMS& a) {
             ddio_out(a.core(CORE_ID), DDIO_ID, DDIO_A, 1, 2).connect(DDIO_ID, 3, OBUF_ID, 9);
             a.connect(CORE_ID, 3, DDIO_ID, 549);
         },
         "DDR_MODE", "FULL_RATE", false, "CLEAR/PRESET", {PAD_ID, OBUF_ID, DDIO_ID}, {}, "STATIC_MODE", {}},
        {"half-rate DDIO",
         [](ATOMS& a) {
             ddio_out(ddio_out(ddio_out(a, DDIO_ID, DDIO_A), HI_ID, DDIO_B), LO_ID, DDIO_C);
             a.connect(DDIO_ID, 3, OBUF_ID, 9).connect(HI_ID, 3, DDIO_ID, 549).connect(LO_ID, 3, DDIO_ID, 548);
         },
         "DDR_MODE", "HALF_RATE", false, "NO_RESET/NO_RESET", {PAD_ID, OBUF_ID, DDIO_ID, HI_ID, LO_ID}, {},
         "STATIC_MODE", {}},
        {"registered enable",
         [](ATOMS& a) {
             ff(ff(a.core(CORE_ID), FF_ID, DDR_X, FF_OUT), OE_FF_ID, DDR_X, FF_OE);
             a.connect(FF_ID, 10, OBUF_ID, 9).connect(OE_FF_ID, 10, OBUF_ID, 21).connect(CORE_ID, 3, OE_FF_ID, 19);
         },
         "SDR_MODE", "FULL_RATE", false, "NO_RESET/NO_RESET", {PAD_ID, OBUF_ID, FF_ID}, {}, "REG_MODE",
         {OBUF_ID, OE_FF_ID}},
        {"registered enable behind a DDIO, fed by a DDIO",
         [](ATOMS& a) {
             ddio_out(ddio_out(a.core(CORE_ID), DDIO_ID, DDIO_A), OE_DDIO_ID, DDIO_B);
             ff(a, OE_FF_ID, DDR_X, FF_OE);
             a.connect(DDIO_ID, 3, OBUF_ID, 9).connect(CORE_ID, 3, DDIO_ID, 549);
             a.connect(OE_FF_ID, 10, OBUF_ID, 21).connect(OE_DDIO_ID, 3, OE_FF_ID, 19);
         },
         "DDR_MODE", "FULL_RATE", false, "NO_RESET/NO_RESET", {PAD_ID, OBUF_ID, DDIO_ID}, {}, "REG_DLY_MODE",
         {OBUF_ID, OE_FF_ID, OE_DDIO_ID}},
        {"combinational enable",
         [](ATOMS& a) {
             a.core(CORE_ID).core(OE_CORE_ID).connect(CORE_ID, 3, OBUF_ID, 9).connect(OE_CORE_ID, 3, OBUF_ID, 21);
         },
         "COMBI_MODE", "FULL_RATE", false, "NO_RESET/NO_RESET", {PAD_ID, OBUF_ID}, {}, "COMBI_MODE", {OBUF_ID}},
    };
    for (const OUTPUT_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        ATOMS atoms;
        atoms.output_pad(PAD_ID, OBUF_ID, DDR_X, P);
        c.build(atoms);
        U2B2_CONFIG* tile = populate(atoms);
        ASSERT_NE(tile, nullptr);
        const U2B2_CONFIG* reg = ENV::child(tile, ENV::gpio(P));
        const U2B2_CONFIG* oreg = ENV::child(reg, "xio_gpio_oreg");
        const U2B2_CONFIG* ereg = ENV::child(reg, "xio_gpio_ereg");
        EXPECT_EQ(c.mode, ENV::symbol(oreg, "mode"));
        EXPECT_EQ(c.fr_hr, ENV::symbol(oreg, "fr_hr"));
        EXPECT_EQ(c.delay, oreg->properties().get_bool(VSYM("has_delay_chain")));
        EXPECT_EQ(c.sync_async, ENV::symbol(oreg, "sync_mode") + "/" + ENV::symbol(oreg, "async_mode"));
        EXPECT_EQ(c.oreg, ENV::atoms_of(oreg));
        EXPECT_EQ(c.out_dly, ENV::atoms_of(ENV::child(reg, "xio_gpio_out_dly_chn")));
        const bool registered = std::string(c.mode) != "COMBI_MODE";
        EXPECT_EQ(registered, ENV::child(oreg, "xinv_nceout")->properties().get_bool(VSYM("is_inverted")));
        EXPECT_EQ(c.ereg_mode, ENV::symbol(ereg, "mode"));
        EXPECT_EQ(c.ereg, ENV::atoms_of(ereg));
        if (std::string(c.name) == "half-rate DDIO") {
            EXPECT_EQ(HI_ID, static_cast<unsigned>(oreg->properties().get_int32(VSYM("hr_ddio_hi"))));
            EXPECT_EQ(LO_ID, static_cast<unsigned>(oreg->properties().get_int32(VSYM("hr_ddio_lo"))));
        }
        if (std::string(c.ereg_mode) == "REG_DLY_MODE") EXPECT_EQ("HALF_RATE", ENV::symbol(ereg, "fr_hr"));
        // The buffer joins its buffer pair, half 0 of pair 5.
        const U2B2_CONFIG* pair = ENV::child(tile, "xio_lane_ddr_wrapper_0/xio_ddrio_buf_x2_5");
        EXPECT_EQ(std::vector<unsigned>{OBUF_ID}, ENV::atoms_of(pair));
        EXPECT_EQ("OUTPUT", ENV::symbol(pair, "IO_MODE_0"));
    }
}

TEST_F(Io48Tile, OutputPathBehindASerializerRecordsNothing) {
    ATOMS atoms;
    atoms.output_pad(PAD_ID, OBUF_ID, LVDS_X, P);
    atoms.atom(SERDES_ID, "CALDRIX_IO_SERDES_DPA", LVDS_X, -1, 0).out(4604).connect(SERDES_ID, 4604, OBUF_ID, 9);
    atoms.param("enum", 8539, 2);  // refused only when the serializer itself is walked
    EXPECT_TRUE(env().load(atoms));
    U2B2_CONFIG* tile = env().tile(LVDS_X);
    tile->remove_atom(SERDES_ID);
    env().creator.populate_config(tile, nullptr, nullptr);
    const U2B2_CONFIG* reg = ENV::child(tile, ENV::gpio(P, true));
    EXPECT_EQ("<none>", ENV::symbol(ENV::child(reg, "xio_gpio_oreg"), "mode"));
    EXPECT_EQ("<none>", ENV::symbol(ENV::child(reg, "xio_gpio_ereg"), "mode"));
    EXPECT_TRUE(ENV::atoms_of(ENV::child(reg, "xio_gpio_oreg")).empty());
}

TEST_F(Io48Tile, OutputPathRefusals) {
    const struct {
        const char* name;
        std::function<void(ATOMS&)> build;
        const char* error;
    } cases[] = {
        {"two delay chains",
         [](ATOMS& a) {
             dly(dly(a, DLY_ID, DLY_A), DLY2_ID, DLY_B).connect(DLY_ID, 3, OBUF_ID, 9).connect(DLY2_ID, 3, DLY_ID, 19);
         },
         "prev_atom_type == obuf"},
        {"clear and load",
         [](ATOMS& a) {
             ff(a.core(CORE_ID), FF_ID, DDR_X, FF_OUT).connect(FF_ID, 10, OBUF_ID, 9);
             a.connect(CORE_ID, 3, FF_ID, 6).connect(CORE_ID, 3, FF_ID, 1);
         },
         "!is_connected(load_iterm)"},
        {"registered enable of a combinational output",
         [](ATOMS& a) {
             ff(a.core(CORE_ID), OE_FF_ID, DDR_X, FF_OE).connect(CORE_ID, 3, OBUF_ID, 9);
             a.connect(OE_FF_ID, 10, OBUF_ID, 21).connect(CORE_ID, 3, OE_FF_ID, 19);
         },
         "oreg_mode_sym == DDR_MODE || oreg_mode_sym == SDR_MODE"},
        {"a DDIO without its data driver",
         [](ATOMS& a) { ddio_out(a, DDIO_ID, DDIO_A).connect(DDIO_ID, 3, OBUF_ID, 9); },
         "Atom 7: port IN_0549 has no driver"},
        {"a buffer without its enable input",
         [](ATOMS& a) {
             a.atom(OBUF_ID + 100, "CALDRIX_IO_OBUF", DDR_X, 6, OBUF).in(9).out(114);
             a.atom(PAD_ID + 100, "CALDRIX_IO_PAD", DDR_X, 6, PAD).in(24).connect(OBUF_ID + 100, 114, PAD_ID + 100, 24);
         },
         "Atom 102: port OUTPUT_ENABLE is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        ATOMS atoms;
        atoms.output_pad(PAD_ID, OBUF_ID, DDR_X, P);
        c.build(atoms);
        EXPECT_EQ(c.error, populate_error(atoms));
    }
}

}  // namespace
