// Arbitrary operations on a write-locked revision storage: setting,
// legality checks and removals with arbitrary texts, flags and argument
// lists, as the settings-file readers pass them on. Operations are
// separated by 0x1E; in each, byte 0 holds the eight flags of the set, bytes
// 1-2 choose the variable (0: freeform), byte 3 the operation, and the
// fields after it (separated by 0x1F) are value, target, source, entity,
// section identifier, keyword and then argument and value pairs (an
// argument is the first byte of its field). After every operation the
// storage's invariants must hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "acf/acf_no_project.h"
#include "acf_manager_seam.h"
#include "acf_manager_storage_real.h"
#include "acf_revision_manager.h"
#include "acf_table.h"
#include "diagpost.h"

namespace {


std::vector<std::string> split(const std::string& s, char c) {
    std::vector<std::string> out(1);
    for (char ch : s) {
        if (ch == c) out.emplace_back();
        else out.back().push_back(ch);
    }
    return out;
}

const std::vector<ACF_VARIABLE_TYPE_ENUM>& variables() {
    static const std::vector<ACF_VARIABLE_TYPE_ENUM> all(acf_begin_const_iter_for_acf_variable_type_enum(),
                                                         acf_end_const_iter_for_acf_variable_type_enum());
    return all;
}

const char* field(const std::vector<std::string>& f, size_t i) { return i < f.size() ? f[i].c_str() : nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    acftest::setup_without_project();
    ACF_MANAGER_STORAGE_REAL storage("/fuzz/project/top.vpf", "top", nullptr, true);
    ACF_REVISION_MANAGER manager(&storage);
    if (!storage.write_lock(true)) std::abort();
    const std::string input(reinterpret_cast<const char*>(data), size);
    for (const std::string& op : split(input, '\x1e')) {
        if (op.size() < 4) continue;
        const uint8_t flags = static_cast<uint8_t>(op[0]);
        const size_t pick = (static_cast<uint8_t>(op[1]) << 8 | static_cast<uint8_t>(op[2]));
        // A catalogue value names itself; any other number picks by position.
        ACF_VARIABLE_TYPE_ENUM variable = ACF_VARIABLE_TYPE_NONE;
        if (pick != 0) {
            variable = variables()[pick % variables().size()];
            for (ACF_VARIABLE_TYPE_ENUM v : variables())
                if (static_cast<size_t>(v) == pick) variable = v;
        }
        const std::vector<std::string> f = split(op.substr(4), '\x1f');
        ACF_MGR_INPUT_PARAMETERS p;
        p.set_variable_type(variable);
        p.set_value_string(field(f, 0));
        p.set_to(field(f, 1));
        p.set_from(field(f, 2));
        p.set_entity_name(field(f, 3));
        p.set_section_identifier(field(f, 4));
        p.set_variable_string(field(f, 5));
        for (size_t i = 6; i < f.size(); i += 2)
            if (!f[i].empty())
                p.add_argument(static_cast<ACF_ARGUMENT_TYPE_ENUM>(static_cast<uint8_t>(f[i][0]) % 64), field(f, i + 1));
        const bool b[8] = {(flags & 1) != 0,  (flags & 2) != 0,  (flags & 4) != 0,  (flags & 8) != 0,
                           (flags & 16) != 0, (flags & 32) != 0, (flags & 64) != 0, (flags & 128) != 0};
        ACF_ASSIGNMENT_LIST changed;
        switch (static_cast<uint8_t>(op[3]) % 4) {
            case 0: storage.set_assignment(&p, b[0], b[1], b[2], b[3], &changed, b[4], b[5], b[6], b[7]); break;
            case 1: storage.check_assignment_legality(&p, b[1], b[2]); break;
            case 2: storage.remove_assignment(&p); break;
            case 3: storage.remove_matching_assignments(&p, b[1], b[2], &changed); break;
        }
        storage.add_coll_to_change_list(&changed);
        std::string why;
        if (!storage.verify_invariants(&why)) std::abort();
    }
    storage.write_unlock();
    return 0;
}
