// Ownership of the current device and chip of ::vornexa::dbcm: a bundle
// installed by another component blocks the package's own chips before any
// is made, dbcm_sync takes the other component's chip and device without
// owning them, and the delete commands then let go without freeing them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dbcm_bundle.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "scriptbind.h"

namespace {

std::string eval(Tcl_Interp* interp, const std::string& script, int* rc = nullptr) {
    const int code = Tcl_EvalEx(interp, script.c_str(), -1, TCL_EVAL_GLOBAL);
    if (rc) *rc = code;
    return Tcl_GetStringResult(interp);
}

std::string eval_ok(Tcl_Interp* interp, const std::string& script) {
    int rc = 0;
    std::string result = eval(interp, script, &rc);
    EXPECT_EQ(TCL_OK, rc) << script << ": " << result;
    return result;
}

std::string eval_error(Tcl_Interp* interp, const std::string& script) {
    int rc = 0;
    std::string result = eval(interp, script, &rc);
    EXPECT_EQ(TCL_ERROR, rc) << script << ": " << result;
    return result;
}

Tcl_Interp* host() {
    static Tcl_Interp* interp = nullptr;
    if (interp == nullptr) {
        interp = ktcl_create_interpreter();
        eval_ok(interp, "load {} Bcm_device");
        eval_ok(interp, "namespace import ::vornexa::dbcm::*");
    }
    return interp;
}

std::string lab_fixture() { return std::string(DBCM_FIXTURE_DIR) + "/lab.ddb"; }

// A device and chip of the mapping flow, shared through the bundle singleton.
struct FLOW {
    std::unique_ptr<DBCM_DEVICE> device{new DBCM_DEVICE("flow")};
    std::unique_ptr<DBCM_CHIP> chip;
    FLOW() {
        EXPECT_TRUE(device->load_ihc_file(lab_fixture().c_str()));
        EXPECT_NE(nullptr, device->get_or_create_intent(BCM_SYMBOL("lab")));
        EXPECT_TRUE(device->add_bcm_intent_instance(BCM_SYMBOL("lab"), BCM_SYMBOL("flow0")));
        chip.reset(new DBCM_DENSE_CHIP(device.get()));
        chip->initialize();
        DBCM_BUNDLE_SINGLETON::create_instance(new DBCM_BUNDLE(chip.get()));
    }
    ~FLOW() {
        if (DBCM_BUNDLE_SINGLETON::get_instance()) DBCM_BUNDLE_SINGLETON::destroy_instance();
    }
};

}  // namespace

TEST(DbcmTclOwnership, AnotherBundleRefusesThePackagesChipsBeforeAnyIsMade) {
    Tcl_Interp* interp = host();
    FLOW flow;
    eval_ok(interp, "create_bcm_device -part sample");
    EXPECT_EQ("Cannot create second DBCM_BUNDLE_SINGLETON", eval_error(interp, "create_bcm_chip"));
    EXPECT_EQ("Cannot create second DBCM_BUNDLE_SINGLETON", eval_error(interp, "read_bcm_chip -filename x.ddb"));
    EXPECT_EQ("0", eval_ok(interp, "exists bcm_chip"));
    EXPECT_EQ(flow.chip.get(), DBCM_BUNDLE_SINGLETON::get_bundle()->get_chip());
    eval_ok(interp, "delete_bcm_device");
}

TEST(DbcmTclOwnership, SyncTakesTheFlowsChipAndDeleteLetsGo) {
    Tcl_Interp* interp = host();
    EXPECT_EQ("", eval_ok(interp, "dbcm_sync"));  // no bundle: nothing changes
    EXPECT_EQ("0 0", eval_ok(interp, "list [exists bcm_device] [exists bcm_chip]"));
    FLOW flow;
    // The package's own device is freed when the flow's replaces it.
    eval_ok(interp, "create_bcm_device -part sample");
    EXPECT_EQ("", eval_ok(interp, "dbcm_sync"));
    EXPECT_EQ("1 1", eval_ok(interp, "list [exists bcm_device] [exists bcm_chip]"));
    EXPECT_EQ("flow0", eval_ok(interp, "get_bcm_intent_instances -top_level"));
    EXPECT_EQ("BCM Chip already exists. Must call delete_bcm_chip first", eval_error(interp, "delete_bcm_device"));
    EXPECT_EQ("1", eval_ok(interp, "delete_bcm_chip"));
    // The flow's bundle, chip and device stay.
    ASSERT_NE(nullptr, DBCM_BUNDLE_SINGLETON::get_bundle());
    EXPECT_EQ(flow.chip.get(), DBCM_BUNDLE_SINGLETON::get_bundle()->get_chip());
    EXPECT_EQ("1", eval_ok(interp, "delete_bcm_device"));
    EXPECT_EQ("0 0", eval_ok(interp, "list [exists bcm_device] [exists bcm_chip]"));
    EXPECT_TRUE(flow.device->intent_instance_exists(BCM_SYMBOL("flow0")));
    // Taken over a second time: nothing was freed the first time.
    eval_ok(interp, "dbcm_sync");
    EXPECT_EQ("1 1", eval_ok(interp, "list [exists bcm_device] [exists bcm_chip]"));
    eval_ok(interp, "delete_bcm_chip");
    eval_ok(interp, "delete_bcm_device");
}

TEST(DbcmTclOwnership, ReadWithoutFileAnswersTheManagersTextAndChangesNothing) {
    Tcl_Interp* interp = host();
    const std::string text = eval_error(interp, "read_bcm_chip");
    EXPECT_EQ(std::string::npos, text.find("ERROR: ")) << text;
    EXPECT_FALSE(text.empty());
    EXPECT_EQ("0 0", eval_ok(interp, "list [exists bcm_device] [exists bcm_chip]"));
    EXPECT_EQ(nullptr, DBCM_BUNDLE_SINGLETON::get_instance());
}
