// DEV_ASM_INFO: binding of the assembler-die library and the calls into it.
#include "dev_asm_info.h"

#include <string>

#include "basicutil.h"
#include "dev_basic_info.h"
#include "dev_debug.h"
#include "dev_path.h"
#include "diagpost.h"
#include "diestream.h"
#include "lockkit.h"
#include "startupopts.h"

namespace {

const DEV_BASIC_INFO_STRING_DATA_ENUM k_dirt_key = static_cast<DEV_BASIC_INFO_STRING_DATA_ENUM>(9);
const DEV_BASIC_INFO_STRING_DATA_ENUM k_name_key = static_cast<DEV_BASIC_INFO_STRING_DATA_ENUM>(11);
const DEV_BASIC_INFO_STRING_DATA_ENUM k_power_name_key = static_cast<DEV_BASIC_INFO_STRING_DATA_ENUM>(14);
const DEV_BASIC_INFO_ENUM_DATA_ENUM k_device_key = static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0);
const DEV_BASIC_INFO_ENUM_DATA_ENUM k_family_key = static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1);

// The library, bound on the first need of an operation and never unloaded;
// lockkit resolves the name to the full path of the library in the
// installation. A failed load is tried again by the next operation.
THR_DRL_HANDLE library_handle() {
    static THR_DRL_HANDLE s_handle = nullptr;
    if (s_handle == nullptr) s_handle = thr_drl_load("diestream");
    return s_handle;
}

class BINDING {
public:
    template <class FN>
    FN find(const char* symbol) {
        if (m_handle == nullptr) {
            m_handle = library_handle();
            if (m_handle == nullptr) VX_INTERNAL_ERRORF("%s", thr_drl_get_error());
        }
        void* fn = thr_drl_find_function(m_handle, symbol);
        if (fn == nullptr) VX_INTERNAL_ERRORF("%s", thr_drl_get_error());
        return reinterpret_cast<FN>(fn);
    }

private:
    THR_DRL_HANDLE m_handle = nullptr;
};

DEV_FAMILY_ENUM family_of(const DEV_BASIC_INFO* basic_info) {
    VX_ASSERT_TEXT(basic_info->is_valid_enum_enum(k_family_key), "this->is_valid_enum_enum(key)");
    return static_cast<DEV_FAMILY_ENUM>(basic_info->get_enum_data(k_family_key));
}

}  // namespace

DEV_ASM_INFO::DEV_ASM_INFO() : m_asmdb_die(nullptr), m_asmdb_dirt(nullptr) {}

DEV_ASM_INFO::~DEV_ASM_INFO() noexcept(false) { purge_data(); }

void DEV_ASM_INFO::set_asmdb_die(ASMDB_DIE* die) {
    VX_ASSERT_TEXT(m_asmdb_die == nullptr, "m_asmdb_die == NULL");
    m_asmdb_die = die;
}

void DEV_ASM_INFO::set_asmdb_dirt(ASMDB_DIRT* dirt) {
    VX_ASSERT_TEXT(m_asmdb_dirt == nullptr, "m_asmdb_dirt == NULL");
    m_asmdb_dirt = dirt;
}

bool DEV_ASM_INFO::load_data_from_pdb(DEV_BASIC_INFO* basic_info) {
    VX_ASSERT_TEXT(m_asmdb_die == nullptr, "m_asmdb_die == NULL");
    VX_ASSERT_TEXT(m_asmdb_dirt == nullptr, "m_asmdb_dirt == NULL");
    std::string name;
    if (!basic_info->get_string_data(k_name_key, &name) && !basic_info->get_string_data(k_power_name_key, &name))
        name = dstr_get_debug_string(basic_info->get_device_enum());
    FIO_PATH path;
    DEV_PATH::build_family_level_file_path(family_of(basic_info), name, &path, false);

    BINDING library;
    m_asmdb_die = library.find<ASMDB_PDB_READ_DIE_FN>("asmdb_pdb_read_die")(path.fullpath());
    // A die that could not be read is a failed load, as a missing dirt is.
    bool loaded = m_asmdb_die != nullptr;
    if (basic_info->is_valid_string_enum(k_dirt_key)) {
        m_asmdb_dirt = library.find<ASMDB_PDB_READ_DIRT_FN>("asmdb_pdb_read_dirt")(path.fullpath());
        loaded = loaded && m_asmdb_dirt != nullptr;
    }
    return loaded;
}

FIO_PATH DEV_ASM_INFO::get_filename_asmm_pdb(DEV_BASIC_INFO* basic_info) {
    VX_ASSERT_TEXT(basic_info->is_valid_enum_enum(k_device_key), "this->is_valid_enum_enum(key)");
    const DEV_FAMILY_ENUM family = family_of(basic_info);
    FIO_PATH path;
    DEV_PATH::build_family_level_file_path(family, dstr_get_debug_string(basic_info->get_device_enum()), &path, false);
    path.filename(path.filename() + "_asmm");
    return path;
}

bool DEV_ASM_INFO::write_data_to_pdb(const FIO_PATH& path) {
    const int level = cfg_get_int_value("ddb_compression_level", 9);
    dev_debug_printf("Compression Level: %d", level);
    const std::string& full = path.fullpath();
    BINDING library;
    bool written = true;
    if (m_asmdb_die) written = library.find<ASMDB_PDB_WRITE_DIE_FN>("asmdb_pdb_write_die")(m_asmdb_die, full, level);
    if (m_asmdb_dirt) {
        const bool dirt = library.find<ASMDB_PDB_WRITE_DIRT_FN>("asmdb_pdb_write_dirt")(m_asmdb_dirt, full, level);
        written = written && dirt;
    }
    return written;
}

void DEV_ASM_INFO::purge_data() {
    if (m_asmdb_die == nullptr && m_asmdb_dirt == nullptr) return;
    BINDING library;
    if (m_asmdb_die) {
        library.find<ASMDB_DELETE_DIE_FN>("asmdb_delete_die")(m_asmdb_die);
        m_asmdb_die = nullptr;
    }
    if (m_asmdb_dirt) {
        library.find<ASMDB_DELETE_DIRT_FN>("asmdb_delete_dirt")(m_asmdb_dirt);
        m_asmdb_dirt = nullptr;
    }
}
