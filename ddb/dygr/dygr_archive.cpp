// The delay-model body in a named segment of an archive: written whole at the
// configured compression level (persiststore renames a complete file over
// the old one), read back as a new body that owns what it read.
#include <chrono>

#include "diagpost.h"
#include "dygr_fitter_delay_info_body.h"
#include "familyhelper.h"
#include "pdb_root_file_sys.h"
#include "startupopts.h"

bool DYGR_FITTER_DELAY_INFO_BODY::write_body_to_archive(const std::string& path, const std::string& segment) {
    int level = cfg_get_int_value("ddb_compression_level", 7);
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "Compression Level: %d", level);
    return pdb_write_root_file(path, this, level, CLW_COMPRESSION_ZLIB, segment.c_str());
}

DYGR_FITTER_DELAY_INFO_BODY* DYGR_FITTER_DELAY_INFO_BODY::read_body_from_archive(const std::string& path,
                                                                             const std::string& segment) {
    DYGR_FITTER_DELAY_INFO_BODY* body =
        pdb_read_root_file<DYGR_FITTER_DELAY_INFO_BODY>(path, "DYGR_FDI", segment.c_str());
    if (body) body->m_data_loaded = true;
    return body;
}

std::string DYGR_FITTER_DELAY_INFO_BODY::fdi_segment_name(bool fast_corner) {
    int corner = fast_corner ? 1 : 0;
    return DMGR_UTILITY::get_speed_grade_timing_model_string(corner, DMGR_UTILITY::get_loaded_timing_model_enum(corner),
                                                             false) +
           "_fdi";
}

bool DYGR_FITTER_DELAY_INFO_BODY::write_data_to_pdb(const FIO_PATH& path) {
    if (!m_data_loaded) return true;
    auto start = std::chrono::steady_clock::now();
    bool ok = write_body_to_archive(path.fullpath(), fdi_segment_name(false));
    int seconds = static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count());
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "Spent %d seconds writing fitter delay info to PDB: %s", seconds,
                    path.fullpath().c_str());
    return ok;
}
