// A device of a chosen family for the builder and timing-interface tests:
// the catalogue gives the registry's first device that family (and a base
// family when asked), the basic data has the keys the builder reads and a
// descriptor for every element type of its die, and the die is a profile die
// or one of explicit tables. The device is the current device (the RC model
// reads its graph) and the device database lies in a scratch directory,
// which is also the working directory while the device lives.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "basicutil.h"
#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "dev_family_info_mgr_body.h"
#include "diagpost.h"
#include "devcore/devcore_test_support.h"
#include "dygr_fdi_cache.h"
#include "dygr_fdi_device.h"
#include "dygr_fitter_delay_info_body.h"
#include "familyhelper.h"
#include "routinggraph.h"
#include "routinggraph_tables.h"
#include "vx_test_support.h"

namespace dygrtest {

struct PROFILE_OPTIONS {
    int family = 6;
    int base_family = 0;   // 0: the catalogue's own
    int nx = 8, ny = 8;
    bool low_power = false;
    int lab_data_inputs = 4;  // basic key 31; 0 leaves it unset
    std::vector<int> low_power_types;  // routing element types marked low-power besides the LAB
};

// Options for a device of a family (and a base family, 0 for the catalogue's own).
inline PROFILE_OPTIONS family_options(int family, int base = 0) {
    PROFILE_OPTIONS o;
    o.family = family;
    o.base_family = base;
    return o;
}

// The text of the internal error that f raises, or "(no error)".
inline std::string error_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const ERR_MSG_EXCEPTION& e) {
        return e.text();
    }
    return "(no error)";
}

// The whole content of a file ("" when it cannot be read).
inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PROFILE_DEVICE {
public:
    // The profile die of the base family (the family itself when no base is given).
    // Its element types name the block they belong to, as a sample device's do.
    explicit PROFILE_DEVICE(const PROFILE_OPTIONS& options)
        : PROFILE_DEVICE(options, dygr_profile_die(options.base_family ? options.base_family : options.family,
                                                   options.nx, options.ny),
                         options.base_family ? options.base_family : options.family) {}

    // A die of explicit tables; with a profile base family its element types
    // name their blocks by that family's profile die.
    PROFILE_DEVICE(const PROFILE_OPTIONS& options, const DYGR_DIE_TABLES& tables, int profile_base = 0)
        : m_scratch("dygr_builder") {
        if (::getcwd(m_old_dir, sizeof m_old_dir) == nullptr) m_old_dir[0] = 0;
        gen_set_device_db_fullpath((m_scratch.path() + "/db").c_str());
        m_dir_changed = ::chdir(m_scratch.path().c_str()) == 0;

        m_device_enum = static_cast<DEV_DEVICE_ENUM>(1);
        const std::string base =
            options.base_family ? "\tBASE_FAMILY_ID = " +
                                      std::string(dstr_get_debug_string(static_cast<DEV_FAMILY_ENUM>(options.base_family))) +
                                      "\n"
                                : std::string();
        m_catalogue_read = read_device_family(m_device_enum, static_cast<DEV_FAMILY_ENUM>(options.family), base);

        auto* basic = new DEV_BASIC_INFO_BODY();
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), m_device_enum);
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1), static_cast<DEV_FAMILY_ENUM>(options.family));
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(4), static_cast<DEV_SPEED_ENUM>(1));
        if (options.lab_data_inputs)
            basic->set_int_data(static_cast<DEV_BASIC_INFO_INT_DATA_ENUM>(31), options.lab_data_inputs);
        basic->set_int_data(static_cast<DEV_BASIC_INFO_INT_DATA_ENUM>(41), 2);
        basic->set_int_data(static_cast<DEV_BASIC_INFO_INT_DATA_ENUM>(50), tables.third_dimension == 15 ? 15 : 3);
        std::set<int> types;
        for (const DYGR_DIE_TABLES::ELEMENT& e : tables.elements) types.insert(e.type);
        for (const DYGR_DIE_TABLES::BLOCK_TYPE& t : tables.block_types) {
            types.insert(t.type);
            for (const DYGR_DIE_TABLES::IMPL& i : t.impls)
                for (const DYGR_DIE_TABLES::SUBBLOCK& s : i.subblocks) types.insert(s.type);
        }
        for (int type : types) {
            auto* desc_body = new DEV_ELEMENT_DESC_BODY();
            desc_body->set_int_data(static_cast<DEV_ELEMENT_DESC_INT_DATA_ENUM>(0), type);
            const DEV_ELEMENT_ENUM block =
                profile_base ? dygr_profile_block_of(profile_base, static_cast<DEV_ELEMENT_ENUM>(type))
                             : DEV_ELEMENT_INVALID;
            if (block != DEV_ELEMENT_INVALID)
                desc_body->set_int_data(static_cast<DEV_ELEMENT_DESC_INT_DATA_ENUM>(15), block);
            desc_body->set_bool_data(static_cast<DEV_ELEMENT_DESC_BOOL_DATA_ENUM>(1), true);
            desc_body->set_bool_data(static_cast<DEV_ELEMENT_DESC_BOOL_DATA_ENUM>(24), true);
            if (type == DEV_ELEMENT_LAB)
                desc_body->set_bool_data(static_cast<DEV_ELEMENT_DESC_BOOL_DATA_ENUM>(31), options.low_power);
            else if (std::find(options.low_power_types.begin(), options.low_power_types.end(), type) !=
                     options.low_power_types.end())
                desc_body->set_bool_data(static_cast<DEV_ELEMENT_DESC_BOOL_DATA_ENUM>(31), true);
            basic->add_element(new DEV_ELEMENT_DESC(desc_body));
        }
        m_die = new DYGR_DIE_INFO();
        m_device = make_device(basic, m_die);
        m_tables_loaded = m_die->set_die_tables(tables);
        DMGR_UTILITY::set_current_device(m_device.get());
        // The family's database directory, where the delay-model archive goes.
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(archive_path()).parent_path(), ec);
    }

    ~PROFILE_DEVICE() {
        DMGR_UTILITY::set_current_device(nullptr);
        if (m_dir_changed && m_old_dir[0]) (void)::chdir(m_old_dir);
    }
    PROFILE_DEVICE(const PROFILE_DEVICE&) = delete;
    PROFILE_DEVICE& operator=(const PROFILE_DEVICE&) = delete;

    // The device's delay-model archive, which holds its FDI cache.
    std::string archive_path() const { return DYGR_FDI_CACHE::get_pdb_file_name(m_die); }
    bool ready() const { return m_catalogue_read && m_tables_loaded && m_dir_changed; }
    DEV_DEVICE* device() const { return m_device.get(); }
    DYGR_DIE_INFO* die() const { return m_die; }
    const std::string& dir() const { return m_scratch.path(); }
    // A new body of this device's die.
    std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> new_body() const {
        std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> b(new DYGR_FITTER_DELAY_INFO_BODY());
        b->set_transient_data_members(m_die);
        return b;
    }

private:
    devtest::SCRATCH_DIR m_scratch;
    char m_old_dir[PATH_MAX];
    bool m_dir_changed = false;
    bool m_catalogue_read = false;
    bool m_tables_loaded = false;
    DEV_DEVICE_ENUM m_device_enum = DEV_DEVICE_INVALID;
    DYGR_DIE_INFO* m_die = nullptr;
    std::unique_ptr<DEV_DEVICE> m_device;
};

}  // namespace dygrtest
