// The delay-model body in a named segment of an archive: written whole at the
// configured compression level (persiststore renames a complete file over
// the old one), read back as a new body that owns what it read.
#include "diagpost.h"
#include "dygr_fitter_delay_info_body.h"
#include "pdb_sys.h"
#include "startupopts.h"

bool DYGR_FITTER_DELAY_INFO_BODY::write_body_to_archive(const std::string& path, const std::string& segment) {
    int level = cfg_get_int_value("ddb_compression_level", 7);
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "Compression Level: %d", level);
    try {
        PDB_ARCHIVE archive("");
        if (!archive.open(path.c_str())) {
            PDB_DATABASE_EXCEPTION("Cannot open archive " + path + " for writing").post();
            return false;
        }
        bool ok;
        {
            PDB_SEGMENT_WRITER writer(archive, PDB_DDB_SEG_BASE::s_segment_info, segment.c_str(),
                                      PDB_DDB_SEG_BASE::extension());
            ok = pdb_write_root(writer, this, level, CLW_COMPRESSION_ZLIB);
        }
        archive.close();
        return ok;
    } catch (const PDB_DATABASE_EXCEPTION& e) {
        e.post();
    } catch (const ERR_MSG_EXCEPTION& e) {
        e.post();
    }
    return false;
}

DYGR_FITTER_DELAY_INFO_BODY* DYGR_FITTER_DELAY_INFO_BODY::read_body_from_archive(const std::string& path,
                                                                             const std::string& segment) {
    DYGR_FITTER_DELAY_INFO_BODY* body = nullptr;
    try {
        PDB_ARCHIVE archive("");
        if (!archive.open(path.c_str())) return nullptr;
        PDB_SEGMENT_READER reader(archive, PDB_DDB_SEG_BASE::s_segment_info, segment.c_str(),
                                  PDB_DDB_SEG_BASE::extension());
        reader.set_module_tag("DYGR_FDI");
        if (!pdb_read_root(reader, body)) return nullptr;
    } catch (const PDB_DATABASE_EXCEPTION& e) {
        e.post();
        return nullptr;
    } catch (const ERR_MSG_EXCEPTION& e) {
        e.post();
        return nullptr;
    }
    if (body) body->m_data_loaded = true;
    return body;
}
