// A device of the registry for the FDI tests, benchmarks and fuzz targets: a
// catalogue text (read from an in-memory file, so nothing is written) gives
// its family the traits asked for; the device has basic data (device, family,
// speed grade 1) and a routing-graph die.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dev_basic_info.h"
#include "dev_device.h"
#include "dev_family_info_mgr_body.h"
#include "routinggraph.h"
#include "vx_test_support.h"

namespace dygrtest {

// Reads a catalogue text that gives `device` the family (as its internal
// family too), with `family_lines` (tab-indented "KEY = value" lines) in the
// family's entry.
inline bool read_device_family(DEV_DEVICE_ENUM device, DEV_FAMILY_ENUM family, const std::string& family_lines) {
    const std::string f = dstr_get_debug_string(family);
    const std::string text = "family " + f + "\n\tBAK_VERSION = 2\n" + family_lines + "end\ndevice " +
                             std::string(dstr_get_debug_string(device)) + "\n\tFAMILY = " + f +
                             "\n\tINTERNAL_FAMILY = " + f + "\nend\n";
    vxtest::MEMORY_FILE file("catalogue");
    return file.assign(text) && DEV_FAMILY_INFO_MGR_BODY::get_instance()->read_family_data(FIO_PATH(file.path()));
}

// A device that owns the basic data and the die, each knowing the device.
inline std::unique_ptr<DEV_DEVICE> make_device(DEV_BASIC_INFO_BODY* basic, DYGR_DIE_INFO* die) {
    auto* device_body = new DEV_DEVICE_BODY();
    device_body->set_basic_info(new DEV_BASIC_INFO(basic));
    device_body->set_die_info(die);
    std::unique_ptr<DEV_DEVICE> device(new DEV_DEVICE(device_body));
    basic->set_device(device.get());
    die->get_body()->set_device(device.get());
    return device;
}

class FDI_DEVICE {
public:
    // The first device of the registry; `traits` are family-trait values.
    explicit FDI_DEVICE(const std::vector<int>& traits = {}) {
        DEV_FAMILY_INFO_MGR_BODY* catalogue = DEV_FAMILY_INFO_MGR_BODY::get_instance();
        m_device_enum = static_cast<DEV_DEVICE_ENUM>(1);
        m_family = catalogue->get_family_of(m_device_enum);
        // Traits the family does not have yet are taken away again at the
        // end, so that the catalogue singleton leaves no trait to later tests.
        const DEV_FAMILY_DESC* before = catalogue->peek_desc_of_family(static_cast<int32_t>(m_family));
        for (int t : traits) {
            const auto trait = static_cast<DEV_FAMILY_TRAIT_ENUM>(t);
            if (!before || !dev_enum_flag_test(before->traits, trait)) m_added_traits.push_back(trait);
        }
        std::string lines;
        for (int t : traits)
            lines += "\tTRAITS = " + std::string(dstr_get_debug_string(static_cast<DEV_FAMILY_TRAIT_ENUM>(t))) + "\n";
        m_catalogue_read = read_device_family(m_device_enum, m_family, lines);

        auto* basic = new DEV_BASIC_INFO_BODY();
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), m_device_enum);
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1), m_family);
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(4), speed());
        m_die = new DYGR_DIE_INFO();
        m_device = make_device(basic, m_die);
    }

    ~FDI_DEVICE() {
        const DEV_FAMILY_DESC* desc =
            DEV_FAMILY_INFO_MGR_BODY::get_instance()->peek_desc_of_family(static_cast<int32_t>(m_family));
        if (!desc) return;
        for (DEV_FAMILY_TRAIT_ENUM t : m_added_traits)
            dev_enum_flag_reset(const_cast<DEV_FAMILY_DESC*>(desc)->traits, t);
    }
    FDI_DEVICE(const FDI_DEVICE&) = delete;
    FDI_DEVICE& operator=(const FDI_DEVICE&) = delete;

    static DEV_SPEED_ENUM speed() { return static_cast<DEV_SPEED_ENUM>(1); }
    bool catalogue_read() const { return m_catalogue_read; }
    DEV_FAMILY_ENUM family() const { return m_family; }
    DEV_DEVICE_ENUM device_enum() const { return m_device_enum; }
    // Owned by the device.
    DYGR_DIE_INFO* die() const { return m_die; }

private:
    DEV_FAMILY_ENUM m_family = static_cast<DEV_FAMILY_ENUM>(0);
    DEV_DEVICE_ENUM m_device_enum = DEV_DEVICE_INVALID;
    bool m_catalogue_read = false;
    std::vector<DEV_FAMILY_TRAIT_ENUM> m_added_traits;
    DYGR_DIE_INFO* m_die = nullptr;
    std::unique_ptr<DEV_DEVICE> m_device;
};

}  // namespace dygrtest
