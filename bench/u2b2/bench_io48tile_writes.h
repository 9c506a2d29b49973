// The settings one IO tile translation writes, taken from a translated chip
// record by record so that the benchmarks can write the same settings again
// alone (the floor of the translation and of the whole mapping run).
#pragma once

#include <cstddef>
#include <vector>

#include "dbcm_chip.h"
#include "dbcm_instance.h"
#include "dbcm_intent.h"
#include "u2b2_config.h"

namespace vxbench {

struct IO48TILE_SETTING_WRITES {
    struct SYMBOL_WRITE {
        const BCM_HPATH* path;
        BCM_SYMBOL attribute, value;
    };
    struct BITS_WRITE {
        const BCM_HPATH* path;
        BCM_SYMBOL attribute;
        VTL_BOOL_VECTOR value;
    };
    std::vector<SYMBOL_WRITE> symbols;
    std::vector<BITS_WRITE> bits;

    std::size_t size() const { return symbols.size() + bits.size(); }

    // Every setting `chip` holds at the instance of `record` and of each record below it.
    void collect(DBCM_CHIP& chip, const U2B2_CONFIG* record) {
        const BCM_HPATH* path = static_cast<const BCM_HPATH*>(record->get_hpath());
        const DBCM_INSTANCE& instance = chip.get_instance(path);
        const DBCM_INTENT& intent = instance.get_intent();
        for (auto it = intent.attribute_begin(); !it.is_end(); ++it) {
            const BCM_SYMBOL name = it.get_value()->get_name();
            if (intent.is_custom_attribute(name) && instance.symbol_exists(name))
                symbols.push_back({path, name, instance.get_symbol(name)});
            else if (intent.is_direct_attribute(name) && instance.bitvec_exists(name))
                bits.push_back({path, name, instance.get_bitvec(name)});
        }
        for (auto it = record->children_begin(); it != record->children_end(); ++it) collect(chip, it->second);
    }

    // The same settings written again into `chip` (any chip with the device's instances).
    template <class CHIP>
    void replay(CHIP& chip) const {
        for (const SYMBOL_WRITE& w : symbols) chip.get_instance(w.path).set_symbol(w.attribute, w.value);
        for (const BITS_WRITE& w : bits) chip.get_instance(w.path).set_bitvec(w.attribute, w.value);
    }
};

}  // namespace vxbench
