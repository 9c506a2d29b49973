// The guarded write of a translator's symbol setting.
#include "u2b2_attribute_write.h"

#include <string>

#include "diagpost.h"

// Tests for presence before reading, so the first write needs no comparison and later calls
// compare at most, leaving the stored symbol unchanged.
void u2b2_set_symbol_once(DBCM_INSTANCE& instance, const BCM_SYMBOL& attribute, const BCM_SYMBOL& value,
                          const char* kind, bool path_with_top, bool check) {
    if (!instance.symbol_exists(attribute)) {
        instance.set_symbol(attribute, value);
        return;
    }
    const BCM_SYMBOL old = instance.get_symbol(attribute);
    if (!check || old == value) return;
    const std::string text = std::string(kind) + " attribute " + instance.get_path()->get_path("__", path_with_top) +
                             "__" + attribute.cname() + " was set to two different values:\n" + old.cname() +
                             "\nthen\n" + value.cname();
    // Passed through "%s" so that a percent sign in a path or value is not read as a format.
    VX_INTERNAL_ERRORF("%s", text.c_str());
}
