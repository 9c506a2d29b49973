// DEV_ASM_INFO: a device's assembler-die data, two objects of the outside
// assembler-die library ("diestream", loaded at run time through lockkit by
// its full path in the installation). The objects are read, written and
// released only through that library.
#pragma once

#include "filepaths.h"
#include "vx_export.h"

struct ASMDB_DIE;
struct ASMDB_DIRT;
class DEV_BASIC_INFO;

class VX_EXPORT DEV_ASM_INFO {
public:
    DEV_ASM_INFO();
    // Releases what is held (an internal error when the library is missing).
    ~DEV_ASM_INFO() noexcept(false);
    DEV_ASM_INFO(const DEV_ASM_INFO&) = delete;
    DEV_ASM_INFO& operator=(const DEV_ASM_INFO&) = delete;

    ASMDB_DIE* get_asmdb_die() const { return m_asmdb_die; }
    ASMDB_DIRT* get_asmdb_dirt() const { return m_asmdb_dirt; }
    // Each slot must be empty.
    void set_asmdb_die(ASMDB_DIE* die);
    void set_asmdb_dirt(ASMDB_DIRT* dirt);

    // Reads the die (and the dirt data when the basic data's STRING key 9 is
    // set) from the family-level file named after the basic data; false when
    // a read gives nothing.
    bool load_data_from_pdb(DEV_BASIC_INFO* basic_info);
    // "<data directory>/ddb_<device>_asmm".
    FIO_PATH get_filename_asmm_pdb(DEV_BASIC_INFO* basic_info);
    // Writes what is held to the path; true when nothing is held.
    bool write_data_to_pdb(const FIO_PATH& path);
    // Releases what is held through the library.
    void purge_data();

private:
    ASMDB_DIE* m_asmdb_die;
    ASMDB_DIRT* m_asmdb_dirt;
};
