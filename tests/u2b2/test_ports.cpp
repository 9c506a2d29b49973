// Logical ports and atom ports: construction, the namespace check, the two
// hashes and orders, the conversion of an atom port to a logical port.
#include <gtest/gtest.h>

#include <string>

#include "u2b2_atom_port.h"
#include "u2b2_logical_port.h"
#include "u2b2_test_support.h"

namespace {

using u2test::internal_error_of;

// The tests below rely on the names of these two values: input type 0 is DATAIN and output type 1
// is DATAOUT.
const DB_INPUT_PORT_TYPE kDatain = static_cast<DB_INPUT_PORT_TYPE>(0);
const DB_OUTPUT_PORT_TYPE kDataout = static_cast<DB_OUTPUT_PORT_TYPE>(1);

TEST(LogicalPort, DefaultPortIsUnsetAndEqualsAnother) {
    const U2B2_LOGICAL_PORT a, b;
    EXPECT_EQ(a.get_atom_id(), 4294967295u);
    EXPECT_EQ(a.get_port_offset(), 4294967295u);
    EXPECT_TRUE(a.get_port_id().is_null());
    EXPECT_FALSE(a.is_register_port());
    EXPECT_FALSE(a.is_unregister_port());
    EXPECT_TRUE(U2B2_LOGICAL_PORT_OPS::equal(a, b));
    // Equal ports must not be less than one another, or the order would not be strict.
    EXPECT_FALSE(U2B2_LOGICAL_PORT_OPS::less(a, b));
    EXPECT_EQ(U2B2_LOGICAL_PORT::ILLEGAL, 4294967295u);
}

struct NamespaceCase {
    const char* name;
    VSYM symbol;
    const char* error;  // null: accepted
};

TEST(LogicalPort, NamespaceCheckNamesTheSymbol) {
    // A null symbol adds no text to the message, which leaves two blanks after "name". A symbol
    // from another namespace is printed with that namespace in front.
    const NamespaceCase cases[] = {
        {"no namespace", VSYM("DATAA"), "Port name DATAA is not a REGISTER, ITERM or OTERM"},
        {"null symbol", VSYM::NULL_VALUE, "Port name  is not a REGISTER, ITERM or OTERM"},
        {"other namespace", ATOM_TYPE_SYMBOL("LCELL"), "Port name ATOM_TYPE::LCELL is not a REGISTER, ITERM or OTERM"},
        {"register", VSYM::use(VSYM::use_namespace("REGISTER"), "q_reg"), nullptr},
        {"iterm", ITERM_SYMBOL("DATAA"), nullptr},
        {"oterm", OTERM_SYMBOL("COMBOUT"), nullptr},
    };
    for (const NamespaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The port is built only for the check in its constructor and is dropped at once.
        const std::string error = internal_error_of([&] { U2B2_LOGICAL_PORT(5, c.symbol, 0); });
        EXPECT_EQ(error, c.error ? c.error : "");
    }
    const U2B2_LOGICAL_PORT set_later = [] {
        U2B2_LOGICAL_PORT p(1, ITERM_SYMBOL("DATAA"), 2);
        // The constructor has already accepted an ITERM symbol; the setter then takes one without
        // any namespace, which the constructor would refuse.
        p.set_port_id(VSYM("ANY"));  // replacing the symbol is not checked
        return p;
    }();
    EXPECT_EQ(set_later.get_port_id(), VSYM("ANY"));
}

TEST(LogicalPort, FlagsStayOutOfTheHashButInsideEqualAndLess) {
    const U2B2_LOGICAL_PORT plain(3, ITERM_SYMBOL("DATAA"), 1);
    U2B2_LOGICAL_PORT reg = plain;
    reg.set_register_port();
    U2B2_LOGICAL_PORT unreg = plain;
    unreg.set_unregister_port();
    // Ports that differ only in a flag share a hash. Lookups stay correct because equal compares
    // the flags; such ports merely meet in one bucket.
    EXPECT_EQ(U2B2_LOGICAL_PORT_OPS::hash(plain), U2B2_LOGICAL_PORT_OPS::hash(reg));
    EXPECT_EQ(U2B2_LOGICAL_PORT_OPS::hash(plain), U2B2_LOGICAL_PORT_OPS::hash(unreg));
    EXPECT_FALSE(U2B2_LOGICAL_PORT_OPS::equal(plain, reg));
    // A clear flag sorts before a set one.
    EXPECT_TRUE(U2B2_LOGICAL_PORT_OPS::less(plain, reg));
    EXPECT_FALSE(U2B2_LOGICAL_PORT_OPS::less(reg, plain));
    EXPECT_TRUE(U2B2_LOGICAL_PORT_OPS::less(plain, unreg));
    // unreg has a clear register flag and reg a set one, so unreg comes first. Were the unregister
    // flag compared first, the result would be the reverse.
    EXPECT_TRUE(U2B2_LOGICAL_PORT_OPS::less(unreg, reg));  // the register flag decides first
    // The hash formula, wrapping in 32 bits.
    const U2B2_LOGICAL_PORT big(4000000000u, ITERM_SYMBOL("DATAA"), 7);
    const uint32_t id = ITERM_SYMBOL("DATAA").id();
    // The first product is 1028000000000, which leaves 1502816256 in 32 bits. The symbol's id is
    // asked for at run time, so the test does not depend on a particular number.
    EXPECT_EQ(U2B2_LOGICAL_PORT_OPS::hash(big), (4000000000u * 257u + 32629233u + id) * 257u + 7u);
}

TEST(LogicalPort, OrderIsAtomThenSymbolTextThenOffset) {
    // Each neighbouring pair tests one field against the later ones: atom 1 wins although its text
    // and offset are larger or equal, AAA precedes BBB in spite of offset 9 against 0, and the
    // last two rows differ in the offset alone.
    const U2B2_LOGICAL_PORT rows[] = {
        U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("ZZZ"), 9),
        U2B2_LOGICAL_PORT(2, ITERM_SYMBOL("AAA"), 9),
        U2B2_LOGICAL_PORT(2, ITERM_SYMBOL("BBB"), 0),
        U2B2_LOGICAL_PORT(2, ITERM_SYMBOL("BBB"), 1),
    };
    for (size_t i = 0; i + 1 < sizeof rows / sizeof rows[0]; ++i) {
        EXPECT_TRUE(U2B2_LOGICAL_PORT_OPS::less(rows[i], rows[i + 1])) << i;
        EXPECT_FALSE(U2B2_LOGICAL_PORT_OPS::less(rows[i + 1], rows[i])) << i;
    }
}

TEST(LogicalPort, RegisterAndUnregisterPortsAreDifferentKeys) {
    // Both ports get the same atom, symbol and offset, so the flag set by the factory is all that
    // tells them apart.
    const U2B2_LOGICAL_PORT reg = U2B2_LOGICAL_PORT_FACTORY::create_register_port(8, "q", 2);
    const U2B2_LOGICAL_PORT unreg = U2B2_LOGICAL_PORT_FACTORY::create_unregister_port(8, std::string("q"), 2);
    EXPECT_EQ(reg.get_port_id(), unreg.get_port_id());
    EXPECT_EQ(reg.get_port_id().get_namespace(), U2B2_LOGICAL_PORT::REGISTER);
    EXPECT_EQ(reg.get_port_id().get_full_name(), "REGISTER::q");
    EXPECT_EQ(reg.get_atom_id(), 8u);
    EXPECT_EQ(unreg.get_port_offset(), 2u);
    EXPECT_TRUE(reg.is_register_port() && !reg.is_unregister_port());
    EXPECT_TRUE(unreg.is_unregister_port() && !unreg.is_register_port());
    EXPECT_FALSE(U2B2_LOGICAL_PORT_OPS::equal(reg, unreg));
    // Exactly one direction may hold: unequal keys need a definite order, whichever of them comes
    // first.
    EXPECT_NE(U2B2_LOGICAL_PORT_OPS::less(reg, unreg), U2B2_LOGICAL_PORT_OPS::less(unreg, reg));
}

TEST(LogicalPort, PortsOfAtomTerms) {
    u2test::NETLIST_BUILDER b;
    CDB_ATOM_NODE* node = b.atom(12, static_cast<CDB_ATOM_TYPE>(0));
    // 65535 is the largest 16-bit index. Widened as a signed value it would become 4294967295,
    // which is ILLEGAL, so the offset checked below has to be exactly 65535.
    CDB_ATOM_ITERM* in = u2test::NETLIST_BUILDER::iterm(node, kDatain, 65535);
    CDB_ATOM_OTERM* out = u2test::NETLIST_BUILDER::oterm(node, kDataout, 3);
    const U2B2_LOGICAL_PORT pin(in);
    EXPECT_EQ(pin.get_atom_id(), 12u);
    EXPECT_EQ(pin.get_port_offset(), 65535u);
    EXPECT_EQ(pin.get_port_id(), ITERM_SYMBOL("DATAIN"));
    const U2B2_LOGICAL_PORT pout(out);
    EXPECT_EQ(pout.get_port_id(), OTERM_SYMBOL("DATAOUT"));
    EXPECT_EQ(pout.get_port_offset(), 3u);
    EXPECT_FALSE(pout.is_register_port() || pout.is_unregister_port());
    // The cast picks the constructor, since a bare null pointer would fit both the input and the
    // output form. Each refuses null with its own message.
    EXPECT_EQ(internal_error_of([] { U2B2_LOGICAL_PORT(static_cast<const CDB_ATOM_ITERM*>(nullptr)); }),
              "iterm != NULL");
    EXPECT_EQ(internal_error_of([] { U2B2_LOGICAL_PORT(static_cast<const CDB_ATOM_OTERM*>(nullptr)); }),
              "oterm != NULL");
}

TEST(AtomPort, ParkMillerStep) {
    // Non-negative values: 16807 * v mod (2^31 - 1), below, at and above
    // 127773 and at the largest value.
    for (const int32_t v : {0, 1, 2, 127772, 127773, 127774, 1000000, 2147483646, 2147483647}) {
        // The product needs 64 bits, as it can reach about 3.6 * 10^13. At 127773 it is
        // 2147480811, still under the modulus; at 127774 it passes the modulus and leaves 13971.
        // The largest value is the modulus itself and gives 0.
        const uint32_t want = static_cast<uint32_t>((16807ull * static_cast<uint64_t>(v)) % 2147483647ull);
        EXPECT_EQ(U2B2_ATOM_PORT_OPS::park_miller_step(v), want) << v;
    }
    EXPECT_EQ(U2B2_ATOM_PORT_OPS::park_miller_step(1), 16807u);
    // A negative value keeps Schrage's sign rule: -1 gives -16807 + 2^31 - 1.
    EXPECT_EQ(U2B2_ATOM_PORT_OPS::park_miller_step(-1), 2147483647u - 16807u);
}

TEST(AtomPort, HashOrderAndEquality) {
    const U2B2_ATOM_PORT in(0, static_cast<DB_INPUT_PORT_TYPE>(0), 0);
    const U2B2_ATOM_PORT out(0, static_cast<DB_OUTPUT_PORT_TYPE>(0), 0);
    // The hash adds one step each for atom, direction, type and index. A step of 0 is 0, so only
    // the direction counts here: an input contributes the step of 1, which is 16807, and an output
    // contributes nothing.
    EXPECT_EQ(U2B2_ATOM_PORT_OPS::hash(in), 16807);
    EXPECT_EQ(U2B2_ATOM_PORT_OPS::hash(out), 0);
    EXPECT_FALSE(U2B2_ATOM_PORT_OPS::equal(in, out));
    EXPECT_TRUE(U2B2_ATOM_PORT_OPS::less(in, out));
    EXPECT_FALSE(U2B2_ATOM_PORT_OPS::less(out, in));
    // The sum wraps in 32 bits: four steps near 2^31 each.
    const U2B2_ATOM_PORT big(127772, static_cast<DB_INPUT_PORT_TYPE>(127772), 65535);
    const uint32_t step = U2B2_ATOM_PORT_OPS::park_miller_step(127772);
    // The step of 127772 is 2147464004, so two of them make 4294928008, just under 2^32. The step
    // of 65535, 1101446745, carries the sum past it, and 1101424264 remains.
    const uint32_t sum = step + step + U2B2_ATOM_PORT_OPS::park_miller_step(65535) + 16807u;
    EXPECT_EQ(static_cast<uint32_t>(U2B2_ATOM_PORT_OPS::hash(big)), sum);
    // Order: atom, direction, type, index.
    const U2B2_ATOM_PORT rows[] = {
        U2B2_ATOM_PORT(1, static_cast<DB_INPUT_PORT_TYPE>(9), 9),
        U2B2_ATOM_PORT(2, static_cast<DB_INPUT_PORT_TYPE>(9), 9),
        U2B2_ATOM_PORT(2, static_cast<DB_OUTPUT_PORT_TYPE>(0), 0),
        U2B2_ATOM_PORT(2, static_cast<DB_OUTPUT_PORT_TYPE>(1), 0),
        U2B2_ATOM_PORT(2, static_cast<DB_OUTPUT_PORT_TYPE>(1), 4),
    };
    for (size_t i = 0; i + 1 < sizeof rows / sizeof rows[0]; ++i) {
        EXPECT_TRUE(U2B2_ATOM_PORT_OPS::less(rows[i], rows[i + 1])) << i;
        EXPECT_FALSE(U2B2_ATOM_PORT_OPS::less(rows[i + 1], rows[i])) << i;
    }
}

TEST(AtomPort, NamesAndConversion) {
    const U2B2_ATOM_PORT in(4, kDatain, 2);
    const U2B2_ATOM_PORT out(4, kDataout, 5);
    EXPECT_EQ(in.get_portname(), "DATAIN");
    EXPECT_EQ(out.get_portname(), "DATAOUT");
    EXPECT_EQ(in.get_input_port_type(), kDatain);
    // The input type may be asked only of an input port; on an output port the call raises an
    // internal error instead of returning a value.
    EXPECT_EQ(internal_error_of([&] { out.get_input_port_type(); }), "has_input_port()");
    // This uses the implicit conversion from an atom port. The direction chooses the namespace,
    // OTERM for an output and ITERM for an input, and the port name becomes the symbol.
    const U2B2_LOGICAL_PORT lout = out;
    EXPECT_EQ(lout.get_port_id().get_namespace(), U2B2_LOGICAL_PORT::OTERM);
    EXPECT_EQ(lout.get_port_id(), OTERM_SYMBOL("DATAOUT"));
    EXPECT_EQ(lout.get_port_offset(), 5u);
    EXPECT_EQ(lout.get_atom_id(), 4u);
    const U2B2_LOGICAL_PORT lin = in;
    EXPECT_EQ(lin.get_port_id(), ITERM_SYMBOL("DATAIN"));
    EXPECT_FALSE(lin.is_register_port() || lin.is_unregister_port());
    // The capture starts right before print, so the count of one line covers print alone.
    MSG_CAPTURE capture;
    out.print();
    ASSERT_EQ(capture.debug_lines().size(), 1u);
    EXPECT_EQ(capture.debug_lines()[0], " Atomport: (atom_id=4, OUTPUT port=DATAOUT, index=5)");
}

}  // namespace
