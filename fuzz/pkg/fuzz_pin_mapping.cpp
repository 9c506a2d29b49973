// Fuzz target of the pin mapping: the input holds two PKG texts separated by
// a line "%%"; the first is the current device's package (also the bridge of
// a non-socket chain), the second the target's. The first byte chooses the
// current device's family (socket or non-socket migration, from the test
// catalogue tests/data/pkg/migration.part). The pins of the current package
// are mapped; an internal error is an accepted outcome, a crash, hang
// or leak is not, and a result names a target pin or no pin.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "dev_family_info_mgr_body.h"
#include "dev_migration_info.h"
#include "dev_pad_info.h"
#include "dev_pkg_info.h"
#include "diagpost.h"
#include "../../tests/vx_test_support.h"

namespace {

class FUZZ_BODY : public DEV_MIGRATION_INFO_BODY {
public:
    void fill_migration_chain() override {}
};

DEV_PKG_INFO* read_text(const std::string& text, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return nullptr;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    std::unique_ptr<DEV_PKG_INFO> pkg(new DEV_PKG_INFO(new DEV_PKG_INFO_BODY));
    try {
        pkg->get_body()->read_pkg_file(FIO_PATH(path));
    } catch (...) {
        std::remove(path.c_str());
        throw;
    }
    std::remove(path.c_str());
    return pkg.release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool catalogue = DEV_FAMILY_INFO_MGR_BODY::get_instance()->read_family_data(
        FIO_PATH(std::string(VX_TEST_DATA_DIR) + "/pkg/migration.part"));
    if (!catalogue || size == 0) return 0;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t cut = input.find("\n%%\n");
    if (cut == std::string::npos) return 0;
    static const std::string path = vxtest::PROCESS_SCRATCH::get("fuzz_pin_mapping").path("input.pkg");
    const bool nonsocket = data[0] & 1;
    try {
        auto* device_body = new DEV_DEVICE_BODY;
        auto* basic = new DEV_BASIC_INFO_BODY;
        basic->set_enum_data(DEV_BASIC_INFO_ENUM_DATA_ENUM(0), nonsocket ? DEV_DEVICE_UV1K01 : DEV_DEVICE_OB20K01);
        basic->set_enum_data(DEV_BASIC_INFO_ENUM_DATA_ENUM(2),
                             nonsocket ? DEV_PART_UV1K01_PLCC84_C3 : DEV_PART_OB20K01_PLCC84_C3);
        device_body->set_basic_info(new DEV_BASIC_INFO(basic));
        device_body->set_pad_info(new DEV_PAD_INFO(new DEV_PAD_INFO_BODY(0)));
        DEV_DEVICE device(device_body);
        device_body->set_pkg_info(read_text(input.substr(0, cut), path));
        std::unique_ptr<DEV_PKG_INFO> bridge(read_text(input.substr(0, cut), path));
        std::unique_ptr<DEV_PAD_INFO> bridge_pads(new DEV_PAD_INFO(new DEV_PAD_INFO_BODY(0)));
        auto* mig = new FUZZ_BODY;
        device_body->set_migration_info(new DEV_MIGRATION_INFO(mig));
        mig->set_device(&device);
        std::unique_ptr<DEV_PKG_INFO> target(read_text(input.substr(cut + 4), path));
        std::unique_ptr<DEV_PAD_INFO> target_pads(new DEV_PAD_INFO(new DEV_PAD_INFO_BODY(0)));
        if (!target) return 0;
        mig->add_part_data(DEV_PART_UV1K01_PLCC44_C3, target_pads.release(), target.release(),
                           data[0] & 2 ? DEV_PART_UV1K02_PLCC84_C3 : DEV_PART_OB20K01_PLCC84_C3, bridge_pads.get(),
                           bridge.get());
        const DEV_PKG_INFO* current = device.get_pkg_info();
        const unsigned target_pins = mig->get_pkg_info_of(0)->get_number_of_pins();
        // Each query scans the target's pins: the first 256 pins keep a run short.
        for (unsigned pin = 0; current && pin < current->get_number_of_pins() && pin < 256; ++pin) {
            const unsigned t = device.get_migration_info()->get_pin_mapping(0, pin);
            if (t != DEV_ILLEGAL_PIN_ID && t >= target_pins && !nonsocket) __builtin_trap();
        }
        // The device deletes the migration facade before the bridge data.
        device_body->set_migration_info(nullptr);
    } catch (const ERR_MSG_EXCEPTION&) {
    }
    return 0;
}
