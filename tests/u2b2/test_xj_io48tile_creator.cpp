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

#include "devcore_test_support.h"
#include "u2b2_io48tile_test_support.h"

using namespace io48test;
using devtest::internal_error_of;
using ACCESS = U2B2_XJ_IO48TILE_TEST_ACCESS;
using STRINGS = std::vector<std::string>;

namespace {

// These are the root names of the two tiles under test. A port's expected path begins with one of
// them: the map tests copy the matching name into base and put it in front of each path they
// compare.
const std::string DDR = "IO48_DDR_X1Y0";
const std::string LVDS = "IO48_LVDS_X2Y0";

// Each test gets its own fixture object and therefore its own environment, which holds the device,
// the netlist, the creator and the port map database. Tests that walk a table of cases call
// fresh() at the top of the loop, so the same atom ids can be used again in the next case.
class Io48Tile : public ::testing::Test {
protected:
    // A fatal assertion here makes gtest skip the test body. No test therefore runs against a
    // device whose tables or block descriptions failed to load.
    void SetUp() override {
        ASSERT_TRUE(env().tables_loaded);
        ASSERT_TRUE(env().blocks_read) << env().load_error;
    }
    // Loads, makes the tile record of x and populates it.
    U2B2_CONFIG* populate(const ATOMS& atoms, int x = DDR_X) {
        // gtest's ASSERT macros need a function returning void, so this helper reports with EXPECT
        // and goes on. When the record is missing it returns null, and a caller that wants to stop
        // there has to assert on the result itself.
        EXPECT_TRUE(env().load(atoms)) << env().load_error;
        U2B2_CONFIG* tile = env().tile(x);
        EXPECT_NE(tile, nullptr);
        if (tile) env().creator.populate_config(tile, nullptr, nullptr);
        return tile;
    }
    // The internal error of populating (empty when none).
    std::string populate_error(const ATOMS& atoms, int x = DDR_X) {
        // The load has to succeed even for netlists that the creator refuses: the error text
        // wanted here comes from populate_config alone. The empty string means that the population
        // ran through, so comparing with a message also fails when no error is raised.
        EXPECT_TRUE(env().load(atoms)) << env().load_error;
        U2B2_CONFIG* tile = env().tile(x);
        return internal_error_of([&] { env().creator.populate_config(tile, nullptr, nullptr); });
    }
    // The timing pass runs before the top-level pass and both write to the same database. The
    // records must have been populated first. Tests that need a single pass, or the reverse order,
    // call the creator directly.
    void both_maps(U2B2_CONFIG* tile) {
        env().creator.port_map_timing(&env().port_map_db, tile, env().chip);
        env().creator.port_map_top_level(&env().port_map_db, tile, env().chip);
    }

    ENV& env() { return *m_env; }
    // A new environment for the next case of a table.
    void fresh() {
        // The old environment is destroyed before the new one is built. A single reset(new ENV())
        // would construct the second while the first still existed, and the environment's device
        // is also registered as the current device through a static call. References from env()
        // taken before this call dangle afterwards.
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
    // The last two literals are adjacent and join into one path, so the loop visits four records
    // and not five. They reach from a direct child of the tile down to an inverter inside an input
    // register, and each must carry the type of the tile it belongs to.
    for (const char* path : {"xio_center/pm_iopll", "xio_lane_ddr_wrapper_3/xio_ddrio_buf_x2_5",
                             "xio_lane_ddr_wrapper_0/xio_12_lane/ioereg_top_11_/ioereg_pnr",
                             "xio_lane_ddr_wrapper_2/xio_12_lane/ioereg_top_0_/gpio_wrapper/gpio_reg/xio_gpio_ireg/"
                             "xinv_fr_in_clk"}) {
        const U2B2_CONFIG* c = ENV::child(ddr, path);
        ASSERT_NE(c, nullptr) << path;
        EXPECT_STREQ("io_48_ddr_tile", c->get_type().cname()) << path;
    }
    // The lane wrappers depend on the tile type: the LVDS tile has serializer records below its
    // lvds wrappers, and the DDR tile has no such wrapper at all.
    EXPECT_NE(ENV::child(lvds, "xio_lane_lvds_wrapper_1/xio_serdes_dpa5"), nullptr);
    EXPECT_EQ(ENV::child(ddr, "xio_lane_lvds_wrapper_0"), nullptr);

    // A separate, empty database is used so that the lookup can find a record only if this very
    // call made one. For a block of a third type create_configs must return without adding
    // anything.
    U2B2_CFG_DB other;
    env().creator.create_configs(env().bcm->get_intent_instance(env().bcm->get_path("OTHER_X3Y0")), &other);
    EXPECT_FALSE(other.config_exists(env().bcm->get_path("OTHER_X3Y0")->get_symbol()));
    EXPECT_TRUE(env().creator.run_on_empty_blocks());
}

TEST_F(Io48Tile, EmptyTileNeedsItsBridgeAndRecordsNothing) {
    U2B2_CONFIG* tile = env().tile(DDR_X);
    ASSERT_NE(tile, nullptr);
    // The three calls go through the preconditions in order: no bridge at all, a bridge without a
    // netlist, and last a bridge over an empty netlist, which is accepted. An empty tile is no
    // error, but a tile without its bridge is.
    EXPECT_EQ("bridge != NULL", internal_error_of([&] { env().creator.populate_config(tile, nullptr, nullptr); }));
    // This bridge lives on the stack and the tile is merely pointed at it. The tile is given the
    // loaded netlist's bridge further down, before the next population.
    U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_LOOKUP no_netlist(nullptr, nullptr);
    tile->set_netlist_bridge(&no_netlist);
    EXPECT_EQ("atom_netlist != NULL", internal_error_of([&] { env().creator.populate_config(tile, nullptr, nullptr); }));
    ASSERT_TRUE(env().load(ATOMS())) << env().load_error;
    // The record was fetched before the load, so it is given the bridge of the loaded netlist by
    // hand here.
    tile->set_netlist_bridge(env().bridge.get());
    EXPECT_EQ("", internal_error_of([&] { env().creator.populate_config(tile, nullptr, nullptr); }));
    EXPECT_EQ(1u, tile->properties().size());  // the UID alone
    // Mapping a tile without atoms must also run through. The check after it makes sure that
    // neither the population nor the maps left an atom in the tile.
    both_maps(tile);
    EXPECT_FALSE(ACCESS::has_atom(env().creator, tile));
}

TEST_F(Io48Tile, PadIndicesOfEveryAtomAndTheirFaults) {
    ATOMS atoms;
    // The pad index of an atom is stored in the tile's own property table under the atom id
    // written in decimal, so atom 1 at pad 47 becomes the entry "1" = 47. The table therefore
    // shares its keys with nothing but names such as UID.
    atoms.atom(1, "CALDRIX_IO_PAD", DDR_X, 47, PAD).atom(2, "CALDRIX_DELAY_CHAIN", DDR_X, 6, DLY_A);
    // The IO PLL sits at no pad. It still gets an entry, with the value -1, so a lookup can tell
    // an atom without a pad from an atom that the tile never recorded; the latter is an internal
    // error, as atom 9 shows.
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
    // An atom at a real pad is the same IO as itself, which separates this result from the one for
    // atom 3: there the comparison fails because of the -1, although both arguments name the same
    // atom.
    EXPECT_TRUE(ACCESS::is_same_io(env().creator, env().view.get(), tile->properties(), 1, 1));
    EXPECT_FALSE(ACCESS::is_same_io(env().creator, env().view.get(), tile->properties(), 1, 2));
    EXPECT_EQ(std::vector<unsigned>{3}, ENV::atoms_of(ENV::child(tile, "xio_center"))) << "the IO PLL joins the centre";
    EXPECT_TRUE(ENV::atoms_of(ENV::child(tile, "xio_center/pm_iopll")).empty());
}

TEST_F(Io48Tile, PadIndexFaultsAreInternalErrors) {
    ATOMS bare;
    // For a pad atom the place must yield a valid pad number. A place without one is refused here
    // and is not recorded as -1, the value the IO PLL of the previous test gets.
    bare.atom(1, "CALDRIX_IO_PAD", DDR_X, -1, NO_INDEX_Z - FREE_Z);
    EXPECT_EQ("pad->is_valid_int_enum(pad_int_enum)", populate_error(bare));

    ATOMS one;
    one.atom(1, "CALDRIX_IO_PAD", DDR_X, 0, PAD);
    ASSERT_TRUE(env().load(one)) << env().load_error;
    U2B2_CONFIG* tile = env().tile(DDR_X);
    // The device is taken away after the load, so that loading still works and the failure comes
    // from locating the atoms during the population. It must be put back before the next step,
    // which has to get past this check to reach its own error.
    DMGR_UTILITY::set_current_device(nullptr);
    EXPECT_EQ("There is no current device to locate atoms on", internal_error_of([&] { env().creator.populate_config(tile, nullptr, nullptr); }));
    DMGR_UTILITY::set_current_device(env().device.get());
    // The same tile is populated a second time after its atom was moved. The error shows that the
    // location is read anew on each population and that a coordinate without a block is refused.
    U2B2_CFG_DB_MANAGER::get_instance()->set_location(1, GEN_COORD(0, 0, 0, 0));  // no place block there
    EXPECT_EQ("gid != DEV_ILLEGAL_GLOBAL_ID",
              internal_error_of([&] { env().creator.populate_config(tile, nullptr, nullptr); }));
}

}  // namespace

namespace {

// ---- output path --------------------------------------------------------------------------

// Atoms of the output cases, all at pad 5 of the DDR tile.
enum : unsigned { PAD_ID = 1, OBUF_ID, CORE_ID, DLY_ID, DLY2_ID, FF_ID, DDIO_ID, HI_ID, LO_ID, OE_FF_ID, OE_CORE_ID,
                  // The ids count up from 1, and expected messages contain them as numbers: FF_ID
                  // is 6 and DDIO_ID is 7, hence "Atom 6" and "Atom 7" in the refusal tables. A
                  // new enumerator belongs at the end, or those texts no longer match.
                  OE_DDIO_ID, SERDES_ID };
// Pad 5 is position 5 of lane 0. Its buffer therefore lands in half 0 of buffer pair 5, and its
// top-level ports carry the 5 either in the name, as in iod_pb5_out, or as the index, as in
// nceout[5].
constexpr int P = 5;

// The register gets all of its ports at once, mostly unconnected, and a case then connects what it
// wants to test. Ports 6 and 29 act as asynchronous and synchronous clear, 1 and 31 as the
// matching loads. An unconnected clear or load counts as absent, so a plain ff() yields NO_RESET
// for both.
ATOMS& ff(ATOMS& a, unsigned id, int x, int slot, const char* clock = "", const char* enable = "") {
    return a.atom(id, "CALDRIX_FF", x, P, slot).in(19).in(7, 0, clock).in(8, 0, enable).in(6).in(1).in(29).in(31)
        .out(10);
}
// Unlike a register, a DDIO takes its reset kind from two parameters and not from the connected
// ports: 0 gives NO_RESET, 1 CLEAR and 2 PRESET. A call ending in 1, 2 is thus expected to record
// CLEAR for sync and PRESET for async.
ATOMS& ddio_out(ATOMS& a, unsigned id, int slot, int sync = 0, int async = 0) {
    return a.atom(id, "CALDRIX_DDIO_OUT", DDR_X, P, slot).in(549).in(548).in(7).in(8).in(71).in(72).out(3)
        .param("enum", 81, sync).param("enum", 82, async);
}
ATOMS& dly(ATOMS& a, unsigned id, int slot) { return a.atom(id, "CALDRIX_DELAY_CHAIN", DDR_X, P, slot).in(19).out(3); }

// One row holds a netlist and all that the walk back from the output buffer should record for it.
// The builder adds what lies in front of the buffer, since the pad and the buffer themselves are
// made by the loop below.
struct OUTPUT_CASE {
    const char* name;
    std::function<void(ATOMS&)> build;
    const char* mode;
    const char* fr_hr;
    // This flag tells whether a delay chain was passed on the way. It is set wherever the chain
    // atom ends up, in the output register record or in the delay chain record.
    bool delay;
    // The synchronous and the asynchronous mode are joined by a slash into one string, synchronous
    // first.
    const char* sync_async;
    // The order counts, since vectors are compared: pad and buffer first, then the atoms in the
    // order in which the walk meets them going away from the pad.
    std::vector<unsigned> oreg;
    // The delay chain is listed here only when a register stands behind it. In front of plain core
    // logic the chain joins the output register record and this list stays empty.
    std::vector<unsigned> out_dly;
    const char* ereg_mode;
    // Empty for an enable that nothing drives (STATIC_MODE). Otherwise the buffer comes first,
    // followed by the enable register and the DDIO that feeds it, if there are any.
    std::vector<unsigned> ereg;
};

TEST_F(Io48Tile, OutputPathOutcomes) {
    const OUTPUT_CASE cases[] = {
        {"core logic", [](ATOMS& a) { a.core(CORE_ID).connect(CORE_ID, 3, OBUF_ID, 9); },
         "COMBI_MODE", "FULL_RATE", false, "NO_RESET/NO_RESET", {PAD_ID, OBUF_ID}, {}, "STATIC_MODE", {}},
        {"delay chain, core logic",
         [](ATOMS& a) {
             // The connections run from driver to load, so the data goes from the core to the
             // delay chain and on to the buffer, while the walk under test goes the other way.
             // With no register behind the chain, the chain atom stays in the output register
             // record.
             dly(a.core(CORE_ID), DLY_ID, DLY_A).connect(CORE_ID, 3, DLY_ID, 19).connect(DLY_ID, 3, OBUF_ID, 9);
         },
         "COMBI_MODE", "FULL_RATE", true, "NO_RESET/NO_RESET", {PAD_ID, OBUF_ID, DLY_ID}, {}, "STATIC_MODE", {}},
        {"register of the IO with clears",
         [](ATOMS& a) {
             // Connecting ports 6 and 29 alone turns both reset modes to CLEAR. The data input of
             // the register stays open, which a register tolerates; a DDIO without a data driver
             // is refused.
             ff(a.core(CORE_ID), FF_ID, DDR_X, FF_OUT).connect(FF_ID, 10, OBUF_ID, 9);
             a.connect(CORE_ID, 3, FF_ID, 6).connect(CORE_ID, 3, FF_ID, 29);
         },
         "SDR_MODE", "FULL_RATE", false, "CLEAR/CLEAR", {PAD_ID, OBUF_ID, FF_ID}, {}, "STATIC_MODE", {}},
        {"delay chain, register with presets",
         [](ATOMS& a) {
             // The same chain as two cases before, now with a register behind it: the chain atom
             // moves to the delay chain record, and the register takes its place in the output
             // register record. Ports 1 and 31 make both reset modes PRESET.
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
             // Parameters 1 and 2 are passed as sync and async and differ on purpose, so that a
             // swap of the two would show as PRESET/CLEAR.
             ddio_out(a.core(CORE_ID), DDIO_ID, DDIO_A, 1, 2).connect(DDIO_ID, 3, OBUF_ID, 9);
             a.connect(CORE_ID, 3, DDIO_ID, 549);
         },
         "DDR_MODE", "FULL_RATE", false, "CLEAR/PRESET", {PAD_ID, OBUF_ID, DDIO_ID}, {}, "STATIC_MODE", {}},
        {"half-rate DDIO",
         [](ATOMS& a) {
             // Two more DDIOs feed the two data inputs of the one at the buffer. This is what
             // makes the path half rate: the driver of port 549 is recorded as the high one and
             // the driver of port 548 as the low one.
             ddio_out(ddio_out(ddio_out(a, DDIO_ID, DDIO_A), HI_ID, DDIO_B), LO_ID, DDIO_C);
             a.connect(DDIO_ID, 3, OBUF_ID, 9).connect(HI_ID, 3, DDIO_ID, 549).connect(LO_ID, 3, DDIO_ID, 548);
         },
         "DDR_MODE", "HALF_RATE", false, "NO_RESET/NO_RESET", {PAD_ID, OBUF_ID, DDIO_ID, HI_ID, LO_ID}, {},
         "STATIC_MODE", {}},
        {"registered enable",
         [](ATOMS& a) {
             // The enable is walked separately from port 21 of the buffer. Its register goes to
             // the enable record, so the output register record lists the data register alone.
             ff(ff(a.core(CORE_ID), FF_ID, DDR_X, FF_OUT), OE_FF_ID, DDR_X, FF_OE);
             a.connect(FF_ID, 10, OBUF_ID, 9).connect(OE_FF_ID, 10, OBUF_ID, 21).connect(CORE_ID, 3, OE_FF_ID, 19);
         },
         "SDR_MODE", "FULL_RATE", false, "NO_RESET/NO_RESET", {PAD_ID, OBUF_ID, FF_ID}, {}, "REG_MODE",
         {OBUF_ID, OE_FF_ID}},
        {"registered enable behind a DDIO, fed by a DDIO",
         [](ATOMS& a) {
             // A DDIO in front of the enable register turns REG_MODE into REG_DLY_MODE. The enable
             // record is then half rate while the output record stays full rate, so the two rates
             // are independent of each other.
             ddio_out(ddio_out(a.core(CORE_ID), DDIO_ID, DDIO_A), OE_DDIO_ID, DDIO_B);
             ff(a, OE_FF_ID, DDR_X, FF_OE);
             a.connect(DDIO_ID, 3, OBUF_ID, 9).connect(CORE_ID, 3, DDIO_ID, 549);
             a.connect(OE_FF_ID, 10, OBUF_ID, 21).connect(OE_DDIO_ID, 3, OE_FF_ID, 19);
         },
         "DDR_MODE", "FULL_RATE", false, "NO_RESET/NO_RESET", {PAD_ID, OBUF_ID, DDIO_ID}, {}, "REG_DLY_MODE",
         {OBUF_ID, OE_FF_ID, OE_DDIO_ID}},
        {"combinational enable",
         [](ATOMS& a) {
             // The enable comes straight from a second core atom. That is COMBI_MODE with the
             // buffer in the enable record, in contrast to the first case, where port 21 is open
             // and the mode is STATIC_MODE with no atoms.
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
        // The clock-enable inverter below the output register is expected to be set exactly when
        // there is a register or a DDIO. For combinational outputs the property must still exist
        // and be false.
        const bool registered = std::string(c.mode) != "COMBI_MODE";
        EXPECT_EQ(registered, ENV::child(oreg, "xinv_nceout")->properties().get_bool(VSYM("is_inverted")));
        EXPECT_EQ(c.ereg_mode, ENV::symbol(ereg, "mode"));
        EXPECT_EQ(c.ereg, ENV::atoms_of(ereg));
        // The check is tied to the name of the row, so a renamed row needs the same change here,
        // or the high and low atoms are no longer compared. The table stores the ids as signed
        // integers, hence the cast.
        if (std::string(c.name) == "half-rate DDIO") {
            EXPECT_EQ(HI_ID, static_cast<unsigned>(oreg->properties().get_int32(VSYM("hr_ddio_hi"))));
            EXPECT_EQ(LO_ID, static_cast<unsigned>(oreg->properties().get_int32(VSYM("hr_ddio_lo"))));
        }
        // The enable record has a rate of its own. REG_DLY_MODE implies HALF_RATE there whatever
        // the rate of the output register is.
        if (std::string(c.ereg_mode) == "REG_DLY_MODE") {
            EXPECT_EQ("HALF_RATE", ENV::symbol(ereg, "fr_hr"));
        }
        // The buffer joins its buffer pair, half 0 of pair 5.
        const U2B2_CONFIG* pair = ENV::child(tile, "xio_lane_ddr_wrapper_0/xio_ddrio_buf_x2_5");
        EXPECT_EQ(std::vector<unsigned>{OBUF_ID}, ENV::atoms_of(pair));
        EXPECT_EQ("OUTPUT", ENV::symbol(pair, "IO_MODE_0"));
    }
}

TEST_F(Io48Tile, OutputPathBehindASerializerRecordsNothing) {
    ATOMS atoms;
    atoms.output_pad(PAD_ID, OBUF_ID, LVDS_X, P);
    // The serializer drives the data input of the buffer. The walk back from the pad must
    // recognise it and stop before writing anything, not even a mode, to the output and enable
    // records.
    atoms.atom(SERDES_ID, "CALDRIX_IO_SERDES_DPA", LVDS_X, -1, 0).out(4604).connect(SERDES_ID, 4604, OBUF_ID, 9);
    atoms.param("enum", 8539, 2);  // refused only when the serializer itself is walked
    EXPECT_TRUE(env().load(atoms)) << env().load_error;
    U2B2_CONFIG* tile = env().tile(LVDS_X);
    // Taking the serializer out of the tile keeps the population from walking it as an atom of its
    // own, where its mode value 2 would raise an error. The netlist still contains it, so the walk
    // that starts at the pad does reach it.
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
             // On the output side one delay chain is allowed, and it must be next to the buffer.
             // Going back from the buffer the walk meets DLY_ID first; DLY2_ID then has a delay
             // chain and not the buffer as its predecessor. The input side accepts two.
             dly(dly(a, DLY_ID, DLY_A), DLY2_ID, DLY_B).connect(DLY_ID, 3, OBUF_ID, 9).connect(DLY2_ID, 3, DLY_ID, 19);
         },
         "prev_atom_type == obuf"},
        {"clear and load",
         [](ATOMS& a) {
             // Ports 6 and 1 are the asynchronous clear and load. The record holds a single mode
             // for the pair, so having both connected cannot be expressed and is refused.
             ff(a.core(CORE_ID), FF_ID, DDR_X, FF_OUT).connect(FF_ID, 10, OBUF_ID, 9);
             a.connect(CORE_ID, 3, FF_ID, 6).connect(CORE_ID, 3, FF_ID, 1);
         },
         "!is_connected(load_iterm)"},
        {"registered enable of a combinational output",
         [](ATOMS& a) {
             // The data comes from the core, so the output register record is in COMBI_MODE when
             // the enable walk finds its register. An enable register is accepted only beside a
             // registered or DDIO output.
             ff(a.core(CORE_ID), OE_FF_ID, DDR_X, FF_OE).connect(CORE_ID, 3, OBUF_ID, 9);
             a.connect(OE_FF_ID, 10, OBUF_ID, 21).connect(CORE_ID, 3, OE_FF_ID, 19);
         },
         "oreg_mode_sym == DDR_MODE || oreg_mode_sym == SDR_MODE"},
        {"a DDIO without its data driver",
         [](ATOMS& a) { ddio_out(a, DDIO_ID, DDIO_A).connect(DDIO_ID, 3, OBUF_ID, 9); },
         "Atom 7: port IN_0549 has no driver"},
        {"a buffer without its enable input",
         [](ATOMS& a) {
             // A port that is missing differs from one that is merely open: the buffer at pad 5
             // has port 21 unconnected and passes, while this second buffer has no such port. The
             // offset of 100 keeps its ids apart and gives the 102 in the message.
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

// The population answers its walks' pad-index reads from what it recorded;
// once it has ended, normally or by an internal error in a walk, reads go to
// the table again and see a later write.
TEST_F(Io48Tile, PadIndicesAfterThePopulationComeFromTheTable) {
    ATOMS atoms;
    atoms.output_pad(PAD_ID, OBUF_ID, DDR_X, P);
    U2B2_CONFIG* tile = populate(atoms);
    // This overwrites the recorded 5 with 12. Were the values recorded during the population still
    // in use, the lookup below would return 5.
    tile->properties().set_int32(VSYM("1"), 12);
    EXPECT_EQ(12, ACCESS::get_pad_idx(env().creator, PAD_ID, tile->properties()));
    fresh();
    ATOMS bad;
    bad.output_pad(PAD_ID, OBUF_ID, DDR_X, P);
    // The DDIO has no data driver, so the walk is left by an internal error halfway through. The
    // lookup that follows shows that the state kept for the walks is dropped on this way out as
    // well.
    ddio_out(bad, DDIO_ID, DDIO_A).connect(DDIO_ID, 3, OBUF_ID, 9);
    EXPECT_EQ("Atom 7: port IN_0549 has no driver", populate_error(bad));
    // The record has to be fetched again, since fresh() replaced the environment that the earlier
    // pointer belonged to.
    tile = env().tile(DDR_X);
    tile->properties().set_int32(VSYM("1"), 13);
    EXPECT_EQ(13, ACCESS::get_pad_idx(env().creator, PAD_ID, tile->properties()));
}

}  // namespace

namespace {

// ---- input path ---------------------------------------------------------------------------

constexpr unsigned PAD_B_ID = 20;

// Output 510 is the high half and 509 the low half. The parameters use the same values as on the
// output side: 0 for none, 1 for clear and 2 for preset. A DDIO next to the input buffer must have
// its high output driving something.
ATOMS& ddio_in(ATOMS& a, unsigned id, int slot, int sync = 0, int async = 0) {
    return a.atom(id, "CALDRIX_DDIO_IN", DDR_X, P, slot).in(19).in(7).in(8).in(71).in(72).out(510).out(509)
        .param("enum", 81, sync).param("enum", 82, async);
}

// The mirror image of the output table: the walk starts at the pad and follows the loads of the
// input buffer. The input record has no separate rate; the mode itself tells full rate (FR_MODE)
// from half rate (HR_MODE).
struct INPUT_CASE {
    const char* name;
    std::function<void(ATOMS&)> build;
    const char* mode;
    bool delay;
    const char* sync_async;
    std::vector<unsigned> ireg;
    std::vector<unsigned> in_dly;
    // Both inverter columns use three values: "1" and "0" for a recorded flag, and "-" for a flag
    // that was never written. A plain false could not tell the last two apart.
    const char* ncein;
    const char* fr_in_clk;
};

TEST_F(Io48Tile, InputPathOutcomes) {
    const INPUT_CASE cases[] = {
        {"core logic", [](ATOMS& a) { a.core(CORE_ID).connect(OBUF_ID, 114, CORE_ID, 19); },
         "COMBI_MODE", false, "NO_RESET/NO_RESET", {PAD_ID, OBUF_ID}, {}, "0", "-"},
        {"delay chain, core logic",
         [](ATOMS& a) {
             dly(a.core(CORE_ID), DLY_ID, DLY_A).connect(OBUF_ID, 114, DLY_ID, 19).connect(DLY_ID, 3, CORE_ID, 19);
         },
         "COMBI_MODE", true, "NO_RESET/NO_RESET", {PAD_ID, OBUF_ID, DLY_ID}, {}, "0", "-"},
        {"register of the IO, inverted clock, async clear",
         [](ATOMS& a) {
             // The word "inverted" marks the clock connection as inverted, which the clock
             // inverter must record as "1"; the register with a plain clock two cases later
             // records "0". Port 6 alone is connected, so the asynchronous mode alone becomes
             // CLEAR.
             ff(a.core(CORE_ID), FF_ID, DDR_X, FF_IN, "inverted").connect(OBUF_ID, 114, FF_ID, 19);
             a.connect(CORE_ID, 3, FF_ID, 6);
         },
         "REG_MODE", false, "NO_RESET/CLEAR", {PAD_ID, OBUF_ID, FF_ID}, {}, "1", "1"},
        {"register of another implementation",
         [](ATOMS& a) { ff(a, FF_ID, DDR_X, FF_PLAIN).connect(OBUF_ID, 114, FF_ID, 19); },
         "COMBI_MODE", false, "NO_RESET/NO_RESET", {PAD_ID, OBUF_ID}, {}, "0", "-"},
        {"two delay chains, register",
         [](ATOMS& a) {
             // Two chains in a row are accepted on the input side. Only the second, the one next
             // to the register, joins the delay chain record; the first appears in neither atom
             // list, though has_delay_chain is set.
             dly(dly(ff(a, FF_ID, DDR_X, FF_IN), DLY_ID, DLY_A), DLY2_ID, DLY_B);
             a.connect(OBUF_ID, 114, DLY_ID, 19).connect(DLY_ID, 3, DLY2_ID, 19).connect(DLY2_ID, 3, FF_ID, 19);
         },
         "REG_MODE", true, "NO_RESET/NO_RESET", {PAD_ID, OBUF_ID, FF_ID}, {DLY2_ID}, "1", "0"},
        {"full-rate DDIO with reset parameters",
         [](ATOMS& a) {
             // Here sync is 2 and async is 1, the reverse of the output case, so both value pairs
             // are covered. The high output has to drive something, which is why it is connected
             // to the core.
             ddio_in(a.core(CORE_ID), DDIO_ID, DDIO_A, 2, 1).connect(OBUF_ID, 114, DDIO_ID, 19);
             a.connect(DDIO_ID, 510, CORE_ID, 19);
         },
         "FR_MODE", false, "PRESET/CLEAR", {PAD_ID, OBUF_ID, DDIO_ID}, {}, "1", "0"},
        {"half-rate DDIO",
         [](ATOMS& a) {
             // The second-stage DDIOs hang on the two outputs of the first, 510 leading to the
             // high one and 509 to the low one. Their own outputs may stay open.
             ddio_in(ddio_in(ddio_in(a, DDIO_ID, DDIO_A), HI_ID, DDIO_B), LO_ID, DDIO_C);
             a.connect(OBUF_ID, 114, DDIO_ID, 19).connect(DDIO_ID, 510, HI_ID, 19).connect(DDIO_ID, 509, LO_ID, 19);
         },
         "HR_MODE", false, "NO_RESET/NO_RESET", {PAD_ID, OBUF_ID, DDIO_ID, HI_ID, LO_ID}, {}, "1", "0"},
    };
    for (const INPUT_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        ATOMS atoms;
        atoms.input_pad(PAD_ID, OBUF_ID, DDR_X, P);
        c.build(atoms);
        U2B2_CONFIG* tile = populate(atoms);
        ASSERT_NE(tile, nullptr);
        const U2B2_CONFIG* reg = ENV::child(tile, ENV::gpio(P));
        const U2B2_CONFIG* ireg = ENV::child(reg, "xio_gpio_ireg");
        EXPECT_EQ(c.mode, ENV::symbol(ireg, "mode"));
        EXPECT_EQ(c.delay, ireg->properties().get_bool(VSYM("has_delay_chain")));
        EXPECT_EQ(c.sync_async, ENV::symbol(ireg, "sync_mode") + "/" + ENV::symbol(ireg, "async_mode"));
        EXPECT_EQ(c.ireg, ENV::atoms_of(ireg));
        EXPECT_EQ(c.in_dly, ENV::atoms_of(ENV::child(reg, "xin_dlychn0")));
        // find_bool reports whether the property exists and hands the value back separately, which
        // is how an absent flag becomes "-" and not "0".
        auto flag = [](const U2B2_CONFIG* r) {
            bool value = false;
            return r->properties().find_bool(VSYM("is_inverted"), value) ? (value ? "1" : "0") : "-";
        };
        EXPECT_STREQ(c.ncein, flag(ENV::child(ireg, "xinv_ncein")));
        EXPECT_STREQ(c.fr_in_clk, flag(ENV::child(ireg, "xinv_fr_in_clk")));
        EXPECT_FALSE(ireg->properties().exists(VSYM("fr_hr")));
        if (std::string(c.mode) == "HR_MODE") {
            EXPECT_EQ(HI_ID, static_cast<unsigned>(ireg->properties().get_int32(VSYM("hr_ddio_hi"))));
            EXPECT_EQ(LO_ID, static_cast<unsigned>(ireg->properties().get_int32(VSYM("hr_ddio_lo"))));
        }
        const U2B2_CONFIG* pair = ENV::child(tile, "xio_lane_ddr_wrapper_0/xio_ddrio_buf_x2_5");
        EXPECT_EQ("INPUT", ENV::symbol(pair, "IO_MODE_0"));
        EXPECT_EQ("SE_NON_VOLT_REF", ENV::symbol(pair, "IO_STD_TYPE_0"));
        EXPECT_TRUE(pair->properties().get_bool(VSYM("IS_WKPULLUP_0")));
        EXPECT_FALSE(pair->properties().get_bool(VSYM("IS_RZQ_0")));
    }
}

TEST_F(Io48Tile, InputPathRefusalsAndTheDifferentialBuffer) {
    // A complementary pad: it joins the input register and the buffer pair
    // records the standard as differential.
    ATOMS diff;
    // The buffer has two pad inputs, fed by pads 5 and 4. The second pad atom joins the input
    // register record of pad 5, the pad of the buffer, although its own pad index is 4.
    diff.atom(PAD_ID, "CALDRIX_IO_PAD", DDR_X, P, PAD).out(116);
    diff.atom(PAD_B_ID, "CALDRIX_IO_PAD", DDR_X, 4, PAD).out(116);
    diff.atom(OBUF_ID, "CALDRIX_IO_IBUF", DDR_X, P, IBUF).in(10).in(11).out(114);
    diff.connect(PAD_ID, 116, OBUF_ID, 10).connect(PAD_B_ID, 116, OBUF_ID, 11);
    U2B2_CONFIG* tile = populate(diff);
    const U2B2_CONFIG* ireg = ENV::child(tile, ENV::gpio(P) + "/xio_gpio_ireg");
    EXPECT_EQ((std::vector<unsigned>{PAD_ID, OBUF_ID, PAD_B_ID}), ENV::atoms_of(ireg));
    EXPECT_EQ("DIFFERENTIAL",
              ENV::symbol(ENV::child(tile, "xio_lane_ddr_wrapper_0/xio_ddrio_buf_x2_5"), "IO_STD_TYPE_0"));

    const struct {
        const char* name;
        std::function<void(ATOMS&)> build;
        const char* error;
    } cases[] = {
        {"complementary input without a pad",
         [](ATOMS& a) {
             // The second pad input exists but nothing drives it. The mere presence of port 11
             // makes the buffer differential, so an open one is an error and not a single-ended
             // buffer.
             a.atom(PAD_ID, "CALDRIX_IO_PAD", DDR_X, P, PAD).out(116);
             a.atom(OBUF_ID, "CALDRIX_IO_IBUF", DDR_X, P, IBUF).in(10).in(11).out(114);
             a.connect(PAD_ID, 116, OBUF_ID, 10);
         },
         "!pad_oterm_b.is_null()"},
        {"DDIO whose high output drives nothing",
         [](ATOMS& a) {
             a.input_pad(PAD_ID, OBUF_ID, DDR_X, P);
             ddio_in(a, DDIO_ID, DDIO_A).connect(OBUF_ID, 114, DDIO_ID, 19);
         },
         "Atom 7: port DDIO_HI_OUT drives nothing"},
        {"register without a clock input",
         [](ATOMS& a) {
             a.input_pad(PAD_ID, OBUF_ID, DDR_X, P);
             // The register is written out because ff() would add the clock port. An open clock is
             // accepted in the table above; a missing clock port is not.
             a.atom(FF_ID, "CALDRIX_FF", DDR_X, P, FF_IN).in(19).out(10).connect(OBUF_ID, 114, FF_ID, 19);
         },
         "Atom 6: port CLK is missing"},
    };
    // The builders make the pad and the buffer themselves here, unlike those of the output
    // refusals, because the first case needs a buffer with two inputs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        ATOMS atoms;
        c.build(atoms);
        EXPECT_EQ(c.error, populate_error(atoms));
    }
}

// ---- buffer pairs -------------------------------------------------------------------------

TEST_F(Io48Tile, BufferPairsByPadIndexAndTheBidirectionalPad) {
    ATOMS atoms;
    atoms.output_pad(1, 2, DDR_X, 47).core(3).connect(3, 3, 2, 9);
    atoms.input_pad(4, 5, DDR_X, 6).core(6).connect(5, 114, 6, 19);
    // Pad 30 drives an input buffer and is driven by an output buffer.
    atoms.atom(7, "CALDRIX_IO_PAD", DDR_X, 30, PAD).in(24).out(116);
    atoms.atom(8, "CALDRIX_IO_OBUF", DDR_X, 30, OBUF).in(9).in(21).out(114);
    atoms.atom(9, "CALDRIX_IO_IBUF", DDR_X, 30, IBUF).in(10).out(114);
    atoms.core(12).connect(8, 114, 7, 24).connect(7, 116, 9, 10).connect(9, 114, 12, 19);
    // Pad 10 driven by the buffer of pad 11: another IO, no walk.
    atoms.atom(10, "CALDRIX_IO_PAD", DDR_X, 10, PAD).in(24);
    atoms.atom(11, "CALDRIX_IO_OBUF", DDR_X, 11, OBUF).in(9).in(21).out(114).connect(11, 114, 10, 24);
    U2B2_CONFIG* tile = populate(atoms);
    // A lane has 12 pads and a buffer pair serves two pads that lie 6 apart. Pad 47 is lane 3,
    // position 11, and 11 = 6 + 5, which gives half 1 of pair 5. Half 0 of that pair belongs to
    // pad 41 and must stay unset.
    const U2B2_CONFIG* pair47 = ENV::child(tile, "xio_lane_ddr_wrapper_3/xio_ddrio_buf_x2_5");
    EXPECT_EQ(std::vector<unsigned>{2}, ENV::atoms_of(pair47));
    EXPECT_EQ("OUTPUT", ENV::symbol(pair47, "IO_MODE_1"));
    EXPECT_EQ("<none>", ENV::symbol(pair47, "IO_MODE_0"));
    // Position 6 is the first of the upper six, so pad 6 is half 1 of pair 0. Together with pad 5
    // (half 0 of pair 5) it covers both sides of that boundary.
    const U2B2_CONFIG* pair6 = ENV::child(tile, "xio_lane_ddr_wrapper_0/xio_ddrio_buf_x2_0");
    EXPECT_EQ(std::vector<unsigned>{5}, ENV::atoms_of(pair6));
    EXPECT_EQ("INPUT", ENV::symbol(pair6, "IO_MODE_1"));
    // Both buffers of pad 30 (lane 2, position 6) share half 1 of pair 0.
    const U2B2_CONFIG* pair30 = ENV::child(tile, "xio_lane_ddr_wrapper_2/xio_ddrio_buf_x2_0");
    EXPECT_EQ((std::vector<unsigned>{8, 9}), ENV::atoms_of(pair30));
    EXPECT_EQ("BIDIR", ENV::symbol(pair30, "IO_MODE_1"));
    // A bidirectional pad starts both walks, so the output and the input record of the same pad
    // are filled. The order of the two atoms in the pair above shows the output buffer first.
    EXPECT_EQ("COMBI_MODE", ENV::symbol(ENV::child(tile, ENV::gpio(30) + "/xio_gpio_oreg"), "mode"));
    EXPECT_EQ("COMBI_MODE", ENV::symbol(ENV::child(tile, ENV::gpio(30) + "/xio_gpio_ireg"), "mode"));
    // The pad driven from another IO starts no walk.
    EXPECT_EQ("<none>", ENV::symbol(ENV::child(tile, ENV::gpio(10) + "/xio_gpio_oreg"), "mode"));
    // Pad 10 would be half 1 of pair 4 (10 = 6 + 4). The pair is empty because a pad and its
    // buffer must have the same pad index before the pair is recorded.
    EXPECT_TRUE(ENV::atoms_of(ENV::child(tile, "xio_lane_ddr_wrapper_0/xio_ddrio_buf_x2_4")).empty());
}

// ---- serializers, lanes, IO PLLs -----------------------------------------------------------

constexpr unsigned TREE_ID = 30;

// A receiver at pad `pad` of the LVDS tile: pad, input buffer, serializer
// `id` fed by it and clocked by the clock tree on fast-clock index `fclk`.
ATOMS& receiver(ATOMS& a, unsigned id, int pad, int mode = 1, int fclk = 0) {
    // The ids of pad and buffer are derived from the pad number: pad 13 gives 113 and 213. This
    // keeps several receivers apart and also clear of the serializer ids 40 and 41 and the clock
    // tree's 30.
    a.atom(100 + pad, "CALDRIX_IO_PAD", LVDS_X, pad, PAD).out(116);
    a.atom(200 + pad, "CALDRIX_IO_IBUF", LVDS_X, pad, IBUF).in(10).out(114);
    a.connect(100 + pad, 116, 200 + pad, 10);
    // The serializer has no pad index of its own; it has to be found through the input buffer that
    // feeds it. The slot comes from the id, so 40 and 41 take slots 4 and 5 and do not collide.
    a.atom(id, "CALDRIX_IO_SERDES_DPA", LVDS_X, -1, static_cast<int>(id % 6)).in(3375).in(8263, 0).in(8263, 1);
    // The parameters belong to the atom added last, so these lines must follow the serializer and
    // come before any further atom. Their values differ where possible, so that the test of the
    // record can notice swapped properties.
    a.param("enum", 8539, mode).param("bool", 42, 1).param("bool", 39, 0).param("bool", 40, 1);
    a.param("bool", 568, 0).param("int", 516, 7).param("int", 38, 8).param("int", 517, 2);
    // The clock tree must be made by the caller beforehand. Both fast-clock inputs exist and fclk
    // chooses the connected one; the other stays open.
    return a.connect(200 + pad, 114, id, 3375).connect(TREE_ID, 3, id, 8263, 0, fclk);
}
ATOMS& clock_tree(ATOMS& a) { return a.atom(TREE_ID, "CALDRIX_LVDS_CLOCK_TREE", LVDS_X, -1, 6).out(3); }

TEST_F(Io48Tile, ReceiverAtPad13IsSerializer6OfLane1) {
    ATOMS atoms;
    receiver(clock_tree(atoms), 40, 13);
    U2B2_CONFIG* tile = populate(atoms, LVDS_X);
    // A serializer serves two pads, and a lane has six serializers. Pad 13 gives 13 / 2 = 6, which
    // is number 0 of lane 1. The slot of the atom, 40 % 6 = 4, has no part in this.
    const U2B2_CONFIG* serdes = ENV::child(tile, "xio_lane_lvds_wrapper_1/xio_serdes_dpa0");
    EXPECT_EQ(std::vector<unsigned>{40}, ENV::atoms_of(serdes));
    EXPECT_EQ("DPA_MODE_FIFO", ENV::symbol(serdes, "mode"));
    const VSYM_PROPERTY_TABLE& p = serdes->properties();
    // The property holds the number within the tile, 6, whereas the name of the record holds the
    // number within the lane, 0.
    EXPECT_EQ(6, p.get_int32(VSYM("serdes_dpa_index")));
    EXPECT_TRUE(p.get_bool(VSYM("align_to_rising_edge_only")));
    EXPECT_FALSE(p.get_bool(VSYM("lose_lock_on_one_change")));
    EXPECT_TRUE(p.get_bool(VSYM("reset_fifo_at_first_lock")));
    EXPECT_FALSE(p.get_bool(VSYM("enable_clock_pin_mode")));
    EXPECT_EQ(7, p.get_int32(VSYM("bitslip_rollover")));
    EXPECT_EQ(8, p.get_int32(VSYM("data_width")));
    EXPECT_EQ(2, p.get_int32(VSYM("loopback_mode")));
    const U2B2_CONFIG* center = ENV::child(tile, "xio_center");
    EXPECT_EQ("TILE_LVDS", ENV::symbol(center, "mode"));
    EXPECT_EQ(std::vector<unsigned>{TREE_ID}, ENV::atoms_of(center));
    const std::string lane = "xio_lane_lvds_wrapper_1/xio_12_lane/";
    // The serializer occupies both pads of its pair, here positions 0 and 1 of lane 1, which are
    // pads 12 and 13. The even one becomes the master and the odd one the slave, even though the
    // netlist has an atom at pad 13 alone.
    EXPECT_EQ("PIN_DPA_MASTER", ENV::symbol(ENV::child(tile, lane + "ioereg_top_0_/ioereg_pnr"), "pin_usage"));
    EXPECT_EQ("PIN_DPA_SLAVE", ENV::symbol(ENV::child(tile, lane + "ioereg_top_1_/ioereg_pnr"), "pin_usage"));
    EXPECT_EQ("DQ_PHY_MODE", ENV::symbol(ENV::child(tile, lane + "ioereg_top_1_/gpio_wrapper/gpio_reg"), "mode"));
    // The input walk stops at the serializer: no input register is recorded.
    EXPECT_EQ("<none>", ENV::symbol(ENV::child(tile, ENV::gpio(13, true) + "/xio_gpio_ireg"), "mode"));
    // Atom 213 is the input buffer of pad 13. It joins a pair of the LVDS kind, and the serializer
    // behind it does not prevent this.
    EXPECT_EQ(std::vector<unsigned>{213},
              ENV::atoms_of(ENV::child(tile, "xio_lane_lvds_wrapper_1/xio_lvdsio_buf_x2_1")));
}

TEST_F(Io48Tile, SerializerCases) {
    {  // Two serializers, the fast clock of one on index 1: one clock tree on the centre.
        ATOMS atoms;
        // Pads 0 and 2 lead to serializers 0 and 1 of lane 0. Both are clocked by the same tree,
        // which must join the centre once and not once per serializer, and which must be found on
        // either fast-clock index.
        receiver(receiver(clock_tree(atoms), 40, 0), 41, 2, 3, 1);
        U2B2_CONFIG* tile = populate(atoms, LVDS_X);
        EXPECT_EQ(std::vector<unsigned>{TREE_ID}, ENV::atoms_of(ENV::child(tile, "xio_center")));
        EXPECT_EQ("DPA_MODE_CDR", ENV::symbol(ENV::child(tile, "xio_lane_lvds_wrapper_0/xio_serdes_dpa1"), "mode"));
        EXPECT_EQ(1, ENV::child(tile, "xio_lane_lvds_wrapper_0/xio_serdes_dpa1")
                         ->properties()
                         .get_int32(VSYM("serdes_dpa_index")));
    }
    const struct {
        const char* name;
        std::function<void(ATOMS&)> build;
        const char* error;
    } cases[] = {
        {"mode 2", [](ATOMS& a) { receiver(clock_tree(a), 40, 4, 2); }, "SERDES_DPA is OFF_MODE"},
        {"no fast clock",
         [](ATOMS& a) {
             // A core cell takes the id of the clock tree, so receiver() can connect it unchanged.
             // The serializer then has a fast clock, but from a driver of the wrong type.
             receiver(a.atom(TREE_ID, "CALDRIX_LCELL_COMB", CORE_X, 0, 0).out(3), 40, 4);
         },
         "lvds_clock_tree_node->get_basic_type() == lvds_clock_tree"},
        {"transmitter of a buffer without pad",
         [](ATOMS& a) {
             // The buffer is placed without a pad. A transmitter finds its number through the
             // buffer it drives, so with a pad index of -1 there is no serializer record to
             // choose.
             clock_tree(a).atom(3, "CALDRIX_IO_OBUF", LVDS_X, -1, 5).in(9).in(21).out(114);
             a.atom(40, "CALDRIX_IO_SERDES_DPA", LVDS_X, -1, 0).in(8263).out(4604).param("enum", 8539, 0);
             a.connect(40, 4604, 3, 9).connect(TREE_ID, 3, 40, 8263);
         },
         "pad_idx != -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        ATOMS atoms;
        c.build(atoms);
        EXPECT_EQ(c.error, populate_error(atoms, LVDS_X));
    }
}

TEST_F(Io48Tile, LaneRecordsAndTheIoPll) {
    ATOMS atoms;
    atoms.output_pad(1, 2, DDR_X, 25);
    // The lane atom has neither a pad index nor a telling place: its slot is 1, yet it is expected
    // in lane 2. The number comes from the buffer it drives, since pad 25 / 12 = 2.
    atoms.atom(50, "CALDRIX_IO_12_LANE", DDR_X, -1, 1).in(19, 0, "vcc").out(3, 0);
    atoms.connect(50, 3, 2, 9);
    atoms.atom(60, "CALDRIX_IOPLL", DDR_X, -1, 2);
    U2B2_CONFIG* tile = populate(atoms);
    const U2B2_CONFIG* lane = ENV::child(tile, "xio_lane_ddr_wrapper_2/xio_12_lane");
    EXPECT_EQ(std::vector<unsigned>{50}, ENV::atoms_of(lane));
    EXPECT_EQ(2, lane->properties().get_int32(VSYM("io_lane_idx")));
    EXPECT_EQ("<none>", ENV::symbol(ENV::child(tile, ENV::gpio(25) + "/xio_gpio_oreg"), "mode"))
        << "the output walk stops at the lane";
    EXPECT_EQ(std::vector<unsigned>{60}, ENV::atoms_of(ENV::child(tile, "xio_center")));

    fresh();
    ATOMS lonely;
    // Without a load there is no buffer from which to take a pad, so the lane cannot be placed and
    // the range check refuses it.
    lonely.atom(50, "CALDRIX_IO_12_LANE", DDR_X, -1, 1).in(19, 0, "vcc").out(3, 0);
    EXPECT_EQ("pad_idx >= 0 && pad_idx < 48", populate_error(lonely));
}

}  // namespace

namespace {

// ---- GPIO register port maps --------------------------------------------------------------

class Io48TileMaps : public Io48Tile {
protected:
    // One term's records: top and timing each "" (none), "-" (unmapped) or
    // the port's path below the tile.
    void expect(unsigned atom, int type, bool input, const std::string& top, const std::string& timing,
                unsigned index = 0) {
        // A row is given by the port's number; the name that the netlist uses is looked up here.
        // The name then makes the logical port, which is the key of both maps.
        const std::string name = input ? in_name(type) : out_name(type);
        SCOPED_TRACE("atom " + std::to_string(atom) + " " + name);
        const VSYM sym = input ? VSYM(ITERM_SYMBOL(name)) : VSYM(OTERM_SYMBOL(name));
        const U2B2_LOGICAL_PORT logical(atom, sym, index);
        // Three results are kept apart: a port that was never mentioned, one recorded as unmapped,
        // and one that was mapped. An unmapped record is a statement of its own, so a test that
        // expects nothing also fails on it.
        auto side = [&](const std::string& want, bool top_level) {
            const STRINGS got = env().mapped(atom, name, input, top_level, index);
            const bool unmapped = top_level ? env().port_map_db.has_unmap(logical)
                                            : env().port_map_db.has_timing_unmap(logical);
            if (want == "-") {
                EXPECT_TRUE(unmapped) << (top_level ? "top" : "timing");
                EXPECT_TRUE(got.empty());
            } else if (want.empty()) {
                EXPECT_FALSE(unmapped) << (top_level ? "top" : "timing");
                EXPECT_TRUE(got.empty()) << (got.empty() ? "" : got[0]);
            } else {
                EXPECT_FALSE(unmapped);
                // The whole list is compared, so a second mapping of the same term fails as well,
                // not merely a wrong one.
                EXPECT_EQ(STRINGS{base + "/" + want}, got) << (top_level ? "top" : "timing");
            }
        };
        side(top, true);
        side(timing, false);
    }
    U2B2_CONFIG* mapped_tile(const ATOMS& atoms, int x = DDR_X) {
        U2B2_CONFIG* tile = populate(atoms, x);
        if (tile) both_maps(tile);
        // expect() puts base in front of every path. Tests that call populate() and the passes
        // themselves have to set it before the first row.
        base = x == DDR_X ? DDR : LVDS;
        return tile;
    }
    std::string base;
    const std::string R = ENV::gpio(P) + "/";
};

TEST_F(Io48TileMaps, OutputRegisterRows) {
    {
        ATOMS a;
        a.output_pad(PAD_ID, OBUF_ID, DDR_X, P).core(CORE_ID).connect(CORE_ID, 3, OBUF_ID, 9);
        mapped_tile(a);
        // The two maps name different things for one term: the top-level map gives a port of the
        // tile, and the timing map a port deep inside the register record.
        expect(OBUF_ID, 9, true, "iod_pb5_out[0]", R + "xio_gpio_oreg/iodout[0]");
        expect(OBUF_ID, 114, false, "-", "-");
        expect(PAD_ID, 24, true, "-", "-");
        expect(OBUF_ID, 21, true, "", "");
    }
    {
        fresh();
        ATOMS a;
        a.output_pad(PAD_ID, OBUF_ID, DDR_X, P);
        dly(a.core(CORE_ID), DLY_ID, DLY_A).connect(CORE_ID, 3, DLY_ID, 19).connect(DLY_ID, 3, OBUF_ID, 9);
        mapped_tile(a);
        // With a delay chain in between, the buffer's data input is no longer where the signal
        // enters the tile. The top-level map marks it as unmapped, while the timing map still
        // names the data port of the register.
        expect(OBUF_ID, 9, true, "-", R + "xio_gpio_oreg/iodout[0]");
        expect(DLY_ID, 19, true, "", "");
    }
    {
        fresh();
        ATOMS a;
        a.output_pad(PAD_ID, OBUF_ID, DDR_X, P);
        ff(a.core(CORE_ID), FF_ID, DDR_X, FF_OUT).connect(FF_ID, 10, OBUF_ID, 9);
        // Three control inputs are connected and the two loads are left open. The rows below show
        // that an open load gets no record, while the open clock is mapped nevertheless.
        a.connect(CORE_ID, 3, FF_ID, 6).connect(CORE_ID, 3, FF_ID, 29).connect(CORE_ID, 3, FF_ID, 8);
        a.connect(CORE_ID, 3, FF_ID, 19);
        mapped_tile(a);
        const std::string O = R + "xio_gpio_oreg/";
        expect(FF_ID, 19, true, "iod_pb5_out[0]", O + "iodout[0]");
        expect(FF_ID, 7, true, "fr_out_clk[5]", O + "fr_out_clk");
        expect(FF_ID, 8, true, "nceout[5]", O + "nceout");
        expect(FF_ID, 6, true, "naclr[5]", O + "naclr");
        expect(FF_ID, 29, true, "nsclr[5]", O + "nsclr");
        expect(FF_ID, 1, true, "", "");
        expect(FF_ID, 31, true, "", "");
        // The connection from the register to the buffer lies wholly inside the IO. Both of its
        // ends are unmapped at the top level, and each end has its own timing port.
        expect(FF_ID, 10, false, "-", O + "din");
        expect(OBUF_ID, 9, true, "-", O + "iodout[0]");
    }
    {
        fresh();
        ATOMS a;
        a.output_pad(PAD_ID, OBUF_ID, DDR_X, P);
        ddio_out(a.core(CORE_ID), DDIO_ID, DDIO_A, 1, 1).connect(DDIO_ID, 3, OBUF_ID, 9);
        a.connect(CORE_ID, 3, DDIO_ID, 549).connect(CORE_ID, 3, DDIO_ID, 71).connect(CORE_ID, 3, DDIO_ID, 72);
        mapped_tile(a);
        const std::string O = R + "xio_gpio_oreg/";
        expect(DDIO_ID, 7, true, "fr_out_clk[5]", O + "fr_out_clk");
        expect(DDIO_ID, 549, true, "iod_pb5_out[0]", O + "iodout[0]");
        // Port 548 is open in this netlist and still gets its ports in both maps, unlike the open
        // enable in port 8, which gets none. Data and clock rows do not depend on a connection;
        // the control rows do.
        expect(DDIO_ID, 548, true, "iod_pb5_out[1]", O + "iodout[1]");
        expect(DDIO_ID, 3, false, "-", O + "din");
        expect(DDIO_ID, 71, true, "naclr[5]", O + "naclr");
        expect(DDIO_ID, 72, true, "nsclr[5]", O + "nsclr");
        expect(DDIO_ID, 8, true, "", "");
    }
    {
        fresh();
        ATOMS a;
        a.output_pad(PAD_ID, OBUF_ID, DDR_X, P);
        ddio_out(ddio_out(ddio_out(a, DDIO_ID, DDIO_A), HI_ID, DDIO_B), LO_ID, DDIO_C);
        a.connect(DDIO_ID, 3, OBUF_ID, 9).connect(HI_ID, 3, DDIO_ID, 549).connect(LO_ID, 3, DDIO_ID, 548);
        mapped_tile(a);
        const std::string O = R + "xio_gpio_oreg/";
        // The four data bits are interleaved: the high DDIO takes bits 0 and 2, the low one bits 1
        // and 3, with port 549 taking the lower bit of each. Mapping 0 and 1 to the high one would
        // swap the middle bits.
        expect(HI_ID, 7, true, "hr_out_clk[5]", O + "hr_out_clk");
        expect(HI_ID, 3, false, "-", O + "xio_gpio_halfrate_oreg_ereg_0/hrate_out_data");
        expect(HI_ID, 549, true, "iod_pb5_out[0]", O + "iodout[0]");
        expect(HI_ID, 548, true, "iod_pb5_out[2]", O + "iodout[2]");
        expect(LO_ID, 7, true, "hr_out_clk[5]", O + "hr_out_clk");
        expect(LO_ID, 3, false, "-", O + "xio_gpio_halfrate_oreg_ereg_1/hrate_out_data");
        expect(LO_ID, 549, true, "iod_pb5_out[1]", O + "iodout[1]");
        expect(LO_ID, 548, true, "iod_pb5_out[3]", O + "iodout[3]");
        expect(DDIO_ID, 7, true, "fr_out_clk[5]", O + "fr_out_clk");
        expect(DDIO_ID, 3, false, "-", O + "din");
        // The inputs of the DDIO at the buffer are now fed from inside the IO. They lose their
        // tile ports to the two in front and are timed at the inner full-rate block.
        expect(DDIO_ID, 549, true, "-", O + "xio_gpio_ddio_out/din[0]");
        expect(DDIO_ID, 548, true, "-", O + "xio_gpio_ddio_out/din[1]");
    }
}

TEST_F(Io48TileMaps, InputRegisterRows) {
    {
        ATOMS a;
        a.input_pad(PAD_ID, OBUF_ID, DDR_X, P).core(CORE_ID).connect(OBUF_ID, 114, CORE_ID, 19);
        mapped_tile(a);
        expect(OBUF_ID, 10, true, "-", "-");
        expect(OBUF_ID, 114, false, "cdata_pb5_in[0]", R + "xio_gpio_ireg/ireg_cdatain[0]");
        expect(PAD_ID, 116, false, "-", "-");
    }
    {
        fresh();
        ATOMS a;
        a.input_pad(PAD_ID, OBUF_ID, DDR_X, P);
        ff(a.core(CORE_ID), FF_ID, DDR_X, FF_IN).connect(OBUF_ID, 114, FF_ID, 19).connect(FF_ID, 10, CORE_ID, 19);
        // The loads are connected here, where the output test used the clears. Both lead to the
        // same naclr and nsclr ports, because the record's mode already tells whether they clear
        // or preset.
        a.connect(CORE_ID, 3, FF_ID, 1).connect(CORE_ID, 3, FF_ID, 31).connect(CORE_ID, 3, FF_ID, 8);
        mapped_tile(a);
        const std::string I = R + "xio_gpio_ireg/";
        expect(OBUF_ID, 114, false, "-", I + "ireg_cdatain[0]");
        // A registered input leaves the tile on bit 1, while the unregistered path above uses bit
        // 0. The buffer's output then ends at the register and is unmapped at the top level.
        expect(FF_ID, 10, false, "cdata_pb5_in[1]", I + "ireg_cdatain[1]");
        expect(FF_ID, 7, true, "fr_in_clk[5]", I + "fr_in_clk");
        expect(FF_ID, 8, true, "ncein[5]", I + "ncein");
        expect(FF_ID, 1, true, "naclr[5]", I + "naclr");
        expect(FF_ID, 31, true, "nsclr[5]", I + "nsclr");
        expect(FF_ID, 19, true, "-", I + "ireg_din0");
    }
    {
        fresh();
        ATOMS a;
        a.input_pad(PAD_ID, OBUF_ID, DDR_X, P);
        ddio_in(a.core(CORE_ID), DDIO_ID, DDIO_A).connect(OBUF_ID, 114, DDIO_ID, 19).connect(DDIO_ID, 510, CORE_ID, 19);
        mapped_tile(a);
        const std::string I = R + "xio_gpio_ireg/";
        expect(DDIO_ID, 7, true, "fr_in_clk[5]", I + "fr_in_clk");
        expect(DDIO_ID, 510, false, "cdata_pb5_in[0]", I + "ireg_cdatain[0]");
        expect(DDIO_ID, 509, false, "cdata_pb5_in[1]", I + "ireg_cdatain[1]");
        expect(DDIO_ID, 19, true, "-", I + "ireg_din0");
    }
    {
        fresh();
        ATOMS a;
        a.input_pad(PAD_ID, OBUF_ID, DDR_X, P);
        ddio_in(ddio_in(ddio_in(a, DDIO_ID, DDIO_A), HI_ID, DDIO_B), LO_ID, DDIO_C);
        a.connect(OBUF_ID, 114, DDIO_ID, 19).connect(DDIO_ID, 510, HI_ID, 19).connect(DDIO_ID, 509, LO_ID, 19);
        mapped_tile(a);
        const std::string I = R + "xio_gpio_ireg/";
        expect(HI_ID, 7, true, "hr_in_clk[5]", I + "hr_in_clk");
        // The input side orders its bits differently from the output side: the high DDIO delivers
        // bits 3 and 1, the low one bits 2 and 0, with output 510 on the higher bit of each. These
        // outputs are open in the netlist and are mapped all the same.
        expect(HI_ID, 510, false, "cdata_pb5_in[3]", I + "ireg_cdatain[3]");
        expect(HI_ID, 509, false, "cdata_pb5_in[1]", I + "ireg_cdatain[1]");
        expect(HI_ID, 19, true, "-", I + "xio_gpio_hrate_in0/din");
        expect(LO_ID, 510, false, "cdata_pb5_in[2]", I + "ireg_cdatain[2]");
        expect(LO_ID, 509, false, "cdata_pb5_in[0]", I + "ireg_cdatain[0]");
        expect(LO_ID, 19, true, "-", I + "xio_gpio_hrate_in1/din");
        expect(DDIO_ID, 7, true, "fr_in_clk[5]", I + "fr_in_clk");
        expect(DDIO_ID, 19, true, "-", I + "ireg_din0");
        expect(DDIO_ID, 509, false, "-", I + "xio_gpio_ddio_in/dout[1]");
        expect(DDIO_ID, 510, false, "-", I + "xio_gpio_ddio_in/dout[0]");
    }
}

TEST_F(Io48TileMaps, OutputEnableRegisterRows) {
    {
        ATOMS a;
        a.output_pad(PAD_ID, OBUF_ID, DDR_X, P);
        ff(ff(a.core(CORE_ID), FF_ID, DDR_X, FF_OUT), OE_FF_ID, DDR_X, FF_OE);
        a.connect(FF_ID, 10, OBUF_ID, 9).connect(OE_FF_ID, 10, OBUF_ID, 21).connect(CORE_ID, 3, OE_FF_ID, 19);
        a.connect(CORE_ID, 3, OE_FF_ID, 6);
        mapped_tile(a);
        const std::string E = R + "xio_gpio_ereg/";
        // The tile port moves to the data input of the enable register, so the buffer's enable is
        // unmapped at the top level but keeps the timing port of the record.
        expect(OBUF_ID, 21, true, "-", E + "noe[0]");
        expect(OE_FF_ID, 19, true, "noe_pb5[0]", E + "noe[0]");
        expect(OE_FF_ID, 7, true, "fr_out_clk[5]", E + "fr_out_clk");
        // The clear of an enable register has its own tile port, naclr_pb, apart from the naclr of
        // the output register. The clock is shared: both registers name fr_out_clk[5].
        expect(OE_FF_ID, 6, true, "naclr_pb[5]", E + "naclr");
        expect(OE_FF_ID, 10, false, "-", E + "oeb");
    }
    {
        fresh();
        ATOMS a;
        a.output_pad(PAD_ID, OBUF_ID, DDR_X, P);
        ddio_out(ddio_out(a.core(CORE_ID), DDIO_ID, DDIO_A), OE_DDIO_ID, DDIO_B, 0, 1);
        ff(a, OE_FF_ID, DDR_X, FF_OE);
        a.connect(DDIO_ID, 3, OBUF_ID, 9).connect(CORE_ID, 3, DDIO_ID, 549);
        a.connect(OE_FF_ID, 10, OBUF_ID, 21).connect(OE_DDIO_ID, 3, OE_FF_ID, 19).connect(CORE_ID, 3, OE_FF_ID, 6);
        mapped_tile(a);
        const std::string E = R + "xio_gpio_ereg/";
        // Behind a DDIO the register's data input is unmapped in both maps, since the DDIO's
        // inputs now carry the two noe ports. The register's clear is still mapped from the
        // register itself.
        expect(OE_FF_ID, 19, true, "-", "-");
        expect(OE_DDIO_ID, 7, true, "hr_out_clk[5]", E + "hr_out_clk");
        expect(OE_DDIO_ID, 549, true, "noe_pb5[0]", E + "noe[0]");
        expect(OE_DDIO_ID, 548, true, "noe_pb5[1]", E + "noe[1]");
        expect(OE_DDIO_ID, 3, false, "-", E + "xio_gpio_halfrate_oreg_ereg/hrate_out_data");
        expect(OE_FF_ID, 6, true, "naclr_pb[5]", E + "naclr");
    }
    {
        fresh();
        ATOMS a;
        a.output_pad(PAD_ID, OBUF_ID, DDR_X, P).core(CORE_ID).core(OE_CORE_ID);
        a.connect(CORE_ID, 3, OBUF_ID, 9).connect(OE_CORE_ID, 3, OBUF_ID, 21);
        mapped_tile(a);
        expect(OBUF_ID, 21, true, "noe_pb5[0]", R + "xio_gpio_ereg/noe[0]");
    }
}

TEST_F(Io48TileMaps, RegisterMapRefusals) {
    ATOMS a;
    a.output_pad(PAD_ID, OBUF_ID, DDR_X, P);
    ff(a.core(CORE_ID), FF_ID, DDR_X, FF_OUT).connect(FF_ID, 10, OBUF_ID, 9);
    U2B2_CONFIG* tile = populate(a);
    U2B2_CONFIG* oreg = ENV::child(tile, ENV::gpio(P) + "/xio_gpio_oreg");
    // The record is changed after the population, to a mode that does not fit the register atom it
    // holds. The pass checks the mode against the kind of atom it finds and does not choose by
    // either of them alone.
    oreg->properties().set_symbol(VSYM("mode"), VSYM("DDR_MODE"));
    EXPECT_EQ("mode_symbol == SDR_MODE",
              internal_error_of([&] { env().creator.port_map_timing(&env().port_map_db, tile, env().chip); }));
    // The mode is put right again first; otherwise the same check would fail once more and the pad
    // index set on the next line would never be reached.
    oreg->properties().set_symbol(VSYM("mode"), VSYM("SDR_MODE"));
    tile->properties().set_int32(VSYM(std::to_string(FF_ID)), -1);
    EXPECT_EQ("pad_idx != -1",
              internal_error_of([&] { env().creator.port_map_top_level(&env().port_map_db, tile, env().chip); }));
}

// The maps keep the tile's pad indices between runs: a pad index written to
// the tile's table after a run is what the next run names.
TEST_F(Io48TileMaps, APadIndexWrittenAfterAMapIsTheNextMapsPad) {
    ATOMS a;
    a.output_pad(PAD_ID, OBUF_ID, DDR_X, P);
    ff(a.core(CORE_ID), FF_ID, DDR_X, FF_OUT).connect(FF_ID, 10, OBUF_ID, 9);
    U2B2_CONFIG* tile = mapped_tile(a);
    ASSERT_NE(tile, nullptr);
    const std::string O = R + "xio_gpio_oreg/";
    expect(FF_ID, 7, true, "fr_out_clk[5]", O + "fr_out_clk");
    env().port_map_db.reset();
    both_maps(tile);
    expect(FF_ID, 7, true, "fr_out_clk[5]", O + "fr_out_clk");
    // Pad 9 changes the name of the tile port alone. The timing path still leads through the
    // record of pad 5, because the register atom remains in that record; the top-level name is
    // built from the table.
    tile->properties().set_int32(VSYM(std::to_string(FF_ID)), 9);
    env().port_map_db.reset();
    both_maps(tile);
    expect(FF_ID, 7, true, "fr_out_clk[9]", O + "fr_out_clk");
    expect(FF_ID, 10, false, "-", O + "din");
}

}  // namespace

namespace {

// ---- serializer, lane and IO PLL maps, the frame, inversion bits ---------------------------

TEST_F(Io48TileMaps, SerializerRowsAndIndexRules) {
    // A receiver at pad 13 (serializer 6) with one term of each kind added.
    ATOMS b;
    // receiver() leaves the serializer as the atom added last, so the next line can add further
    // ports to it. This must happen before the first core() call.
    receiver(clock_tree(b), 40, 13);
    b.in(8258).in(3371, 5).in(8260).in(6858).out(9080).out(4604).out(7744).out(4599, 5);
    b.core(70).core(71).core(72).core(73).core(74);
    b.connect(70, 3, 40, 8258).connect(70, 3, 40, 3371, 0, 5).connect(70, 3, 40, 8260).connect(70, 3, 40, 6858);
    b.connect(40, 9080, 71, 19).connect(40, 4604, 72, 19).connect(40, 7744, 73, 19).connect(40, 4599, 74, 19, 5);
    mapped_tile(b, LVDS_X);
    const std::string S = "xio_lane_lvds_wrapper_1/xio_serdes_dpa0/";
    expect(40, 8258, true, "bslipcntl_pp[6]", S + "bslipcntl");
    expect(40, 8263, true, "-", S + "fclk_in[0]");
    expect(40, 3375, true, "-", S + "lvdsin");
    // The number of the serializer within the tile goes into the port's name (6), and the bit of
    // the term becomes the index (5). The timing path uses the number within the lane instead.
    expect(40, 3371, true, "par_in_pp6[5]", S + "par_in[5]", 5);
    // This input is connected and yet gets no record in either map, not even an unmapped one. The
    // fast clock, in contrast, is expressly recorded as unmapped at the top level.
    expect(40, 8260, true, "", "");
    expect(40, 6858, true, "-", S + "loaden_in[0]");
    expect(40, 9080, false, "bslipmax_pp[6]", S + "bslipmax");
    expect(40, 4604, false, "", S + "lvdsout");
    expect(40, 7744, false, "pclk_pp[6]", S + "pclk");
    expect(40, 4599, false, "par_out_pp6[5]", S + "par_out[5]", 5);

    // Serializer 12 (pad 24) has no tile clock output; a transmitter takes
    // the second fast-clock and load-enable ports.
    fresh();
    ATOMS c;
    clock_tree(c).core(73);
    c.atom(101, "CALDRIX_IO_PAD", LVDS_X, 24, PAD).in(24);
    c.atom(201, "CALDRIX_IO_OBUF", LVDS_X, 24, OBUF).in(9).in(21).out(114).connect(201, 114, 101, 24);
    c.atom(40, "CALDRIX_IO_SERDES_DPA", LVDS_X, -1, 0).in(8263).in(6858).out(4604).out(7744);
    c.param("enum", 8539, 0).param("bool", 42, 0).param("bool", 39, 0).param("bool", 40, 0).param("bool", 568, 0);
    c.param("int", 516, 0).param("int", 38, 4).param("int", 517, 0);
    c.connect(40, 4604, 201, 9).connect(TREE_ID, 3, 40, 8263).connect(TREE_ID, 3, 40, 6858).connect(40, 7744, 73, 19);
    mapped_tile(c, LVDS_X);
    const std::string T = "xio_lane_lvds_wrapper_2/xio_serdes_dpa0/";
    expect(40, 7744, false, "", T + "pclk");
    // The atom's clock term has index 0, but a transmitter is timed at index 1 of the physical
    // port. The receiver above maps the same term to fclk_in[0], so the index depends on the
    // direction.
    expect(40, 8263, true, "-", T + "fclk_in[1]");
    expect(40, 6858, true, "-", T + "loaden_in[1]");
    expect(40, 4604, false, "", T + "lvdsout");

    fresh();
    ATOMS d;
    // Port 19 is not one a serializer has. The population does not look at it and succeeds; the
    // map has a row for each kind of port it knows and refuses the rest by name.
    receiver(clock_tree(d), 40, 13).in(19);
    d.core(70).connect(70, 3, 40, 19);
    U2B2_CONFIG* tile = populate(d, LVDS_X);
    EXPECT_EQ("Unknown serdes_dpa iport REG_DATA_IN",
              internal_error_of([&] { env().creator.port_map_timing(&env().port_map_db, tile, env().chip); }));
}

TEST_F(Io48TileMaps, LaneRowsAndIndexRules) {
    ATOMS a;
    a.output_pad(1, 2, DDR_X, 25);
    a.atom(50, "CALDRIX_IO_12_LANE", DDR_X, -1, 1).out(3, 0).in(8226, 13).in(8233, 6).in(19, 3).in(8192).in(8190, 1)
        .in(8236).in(8228, 2).out(9060).out(9056, 9);
    a.core(70).core(71).core(72);
    // The last number of a connect is the index at the driven input, after the index at the
    // output. The lane's ports are buses, so the bit must be given on both ends.
    a.connect(50, 3, 2, 9).connect(70, 3, 50, 8226, 0, 13).connect(70, 3, 50, 8233, 0, 6).connect(70, 3, 50, 19, 0, 3);
    a.connect(70, 3, 50, 8192).connect(70, 3, 50, 8190, 0, 1).connect(70, 3, 50, 8236).connect(70, 3, 50, 8228, 0, 2);
    a.connect(50, 9060, 71, 19).connect(50, 9056, 72, 19, 9);
    U2B2_CONFIG* tile = populate(a);
    {
        // The timing pass warns about the data output of the lane. The capture is limited to the
        // two passes, so it is gone before the rows are compared.
        MSG_CAPTURE capture;
        both_maps(tile);
    }
    base = DDR;
    const std::string L = "xio_lane_ddr_wrapper_2/xio_12_lane/";
    // The lane has 8 data bits per pad. Index 13 is 1 * 8 + 5, so it is bit 5 of the pad at
    // position 1 in lane 2, which is pad 24 + 1 = 25.
    expect(50, 8226, true, "iod_pb25_out[5]", L + "data_from_core[13]", 13);
    // The enables come 4 to a pad: index 6 is 1 * 4 + 2 and gives bit 2 of pad 25.
    expect(50, 8233, true, "noe_pb25[2]", L + "oeb_from_core[6]", 6);
    // The physical index need not equal the logical one: bit 3 of the term is timed at bit 6 of
    // the port.
    expect(50, 19, true, "-", L + "dq_sstl_in[6]", 3);
    expect(50, 8192, true, "nlm_clk", L + "nlm_clk");
    expect(50, 8190, true, "-", L + "ac_hmc[1]", 1);
    expect(50, 8236, true, "reset_n_lane[2]", L + "reset_n");
    expect(50, 8228, true, "dqs_burst_core_pl2[2]", L + "dqs_burst_core[2]", 2);
    expect(50, 9060, false, "-", L + "dbc2ctl_wb_retire_ptr_vld");
    // The data towards the core is split like the data from it, 8 bits to a pad: index 9 is 1 * 8
    // + 1, bit 1 of pad 25.
    expect(50, 9056, false, "cdata_pb25_in[1]", L + "data_to_core[9]", 9);
    expect(50, 3, false, "-", L + "codin_p[0]");

    fresh();
    ATOMS b;
    b.output_pad(1, 2, DDR_X, 25);
    b.atom(50, "CALDRIX_IO_12_LANE", DDR_X, -1, 1).out(3, 0).in(7);
    b.core(70).connect(50, 3, 2, 9).connect(70, 3, 50, 7);
    U2B2_CONFIG* bad = populate(b);
    EXPECT_EQ("Unknown io_12_lane iport CLK",
              internal_error_of([&] { env().creator.port_map_top_level(&env().port_map_db, bad, env().chip); }));
}

TEST_F(Io48TileMaps, LaneWarningsInTheTimingPassOnly) {
    ATOMS a;
    a.output_pad(1, 2, DDR_X, 25);
    a.atom(50, "CALDRIX_IO_12_LANE", DDR_X, -1, 1).out(3, 0);
    a.connect(50, 3, 2, 9);
    U2B2_CONFIG* tile = populate(a);
    std::vector<std::string> lines;
    msg_set_debug_sink([&](const char*, int, const std::string& text) { lines.push_back(text); });
    // The top-level pass runs first here, the reverse of both_maps, so the number of lines
    // collected so far marks the point from which the warning may appear.
    env().creator.port_map_top_level(&env().port_map_db, tile, env().chip);
    const std::size_t after_top = lines.size();
    env().creator.port_map_timing(&env().port_map_db, tile, env().chip);
    // The sink refers to the local vector and must be removed before the test returns; a later
    // message would otherwise write to a destroyed object.
    msg_set_debug_sink(nullptr);
    int warnings = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("Warning: DQ_OUT mapped to codin_p") != std::string::npos) {
            EXPECT_GE(i, after_top);
            ++warnings;
        }
    EXPECT_EQ(1, warnings);
}

TEST_F(Io48TileMaps, IoPllRowsOfThePllRecord) {
    ATOMS a;
    a.core(70).core(71).core(72);
    a.atom(60, "CALDRIX_IOPLL", DDR_X, -1, 2).in(7342).in(3154, 2).in(19).out(4538, 3).out(4349);
    a.atom(61, "CALDRIX_IOPLL", DDR_X, -1, 3).in(3050);
    a.connect(70, 3, 60, 7342).connect(70, 3, 60, 3154, 0, 2).connect(70, 3, 60, 19).connect(70, 3, 61, 3050);
    a.connect(60, 4538, 71, 19, 3).connect(60, 4349, 72, 19);
    U2B2_CONFIG* tile = populate(a);
    // The IO PLLs join the centre; the tile translator moves them to the
    // PLL's record before the maps.
    EXPECT_EQ((std::vector<unsigned>{60, 61}), ENV::atoms_of(ENV::child(tile, "xio_center")));
    // This first run is the counterpart to the rows below: IO PLLs that sit in the centre record
    // get no mapping.
    both_maps(tile);
    base = DDR;
    expect(60, 7342, true, "", "");
    // The atoms are added to the PLL's record and also stay in the centre. The rows that follow
    // therefore come from the PLL's record alone, and none of them appears twice.
    ENV::child(tile, "xio_center/pm_iopll")->add_atom(60);
    ENV::child(tile, "xio_center/pm_iopll")->add_atom(61);
    both_maps(tile);
    const std::string C = "xio_center/pm_iopll/";
    expect(60, 7342, true, "coreclk", C + "coreclkin");
    expect(60, 3154, true, "-", C + "ioclkin[2]", 2);
    expect(60, 19, true, "", "");
    expect(60, 4538, false, "pllcout[3]", C + "pllcout[3]", 3);
    expect(60, 4349, false, "pll_locked", C + "lock");
    expect(61, 3050, true, "nreset", C + "nreset");
}

TEST_F(Io48TileMaps, InversionBitsFollowTheTopLevelMap) {
    ATOMS a;
    a.output_pad(PAD_ID, OBUF_ID, DDR_X, P);
    // The clock enable comes inverted, the data plain; the clock is
    // unconnected; the register's output is unmapped at the top level.
    ff(a.core(CORE_ID), FF_ID, DDR_X, FF_OUT, "", "inverted").connect(FF_ID, 10, OBUF_ID, 9);
    a.connect(CORE_ID, 3, FF_ID, 19).connect(CORE_ID, 3, FF_ID, 8);
    U2B2_CONFIG* tile = populate(a);
    both_maps(tile);
    const BCM_HPATH* tile_path = env().bcm->get_path("IO48_DDR_X1Y0");
    const VGL::UID32 data = env().bcm->get_port_id(tile_path, BCM_SYMBOL("iod_pb5_out[0]"));
    const VGL::UID32 enable = env().bcm->get_port_id(tile_path, BCM_SYMBOL("nceout[5]"));
    const VGL::UID32 clock = env().bcm->get_port_id(tile_path, BCM_SYMBOL("fr_out_clk[5]"));
    ASSERT_TRUE(data.is_valid() && enable.is_valid() && clock.is_valid());
    // A bit can be set only for a port that has a multiplexer name, so all three ports get one.
    // The clock is included so that its missing bit can be put down to the open input and not to a
    // missing name.
    for (VGL::UID32 id : {data, enable, clock}) env().bcm->add_port_to_rpi_mux_mapping(id, "RPI_INV");
    // The inversion bits are worked out from the top-level map, so both_maps has to run before
    // this call.
    env().creator.rpi_map(&env().port_map_db, tile, env().chip);
    const DBCM_RPI& rpi = env().chip->get_rpi(tile_path);
    EXPECT_TRUE(rpi.has_rpi_setting(data));
    // A plain connection sets the bit to 0 explicitly. That is more than having no setting, which
    // is why both has_rpi_setting and get_rpi_bit are checked.
    EXPECT_FALSE(rpi.get_rpi_bit(data));
    EXPECT_TRUE(rpi.has_rpi_setting(enable));
    EXPECT_TRUE(rpi.get_rpi_bit(enable));
    EXPECT_FALSE(rpi.has_rpi_setting(clock)) << "an unconnected input sets no bit";

    // A second top-level port of the input: no bit.
    fresh();
    ATOMS b;
    b.output_pad(PAD_ID, OBUF_ID, DDR_X, P);
    ff(b.core(CORE_ID), FF_ID, DDR_X, FF_OUT).connect(FF_ID, 10, OBUF_ID, 9);
    b.connect(CORE_ID, 3, FF_ID, 19);
    U2B2_CONFIG* twice = populate(b);
    both_maps(twice);
    const BCM_HPATH* path = env().bcm->get_path("IO48_DDR_X1Y0");
    const VGL::UID32 d = env().bcm->get_port_id(path, BCM_SYMBOL("iod_pb5_out[0]"));
    env().bcm->add_port_to_rpi_mux_mapping(d, "RPI_IOD5_INV");
    // The second mapping is added by hand, since the passes give this input one top-level port.
    // With two candidates it is not clear which port the bit belongs to, so not even a 0 is
    // written.
    env().port_map_db.map(U2B2_LOGICAL_PORT(FF_ID, ITERM_SYMBOL(in_name(19)), 0), d, TOP_LEVEL);
    env().creator.rpi_map(&env().port_map_db, twice, env().chip);
    EXPECT_FALSE(env().chip->get_rpi(path).has_rpi_setting(d));
}

TEST_F(Io48TileMaps, EveryMappedIdOfAFullTileIsARealPort) {
    ATOMS a;
    for (int pad = 0; pad < PADS; pad += 5) {
        // Pads 5 apart give ids 100 apart, for example 1000 to 1003 for pad 0 and 1100 to 1103 for
        // pad 5, so the four atoms of a pad do not run into the next one's.
        const unsigned base_id = 1000 + 20 * static_cast<unsigned>(pad);
        a.output_pad(base_id, base_id + 1, DDR_X, pad).core(base_id + 2).connect(base_id + 2, 3, base_id + 1, 9);
        a.core(base_id + 3).connect(base_id + 3, 3, base_id + 1, 21);
    }
    U2B2_CONFIG* tile = populate(a);
    both_maps(tile);
    int checked = 0;
    for (unsigned atom : *tile)
        for (int kind = 0; kind < 2; ++kind)
            for (int type : {9, 21})
                for (const std::string& path : env().mapped(atom, in_name(type), true, kind == 1)) {
                    EXPECT_NE("<invalid>", path) << atom;
                    ++checked;
                }
    // Pads 0, 5, ... 45 are ten pads, each with two buffer inputs in two maps: 2 * 2 * 10 = 40.
    // The exact count also shows that the loops found something; with no mapping at all the inner
    // check would never run.
    EXPECT_EQ(2 * 2 * 10, checked);

    // Every term of a fully used tile, both maps.
    fresh();
    ATOMS full;
    full.full_ddr_tile();
    U2B2_CONFIG* all = populate(full);
    both_maps(all);
    int ports = 0;
    for (unsigned atom : *all) {
        U2B2_NETLIST::NODE_PTR node = env().view->get_node(atom);
        for (auto it = node->iterm_begin(), end = node->iterm_end(); it->not_equal(*end); it->next())
            for (int kind = 0; kind < 2; ++kind)
                for (const std::string& path : env().mapped(atom, it->get()->get_type().cname(), true, kind == 1)) {
                    EXPECT_NE("<invalid>", path) << atom << " " << it->get()->get_type().cname();
                    ++ports;
                }
        for (auto it = node->oterm_begin(), end = node->oterm_end(); it->not_equal(*end); it->next())
            for (int kind = 0; kind < 2; ++kind)
                for (const std::string& path : env().mapped(atom, it->get()->get_type().cname(), false, kind == 1)) {
                    EXPECT_NE("<invalid>", path) << atom << " " << it->get()->get_type().cname();
                    ++ports;
                }
    }
    // This is a lower bound of 12 mapped ports for each pad, or 576 in all. It guards against
    // loops that pass because little or nothing was mapped.
    EXPECT_GT(ports, 48 * 12);
}

}  // namespace

namespace {

TEST_F(Io48TileMaps, EachPassWritesItsOwnMapAndDelayChainBlocksNone) {
    ATOMS a;
    a.output_pad(PAD_ID, OBUF_ID, DDR_X, P);
    dly(ff(a.core(CORE_ID), FF_ID, DDR_X, FF_OUT), DLY_ID, DLY_A);
    a.connect(FF_ID, 10, DLY_ID, 19).connect(DLY_ID, 3, OBUF_ID, 9).connect(CORE_ID, 3, FF_ID, 19);
    U2B2_CONFIG* tile = populate(a);
    // The register behind the chain puts the chain atom into a block of its own. This is the block
    // that must leave no records, unlike the case above where the chain belongs to the output
    // register record.
    EXPECT_EQ(std::vector<unsigned>{DLY_ID}, ENV::atoms_of(ENV::child(tile, ENV::gpio(P) + "/xio_gpio_out_dly_chn")));
    env().creator.port_map_timing(&env().port_map_db, tile, env().chip);
    for (unsigned atom : *tile) {
        U2B2_NETLIST::NODE_PTR node = env().view->get_node(atom);
        for (auto it = node->iterm_begin(), end = node->iterm_end(); it->not_equal(*end); it->next()) {
            const std::string type = it->get()->get_type().cname();
            // After the timing pass alone, no input of the tile may have a top-level record of
            // either kind, neither a mapping nor an unmapped mark. The chain atom must have no
            // timing mapping either.
            EXPECT_TRUE(env().mapped(atom, type, true, true).empty()) << atom << " " << type;
            EXPECT_FALSE(env().port_map_db.has_unmap(U2B2_LOGICAL_PORT(atom, ITERM_SYMBOL(type), 0)));
            if (atom == DLY_ID) {
                EXPECT_TRUE(env().mapped(atom, type, true, false).empty());
            }
        }
    }
    // The top-level pass then adds its own records beside the timing ones.
    env().creator.port_map_top_level(&env().port_map_db, tile, env().chip);
    // The tile was populated and mapped step by step and not through mapped_tile(), so the prefix
    // for the rows has to be set here.
    base = DDR;
    expect(FF_ID, 19, true, "iod_pb5_out[0]", R + "xio_gpio_oreg/iodout[0]");
    expect(DLY_ID, 19, true, "", "");
    expect(DLY_ID, 3, false, "", "");
}

}  // namespace
