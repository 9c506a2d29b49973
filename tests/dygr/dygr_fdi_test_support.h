// A device for the loading and FDI tests: a catalogue text (written at run
// time from enumeration values, so no product name is spelled here) that
// gives a family the traits a case needs, a device of that family with basic
// data (device, family, speed grade), its routing-graph die and the facade
// bound to the die. The device database directory is a scratch directory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "basicutil.h"
#include "dev_basic_info.h"
#include "dev_device.h"
#include "dev_family_info_mgr_body.h"
#include "devcore/devcore_test_support.h"
#include "dygr_fitter_delay_info.h"
#include "dygr_fitter_delay_info_body.h"
#include "routinggraph.h"

namespace dygrtest {

class BOUND_DEVICE {
public:
    // `traits`: values of the family traits the device's family has.
    // The device is the first of the registry's devices.
    explicit BOUND_DEVICE(const std::vector<int>& traits) : m_scratch("dygr_device") {
        DEV_FAMILY_INFO_MGR_BODY* catalogue = DEV_FAMILY_INFO_MGR_BODY::get_instance();
        m_device_enum = static_cast<DEV_DEVICE_ENUM>(1);
        m_family = catalogue->get_family_of(m_device_enum);
        const std::string f = dstr_get_debug_string(m_family);
        std::string text = "family " + f + "\n\tBAK_VERSION = 2\n";
        for (int t : traits) text += "\tTRAITS = " + std::string(dstr_get_debug_string(static_cast<DEV_FAMILY_TRAIT_ENUM>(t))) + "\n";
        text += "end\ndevice " + std::string(dstr_get_debug_string(m_device_enum)) + "\n\tFAMILY = " + f +
                "\n\tINTERNAL_FAMILY = " + f + "\nend\n";
        m_catalogue_read = catalogue->read_family_data(FIO_PATH(devtest::put_file(m_scratch.path(), "catalogue.part", text)));
        gen_set_device_db_fullpath((m_scratch.path() + "/db").c_str());

        auto* basic = new DEV_BASIC_INFO_BODY();
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), m_device_enum);
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1), m_family);
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(4), speed());
        auto* device_body = new DEV_DEVICE_BODY();
        device_body->set_basic_info(new DEV_BASIC_INFO(basic));
        m_die = new DYGR_DIE_INFO();
        device_body->set_die_info(m_die);
        m_device.reset(new DEV_DEVICE(device_body));
        basic->set_device(m_device.get());
        m_die->get_body()->set_device(m_device.get());
        m_fdi.reset(new DYGR_FITTER_DELAY_INFO());
        m_die->set_fitter_delay_info(m_fdi.get());
        m_fdi->get_body()->set_die_info(m_die);
    }
    ~BOUND_DEVICE() {
        m_fdi.reset();
        m_device.reset();
    }

    static DEV_SPEED_ENUM speed() { return static_cast<DEV_SPEED_ENUM>(1); }
    bool catalogue_read() const { return m_catalogue_read; }
    DEV_FAMILY_ENUM family() const { return m_family; }
    DEV_DEVICE_ENUM device_enum() const { return m_device_enum; }
    DYGR_DIE_INFO* die() const { return m_die; }
    // Gives the die the synthetic routing graph of `spec`.
    void set_graph(const DYGR_GRAPH_SPEC& spec) { m_die->set_graph_spec(spec); }
    DYGR_FITTER_DELAY_INFO* fdi() const { return m_fdi.get(); }
    DYGR_FITTER_DELAY_INFO_BODY* body() const { return m_fdi->get_body(); }
    const std::string& dir() const { return m_scratch.path(); }
    std::string path(const std::string& name) const { return m_scratch.path() + "/" + name; }
    // A new body of this device's die (not bound to the facade).
    std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> new_body() const {
        std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> b(new DYGR_FITTER_DELAY_INFO_BODY());
        b->set_transient_data_members(m_die);
        return b;
    }

private:
    devtest::SCRATCH_DIR m_scratch;
    DEV_FAMILY_ENUM m_family = static_cast<DEV_FAMILY_ENUM>(0);
    DEV_DEVICE_ENUM m_device_enum = DEV_DEVICE_INVALID;
    bool m_catalogue_read = false;
    DYGR_DIE_INFO* m_die = nullptr;  // owned by the device body
    std::unique_ptr<DEV_DEVICE> m_device;
    std::unique_ptr<DYGR_FITTER_DELAY_INFO> m_fdi;
};

}  // namespace dygrtest
