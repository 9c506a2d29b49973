// Fuzz target of the value parser of the ini switches dev_add_to_tech_mig_path
// and dev_add_to_vert_mig_path.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dev_part_migration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string value(reinterpret_cast<const char*>(data), size);
    std::string source;
    std::vector<std::string> targets;
    const bool ok = dev_parse_migration_path_value(value, &source, &targets);
    // A value that lists something has a source and no empty target.
    if (ok && (source.empty() || targets.empty())) __builtin_trap();
    for (const std::string& t : targets)
        if (t.empty() || t.find(',') != std::string::npos || t.find(' ') != std::string::npos) __builtin_trap();
    return 0;
}
