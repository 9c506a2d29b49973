// The library archive: the cells of one library (a DEV_KP_LIB_DATA root in
// the unnamed device-database segment), written on request and loaded on
// the first query that needs them.
#include <ctime>

#include "basicutil.h"
#include "dev_debug.h"
#include "dev_kp_archive.h"
#include "dev_kp_library.h"
#include "diagpost.h"
#include "heapsvc.h"

namespace {

// The text is a format with one %s for the file name. Letter case does not matter, so DDB passes
// as well.
void check_ddb_extension(const FIO_PATH& path, const char* text) {
    if (gen_stricmp("ddb", path.extension().c_str()) != 0) VX_INTERNAL_ERRORF(text, path.filename().c_str());
}

}  // namespace

// Writes the tree under m_records, to the library's own path when none is given. Description, name
// hash and mask hash are not part of that tree, so load_from_pdb() needs the description already
// in place.
bool DEV_KP_LIBRARY::write_to_pdb(const FIO_PATH* path, int compression_level) {
    const FIO_PATH target = path ? *path : FIO_PATH(m_library_path);
    check_ddb_extension(target, "%s must have ddb extension");
    const std::time_t start = std::time(nullptr);
    const bool ok = dev_pdb_write_tree(target.fullpath().c_str(), m_records, compression_level);
    if (!ok) {
        dev_debug_printf("Error: Failed writing %s library data to PDB file %s", dstr_get_debug_string(m_rec_enum),
                         target.filename().c_str());
        return false;
    }
    // Missing data is no failure: the write has succeeded and the result is still true.
    if (m_records == nullptr) dev_debug_printf("WARNING: The %s library contains no data!", dstr_get_debug_string(m_rec_enum));
    dev_debug_printf("Spent %.0f seconds writing %d records of KP %s library to PDB: %s",
                     std::difftime(std::time(nullptr), start), m_records ? static_cast<int>(m_records->m_data.size()) : 0,
                     dstr_get_debug_string(m_rec_enum), target.fullpath().c_str());
    return true;
}

// Replaces the cells by those of an archive and rebuilds the name hash. The mask hash is left to
// the first mask search.
bool DEV_KP_LIBRARY::load_from_pdb(const FIO_PATH* path) {
    const std::time_t start = std::time(nullptr);
    const long long before = MEM_MANAGER::current_total_memory();
    if (path == nullptr && m_library_path.empty()) VX_INTERNAL_ERROR("Library path has not been initialized before loading");
    const FIO_PATH source = path ? *path : FIO_PATH(m_library_path);
    if (m_records != nullptr) {
        dev_debug_printf("WARNING: deleting existing %s library data and replacing with the content of %s",
                         dstr_get_debug_string(m_rec_enum), source.fullpath().c_str());
        // The old cells go before the archive is read, so a failed read leaves the library without
        // cells, not with the former ones.
        unload_data();
    }
    if (gen_stricmp("ddb", source.extension().c_str()) != 0)
        VX_INTERNAL_ERROR("gen_stricmp(\"ddb\", file_path.extension().c_str() ) == 0");
    DEV_KP_LIB_DATA* data = dev_kp_read_root<DEV_KP_LIB_DATA>(source.fullpath());
    if (data == nullptr) {
        dev_debug_printf("Failed to load library data from %s", source.fullpath().c_str());
        return false;
    }
    m_records = data;
    const long long after = MEM_MANAGER::current_total_memory();
    const int n = static_cast<int>(data->m_data.size());
    dev_debug_printf("Spent %.0f seconds reading %d records of %s library data from PDB: %s",
                     std::difftime(std::time(nullptr), start), n, dstr_get_debug_string(m_rec_enum),
                     source.fullpath().c_str());
    dev_debug_printf("Total memory (KB) before: %lu, after: %lu, delta: %lu", static_cast<unsigned long>(before / 1024),
                     static_cast<unsigned long>(after / 1024), static_cast<unsigned long>((after - before) / 1024));
    // The test also keeps an empty archive from dividing by zero.
    if (n > 0) dev_debug_printf("Average Bytes per record: %d", static_cast<int>((after - before) / n));
    // Without a name column this is -1; get_field() then gives null for each cell and the name
    // hash stays empty.
    const int name_column = get_column(DEV_KP_FIELD_STRING_NAME);
    for (int i = 0; i < n; ++i) {
        if (data->m_data[static_cast<std::size_t>(i)] == nullptr) continue;
        std::string name;
        const DEV_SMART_VALUE* v = data->get_field(i, name_column);
        // The id comes from the slot, not from the stored id field, so the position in m_data
        // decides. If two cells share a name, the later slot wins.
        if (v && v->get_value_as_string(&name)) m_ids_by_name[name] = universal_id(i);
    }
    dev_debug_printf("Updated name to ID hash for %s", dstr_get_debug_string(m_rec_enum));
    return true;
}
