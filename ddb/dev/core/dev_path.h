// DEV_PATH: the names and places of the device-database files. A file of a
// kind ("hdr", "pad", "pkg", "rsi", "pwr", "device", "part_info", and at
// family level "lei", "net", "blkrba") lives in its family's directory or in a
// device sub-directory of it; the searches try a fixed list of candidate
// names, most specific first, and fall back to the engineering-sample name,
// the device's files, the base device's files and the family's files.
//
// A candidate has a database form ("<base><pieces>_<kind>.ddb", lower case)
// and an extension form ("<base><pieces>.<kind>"). On false a search leaves
// its default name in the result path, so callers can show what they expected.
#pragma once

#include <string>

#include "dev_catalogue_enums.h"
#include "filepaths.h"
#include "vx_export.h"

class DEV_BASIC_INFO;

class VX_EXPORT DEV_PATH {
public:
    // True when the extension is "ddb" in any letter case.
    static bool is_pdb_file(const FIO_PATH& path);

    // The family directory (family 58 gives the database directory).
    static void get_ddb_path_of(DEV_FAMILY_ENUM family, FIO_PATH* ret_path);
    // "<data directory>/ddb_<name>", with ".ddb" when asked.
    static void build_family_level_file_path(DEV_FAMILY_ENUM family, const std::string& name, FIO_PATH* ret_path,
                                             bool with_extension);
    // "<device data directory>/ddb_<name>" (the extension is the caller's).
    static void build_device_level_file_path(DEV_FAMILY_ENUM family, DEV_DEVICE_ENUM device,
                                             const std::string& name, FIO_PATH* ret_path);

    // Part search, then the same with the base device of the part's device.
    static bool get_existing_device_file_path(DEV_PART_ENUM part, const char* file_type_str, FIO_PATH* ret_path,
                                              bool hhp, bool transceiver);
    // Device search, then the same for the base device (not for "hdr").
    // `basic_info` may be null but for "pwr".
    static bool get_existing_device_file_path(DEV_DEVICE_ENUM device, const char* file_type_str,
                                              FIO_PATH* ret_path, const DEV_BASIC_INFO* basic_info);
    // Family search; `first` and `second` are optional name pieces.
    static bool get_existing_device_file_path(DEV_FAMILY_ENUM external_family, DEV_FAMILY_ENUM internal_family,
                                              const char* file_type_str, FIO_PATH* ret_path, bool hhp,
                                              bool transceiver, const char* first, const char* second);
    static bool get_existing_device_file_path(DEV_FAMILY_ENUM external_family, DEV_FAMILY_ENUM internal_family,
                                              const char* file_type_str, FIO_PATH* ret_path, const char* first,
                                              const char* second);

    // The device name the delay model puts into its cache file names.
    static std::string get_device_name_for_fdi_cache(DEV_DEVICE_ENUM device);

    // For tests: the `dev_debug_path` switch (read once at load).
    static void set_debug_path_for_test(bool on);

private:
    static std::string get_data_directory_of(DEV_FAMILY_ENUM family, DEV_DEVICE_ENUM device,
                                             const std::string& name);
    static bool search_part_files(DEV_PART_ENUM part, const char* file_type_str, FIO_PATH* ret_path, bool hhp,
                                  bool transceiver, DEV_DEVICE_ENUM device);
    static bool search_device_files(DEV_DEVICE_ENUM device, const char* file_type_str, FIO_PATH* ret_path,
                                    DEV_SPEED_ENUM speed_grade, bool hhp, bool transceiver, const char* piece,
                                    const DEV_BASIC_INFO* basic_info);
};
