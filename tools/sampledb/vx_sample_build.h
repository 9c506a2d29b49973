// The frame of the sample-database build tools: the command line, the error
// report ("<tool>: <text>" on stderr, exit status 1), the lines of a manifest
// and the loop over the catalogue's devices. Each tool keeps only its own
// reading and writing step.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dev_catalogue_enums.h"

class DEV_FAMILY_INFO_MGR_BODY;

namespace vxsample {

// Prints "<tool>: <printf text>" on stderr and answers false.
bool fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Runs a tool whose arguments are the words of `usage` (e.g. "MANIFEST
// STAMP"): another count prints "usage: <argv[0]> <usage>" and answers 2; a
// body answering false answers 1, as does an internal error (printed).
int run(int argc, char** argv, const char* tool, const char* usage,
        const std::function<bool(const std::vector<std::string>& args)>& body);

// Calls `step` with the tab-separated cells of each non-empty line of the
// manifest at `path` (at least `min_cells` of them, else "bad manifest
// line"); answers the number of lines, or -1 after a failure (reported).
// An internal error of a step is reported with its line.
int for_each_manifest_line(const std::string& path, std::size_t min_cells,
                           const std::function<bool(const std::vector<std::string>& cells)>& step);

// Sets the device database to `ddb_dir` (without trailing slashes) and reads
// the catalogue of the family-information text `family_text`; null after
// "no catalogue data in ..." is reported.
DEV_FAMILY_INFO_MGR_BODY* open_catalogue(const std::string& family_text, const std::string& ddb_dir);

// Calls `step` with every catalogue device and its lower-case name, until a
// step answers false (then false).
bool for_each_device(const std::function<bool(DEV_DEVICE_ENUM device, const std::string& name)>& step);

}  // namespace vxsample
