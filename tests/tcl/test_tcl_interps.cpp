// Interpreters of a C++ host created and deleted around package requires, in
// the sequences of the fuzz target's seeds: every live interpreter that holds
// a package holds working commands, and the host outlives its children.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tcl/vx_interp_sequence.h"
#include "vx_test_support.h"

namespace {

struct SEQUENCE_CASE {
    const char* label;
    std::vector<uint8_t> steps;  // pairs of (operation, target)
    size_t children_left;
};

class InterpSequence : public ::testing::TestWithParam<SEQUENCE_CASE> {};

}  // namespace

TEST_P(InterpSequence, EveryInterpreterWithAPackageHasItsCommands) {
    const SEQUENCE_CASE& c = GetParam();
    vxfuzz::INTERP_SEQUENCE sequence;
    std::string why;
    EXPECT_TRUE(sequence.run(c.steps.data(), c.steps.size(), &why)) << why;
    EXPECT_EQ(c.children_left, sequence.children().size());
}

// Operations: 0 create (in target), 1 delete, 2 require device, 3 require
// dbcm, 4 call, 5 host anew; the target counts the host as 0, then the live
// children in the order they were made.
INSTANTIATE_TEST_SUITE_P(
    Orders, InterpSequence,
    ::testing::Values(SEQUENCE_CASE{"child first, deleted, then the host", {0, 0, 2, 1, 1, 1, 2, 0, 4, 0}, 0},
                      SEQUENCE_CASE{"host first, then a child", {2, 0, 3, 0, 0, 0, 2, 1, 3, 1, 4, 1, 1, 1, 4, 0}, 0},
                      SEQUENCE_CASE{"two children, the first deleted", {0, 0, 0, 0, 2, 1, 3, 2, 1, 1, 4, 1, 2, 1}, 1},
                      SEQUENCE_CASE{"a grandchild deleted with its parent", {0, 0, 0, 1, 3, 2, 2, 1, 1, 1, 3, 0, 4, 0},
                                    0},
                      SEQUENCE_CASE{"the host made anew", {2, 0, 0, 0, 2, 1, 5, 0, 2, 0, 3, 0, 0, 0, 3, 1, 4, 1}, 1},
                      SEQUENCE_CASE{"many rounds",
                                    {0, 0, 2, 1, 3, 1, 1, 1, 0, 0, 3, 1, 2, 1, 1, 1, 0, 0, 2, 1, 2, 0, 1, 1, 4, 0},
                                    0}),
    [](const auto& info) { return vxtest::label_name(info.index, info.param.label); });
