// The delay-model body in a named segment of an archive: written whole at the
// configured compression level (persiststore renames a complete file over
// the old one), read back as a new body that owns what it read.
#include "diagpost.h"
#include "dygr_fitter_delay_info_body.h"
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
