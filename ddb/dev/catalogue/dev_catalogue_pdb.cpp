// The catalogue archives: one unnamed segment of the device-database kind
// whose root pointer "ptr" refers to a DEV_FAMILY_INFO.
#include "dev_catalogue_pdb.h"

#include "dev_family_info.h"
#include "diagpost.h"
#include "pdb_sys.h"

// Holds the archive behind a pointer, so the header needs no persistence library include.
struct DEV_CATALOGUE_ARCHIVE_WRITER::IMPL {
    PDB_ARCHIVE archive{""};
};

DEV_FAMILY_INFO* dev_catalogue_read_archive(const std::string& path) {
    PDB_ARCHIVE archive("");
    if (!archive.open(path.c_str())) return nullptr;
    DEV_FAMILY_INFO* info = nullptr;
    try {
        // Segment info, name and extension must match those in
        // DEV_CATALOGUE_ARCHIVE_WRITER::write, or the bundle is not found.
        PDB_SEGMENT_READER reader(archive, PDB_DDB_SEG_BASE::s_segment_info, "", PDB_DDB_SEG_BASE::extension());
        reader.set_module_tag("DEV");
        reader.set_allocation_record("dev_family_info_mgr_body");
        // Starts as null, so a root that the read leaves unset comes back to the caller as a null
        // bundle.
        void* root = nullptr;
        pdb_read_ptr(reader, &pdb_root_ptr_fn<DEV_FAMILY_INFO>, root);
        info = static_cast<DEV_FAMILY_INFO*>(root);
    } catch (const PDB_DATABASE_EXCEPTION& e) {
        // The store's finding names no file when it comes from inside a segment.
        if (e.text().find(path) != std::string::npos) throw;
        // Adds the path to findings that lack it; one that already names the path is passed on
        // unchanged above.
        throw PDB_DATABASE_EXCEPTION("Damaged catalogue archive " + path + ": " + e.text());
    }
    // Reached only without an exception; otherwise unwinding destroys the local archive.
    archive.close();
    return info;
}

DEV_CATALOGUE_ARCHIVE_WRITER::DEV_CATALOGUE_ARCHIVE_WRITER() : m_impl(new IMPL()) {}
DEV_CATALOGUE_ARCHIVE_WRITER::~DEV_CATALOGUE_ARCHIVE_WRITER() { delete m_impl; }

bool DEV_CATALOGUE_ARCHIVE_WRITER::open(const std::string& path) { return m_impl->archive.open(path.c_str()); }

bool DEV_CATALOGUE_ARCHIVE_WRITER::write(const DEV_FAMILY_INFO* info, int32_t compression_level) {
    try {
        PDB_SEGMENT_WRITER writer(m_impl->archive, PDB_DDB_SEG_BASE::s_segment_info, "", PDB_DDB_SEG_BASE::extension());
        void* root = const_cast<DEV_FAMILY_INFO*>(info);
        const bool written =
            pdb_write_ptr(writer, &pdb_root_ptr_fn<DEV_FAMILY_INFO>, root, compression_level, CLW_COMPRESSION_ZLIB);
        // Closing stays inside the try block, so an exception raised while closing is also posted
        // and answered with false.
        m_impl->archive.close();
        return written;
    } catch (const PDB_DATABASE_EXCEPTION& e) {
        e.post();
    } catch (const ERR_MSG_EXCEPTION& e) {
        e.post();
    }
    return false;
}
