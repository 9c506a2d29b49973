// The operating-conditions facade: voltages and temperatures of a part and
// its timing corners, read from the catalogue descriptors on every call.
#include "dev_operating_conditions.h"

#include <climits>
#include <cstdint>
#include <set>

#include "basicutil.h"
#include "dev_debug.h"
#include "dev_family_info_mgr_body.h"
#include "dev_family_manager.h"
#include "dev_part_manager.h"
#include "dev_part_migration.h"
#include "dev_timing_model_vt_auto.h"
#include "dev_voltage_info.h"
#include "diagpost.h"

namespace {

// Answers which voltages, temperatures and timing corners a part supports, and picks the corner
// that best fits a requested voltage and temperature. Corner names come from the part's
// operating-conditions set when it has one, else from the part's own list, and are turned into
// timing models whose voltage and temperature a generated table gives. The voltage and temperature
// queries are built on those corner lists, with device and temperature-grade values as the source
// for families that don't require corner lists. The slow and fast variants share one code path,
// steered by a SIDE record or a flag. The object holds only the catalogue pointer, so calls may
// come in any order; inconsistent input is reported as an internal error.
const char k_source[] = "ddb/dev/dev_operating_conditions";

// Every check in this source reports through here, so the line number given is that of this
// function and only the text tells the checks apart. Callers rely on it not returning: they
// dereference checked pointers straight after the test.
[[noreturn]] void oc_error(const std::string& text) {
    MSG_INTERNAL_ERROR::report(text.c_str(), "DEV", k_source, __LINE__);
}

// The family trait that decides, in family_requires_corner_list, whether defaults come from timing
// corners or from the device and the temperature grade.
const auto k_requires_corner_list = static_cast<DEV_FAMILY_TRAIT_ENUM>(155);

// Both ends are excluded: DEV_PART_INVALID and DEV_PART_GENERIC themselves are not usable parts.
// The comparison is made on part numbers.
bool part_in_range(DEV_PART_ENUM part) {
    return dev_part_number(part) > dev_part_number(DEV_PART_INVALID) &&
           dev_part_number(part) < dev_part_number(DEV_PART_GENERIC);
}
void check_part(DEV_PART_ENUM part) {
    if (!part_in_range(part)) oc_error("part > DEV_PART_INVALID && part < DEV_PART_GENERIC");
}
// The same range test as check_part; only the wording of the error differs, and the corner queries
// use this one.
void check_corner_part(DEV_PART_ENUM part) {
    if (!part_in_range(part)) oc_error("(part < DEV_PART_GENERIC) && (part > DEV_PART_INVALID)");
}

// The timing models 7 to 71 from the generated table; the others have no
// voltage and no temperature.
void vt_of(int model, DEV_VOLTAGE_ENUM* voltage, int* temperature) {
    *voltage = DEV_VOLTAGE_INVALID;
    *temperature = DEV_OPERATING_CONDITIONS::NO_TEMPERATURE;
    // The outputs already hold the "none" values, so a model without a row needs no further
    // handling after the loop.
    for (const DEV_TIMING_MODEL_VT_ROW& row : k_dev_timing_model_vt) {
        if (row.model == model) {
            *voltage = static_cast<DEV_VOLTAGE_ENUM>(row.voltage);
            *temperature = row.temperature;
            return;
        }
    }
}

// Excludes both end markers. corner_list applies it after the name lookup, because the lookup only
// proves that the name exists, not that the model lies in the usable range.
bool corner_valid(DEV_TIMING_MODEL_ENUM c) {
    return c > DEV_TIMING_MODEL_INVALID && c < DEV_TIMING_MODEL_GENERIC;
}

// A name of a corner list or default field; `what` is the text of the
// internal error when it names no timing model.
DEV_TIMING_MODEL_ENUM model_of(const std::string& name, const char* what) {
    if (!dstr_exists_dev_timing_model_enum_by_string(name.c_str())) oc_error(what);
    return dstr_get_dev_timing_model_enum_by_string(name.c_str());
}

// Sets of temperatures listed as a 61-bucket hash set lists them: by bucket
// (the temperature as an unsigned 32-bit number modulo 61), values sharing a
// bucket in the reverse order of their first addition.
class TEMPERATURE_SET {
public:
    // Drops repeats but keeps the first position of a value, since list() depends on the order of
    // first addition.
    void add(int t) {
        for (int v : m_order)
            if (v == t) return;
        m_order.push_back(t);
    }
    // The result is not sorted by temperature. For 85, 100 and 125 the buckets are 24, 39 and 3,
    // so the list reads 125, 85, 100. A negative value wraps first: -40 falls into bucket 17. 24
    // and 85 share bucket 24, so adding 24 and then 85 lists 85 before 24.
    DEV_OPERATING_CONDITIONS::TEMPERATURE_VECTOR list() const {
        DEV_OPERATING_CONDITIONS::TEMPERATURE_VECTOR out;
        for (uint32_t bucket = 0; bucket < 61; ++bucket)
            for (auto it = m_order.rbegin(); it != m_order.rend(); ++it)
                if (static_cast<uint32_t>(*it) % 61u == bucket) out.push_back(*it);
        return out;
    }

private:
    // Distinct values in the order of their first addition; the reverse walk in list() needs
    // exactly this order.
    std::vector<int> m_order;
};

}  // namespace

// What the slow and fast sides read and say.
struct DEV_OPERATING_CONDITIONS::SIDE {
    // Names the single default corner in the operating-conditions set. It is a pointer to member,
    // so default_corner can read either side with the same code.
    DEV_DESC_STRING DEV_OPERATING_CONDITIONS_DESC::*set_default;
    DEV_DESC_STRING DEV_OPERATING_CONDITIONS_DESC::*set_list;
    // The part's own corner list. Its first word doubles as the part's default corner when there
    // is no set, and as the value compared with the set's default in a cross-check.
    DEV_DESC_STRING DEV_PART_DESC::*part_list;
    const char* default_mismatch;
    const char* list_count_mismatch;
    const char* list_entry_mismatch;
};

namespace {

// There is one static instance per side, and corner_list compares its address to recognise the
// slow side. Pass it by reference; a copy would no longer be recognised.
const DEV_OPERATING_CONDITIONS::SIDE* slow_side() {
    static const DEV_OPERATING_CONDITIONS::SIDE s = {
        &DEV_OPERATING_CONDITIONS_DESC::default_slow_timing_corner, &DEV_OPERATING_CONDITIONS_DESC::slow_timing_corners,
        &DEV_PART_DESC::slow_timing_corners,
        "New and old timing corner data for default slow timing corner do not match for part ",
        "New and old timing corner data for slow timing corner list do not match for part ",
        "New and old timing corner data for slow timing corner list do not match for part "};
    return &s;
}

const DEV_OPERATING_CONDITIONS::SIDE* fast_side() {
    static const DEV_OPERATING_CONDITIONS::SIDE s = {
        &DEV_OPERATING_CONDITIONS_DESC::default_fast_timing_corner, &DEV_OPERATING_CONDITIONS_DESC::fast_timing_corners,
        &DEV_PART_DESC::fast_timing_corners,
        "New and old timing corner data for default fast timing corner do not match for part ",
        "New and old timing corner data for fast timing corner data do not match for part ",
        "New and old timing corner data for fast timing corner data do not match for part "};
    return &s;
}

}  // namespace

DEV_OPERATING_CONDITIONS::DEV_OPERATING_CONDITIONS() : m_body(DEV_FAMILY_INFO_MGR_BODY::get_instance()) {}

namespace {

// Never returns null, so callers may use the result directly.
const DEV_PART_DESC* part_desc(DEV_FAMILY_INFO_MGR_BODY* body, DEV_PART_ENUM part) {
    const DEV_PART_DESC* d = body->get_desc_of(part);
    if (d == nullptr) oc_error("CURRENT_PART_DESC != NULL");
    return d;
}

// A null result is a normal answer meaning that the part names no set (id 0), and callers must
// handle it. A nonzero id without a descriptor is an internal error instead.
const DEV_OPERATING_CONDITIONS_DESC* set_of(DEV_FAMILY_INFO_MGR_BODY* body, const DEV_PART_DESC* d) {
    if (static_cast<int32_t>(d->operating_conditions) == 0) return nullptr;
    const DEV_OPERATING_CONDITIONS_DESC* set = body->get_desc_of(d->operating_conditions);
    if (set == nullptr) oc_error("CURRENT_OPERATING_CONDITIONS_DESC != NULL");
    return set;
}

std::vector<std::string> words(const DEV_DESC_STRING& text) { return dev_name_list_words(text.data(), text.size()); }

}  // namespace

// The id is handed out as stored, so it can be 0 for a part without a set; whether the set has a
// descriptor is not looked up here.
DEV_OPERATING_CONDITIONS_ENUM DEV_OPERATING_CONDITIONS::get_operating_conditions_enum(DEV_PART_ENUM part) const {
    check_corner_part(part);
    return part_desc(m_body, part)->operating_conditions;
}

void DEV_OPERATING_CONDITIONS::get_vt_from_timing_model_enum(DEV_TIMING_MODEL_ENUM model,
                                                             DEV_VOLTAGE_ENUM* return_voltage,
                                                             int* return_temp) const {
    if (return_voltage == nullptr) oc_error("return_voltage != 0");
    if (return_temp == nullptr) oc_error("return_temp != 0");
    const int m = static_cast<int>(model);
    // These three numbers are refused outright. Other models without a table row pass and give
    // DEV_VOLTAGE_INVALID and NO_TEMPERATURE, which callers have to expect.
    if (m == 0 || m == 72 || m == 73) oc_error("Illegal TIMING_MODEL_ENUM");
    vt_of(m, return_voltage, return_temp);
}

// Needs an exact match of both values, and the lowest model number wins when several match. Asking
// for DEV_VOLTAGE_INVALID with NO_TEMPERATURE therefore finds the first model that has no table
// row, not DEV_TIMING_MODEL_INVALID.
DEV_TIMING_MODEL_ENUM DEV_OPERATING_CONDITIONS::get_timing_model_enum_from_vt(DEV_VOLTAGE_ENUM voltage,
                                                                              int temperature) const {
    for (int m = 1; m <= DEV_CATALOGUE_NUM_TIMING_MODELS; ++m) {
        DEV_VOLTAGE_ENUM v;
        int t;
        // Uses the plain table lookup because the public getter would stop with an error on the
        // model numbers it refuses.
        vt_of(m, &v, &t);
        if (v == voltage && t == temperature) return static_cast<DEV_TIMING_MODEL_ENUM>(m);
    }
    return DEV_TIMING_MODEL_INVALID;
}

// Refuses the same model numbers as get_vt_from_timing_model_enum and yields DEV_VOLTAGE_INVALID
// for a model without a row.
DEV_VOLTAGE_ENUM DEV_OPERATING_CONDITIONS::get_voltage_from_timing_model_enum(DEV_TIMING_MODEL_ENUM model) const {
    DEV_VOLTAGE_ENUM v;
    int t;
    get_vt_from_timing_model_enum(model, &v, &t);
    return v;
}

int DEV_OPERATING_CONDITIONS::get_temperature_from_timing_model_enum(DEV_TIMING_MODEL_ENUM model) const {
    DEV_VOLTAGE_ENUM v;
    int t;
    get_vt_from_timing_model_enum(model, &v, &t);
    return t;
}

int DEV_OPERATING_CONDITIONS::voltage_enum_to_mv(DEV_VOLTAGE_ENUM voltage) const {
    return dev_voltage_enum_to_mv(voltage);
}

DEV_VOLTAGE_ENUM DEV_OPERATING_CONDITIONS::voltage_mv_to_enum(int millivolts) const {
    return dev_mv_to_voltage_enum(millivolts);
}

std::string DEV_OPERATING_CONDITIONS::temperature_int_to_str(int temperature) const { return gen_itoa(temperature); }

int DEV_OPERATING_CONDITIONS::temperature_str_to_int(const std::string& text) const { return gen_atoi(text.c_str()); }

// The default of a part without corner lists: the family's limit of the
// part's grade when the grade's limits differ, else the built-in value.
int DEV_OPERATING_CONDITIONS::grade_default(DEV_PART_ENUM part, bool maximum) const {
    const int built_in = maximum ? DEFAULT_MAX_TEMPERATURE : DEFAULT_MIN_TEMPERATURE;
    const DEV_TEMPERATURE_ENUM grade = part_desc(m_body, part)->temperature_grade;
    // Grade 0 means the part has no grade, so there is no family limit to ask for.
    if (static_cast<int>(grade) == 0) return built_in;
    const DEV_FAMILY_ENUM family = m_body->get_internal_family_view()->get_internal_family_of(part);
    DEV_FAMILY_MANAGER families;
    const int max = families.get_max_temperature_of(family, grade);
    const int min = families.get_min_temperature_of(family, grade);
    // Equal limits are taken as "no limits recorded". Limits of 100 and -40 give 100 for the
    // maximum and -40 for the minimum, while 0 and 0 give the built-in value for either.
    if (max == min) return built_in;
    return maximum ? max : min;
}

// The switch between the two sources of defaults: when true, the default voltage and temperatures
// are derived from the part's corners; when false, from its device and its grade.
bool DEV_OPERATING_CONDITIONS::family_requires_corner_list(DEV_PART_ENUM part) const {
    const DEV_FAMILY_ENUM family = m_body->get_internal_family_view()->get_internal_family_of(part);
    return DEV_FAMILY_MANAGER().test_trait_of(family, k_requires_corner_list);
}

// ---- voltages and temperatures ----------------------------------------------

DEV_VOLTAGE_ENUM DEV_OPERATING_CONDITIONS::get_default_voltage(DEV_PART_ENUM part) const {
    check_part(part);
    // With corner lists the voltage is that of the default slow corner, and it is
    // DEV_VOLTAGE_INVALID if that corner has no table row. Otherwise the device's voltage is used.
    if (family_requires_corner_list(part))
        return get_voltage_from_timing_model_enum(get_default_slow_timing_corner(part));
    const DEV_DEVICE_DESC* device = m_body->get_desc_of(part_desc(m_body, part)->device);
    if (device == nullptr) oc_error("CURRENT_DEVICE_DESC != NULL");
    return device->voltage;
}

// With corner lists, the first slow corner above room temperature decides, not the hottest one:
// corners at 85 and then 100 give 85. The order of the names in the catalogue therefore matters.
int DEV_OPERATING_CONDITIONS::get_default_max_temp(DEV_PART_ENUM part) const {
    check_part(part);
    if (!family_requires_corner_list(part)) return grade_default(part, true);
    const CORNER_VECTOR corners = get_slow_timing_corner_list(part);
    int highest = INT_MIN;
    bool seen = false;
    for (DEV_TIMING_MODEL_ENUM corner : corners) {
        if (corner == DEV_TIMING_MODEL_INVALID) oc_error("slow_tim_corner_list[i] != DEV_TIMING_MODEL_INVALID");
        const int t = get_temperature_from_timing_model_enum(corner);
        if (t > ROOM_TEMPERATURE) {
            // NO_TEMPERATURE is a marker, not a reading, and must not be returned as the maximum
            // even if it compares above room temperature.
            if (t != NO_TEMPERATURE) return t;
            break;
        }
        // Remembers the warmest corner at or below room temperature as a fallback. The flag is
        // needed because INT_MIN alone would not show whether a corner was seen.
        if (!seen || t > highest) highest = t;
        seen = true;
    }
    dev_debug_printf("Warning: No temperature above %dc is found in the slow_timing_corners list for part %s",
                     ROOM_TEMPERATURE, DEV_PART_MANAGER().get_ordering_code_of(part).c_str());
    // Without any real temperature the built-in default stands.
    return seen ? highest : DEFAULT_MAX_TEMPERATURE;
}

// With corner lists, only the first fast corner counts, and it must lie strictly below room
// temperature; a value equal to it is an internal error.
int DEV_OPERATING_CONDITIONS::get_default_min_temp(DEV_PART_ENUM part) const {
    check_part(part);
    if (!family_requires_corner_list(part)) return grade_default(part, false);
    const CORNER_VECTOR corners = get_fast_timing_corner_list(part);
    // An operating-condition set without fast corners has no first corner.
    if (corners.empty()) return DEFAULT_MIN_TEMPERATURE;
    if (corners[0] == DEV_TIMING_MODEL_INVALID) oc_error("fast_tim_corner_list[0] != DEV_TIMING_MODEL_INVALID");
    const int result = get_temperature_from_timing_model_enum(corners[0]);
    if (!(result < ROOM_TEMPERATURE)) oc_error("result < ROOM_TEMPERATURE");
    return result;
}

DEV_OPERATING_CONDITIONS::VOLTAGE_VECTOR DEV_OPERATING_CONDITIONS::get_voltage_list(DEV_PART_ENUM part) const {
    check_part(part);
    const DEV_DEVICE_DESC* device = m_body->get_desc_of(part_desc(m_body, part)->device);
    if (device == nullptr) oc_error("CURRENT_DEVICE_DESC != NULL");
    const DEV_VOLTAGE_ENUM device_voltage = device->voltage;
    // Required even for the families below that don't list the device voltage.
    if (device_voltage == DEV_VOLTAGE_INVALID) oc_error("device_voltage != DEV_VOLTAGE_INVALID");
    // The set removes voltages shared by several corners and fixes the order of the result:
    // ascending by enum number, whatever the order of the corners.
    std::set<int> voltages;
    const int family = static_cast<int>(m_body->get_internal_family_view()->get_internal_family_of(part));
    // For these families the list holds corner voltages only, so it can be empty when no slow
    // corner has a table voltage. For the others the device voltage is always included.
    static const int k_corner_voltage_families[] = {7, 8, 9, 16, 17, 48, 50};
    bool corner_voltages_only = false;
    for (int f : k_corner_voltage_families) corner_voltages_only = corner_voltages_only || f == family;
    if (!corner_voltages_only) voltages.insert(static_cast<int>(device_voltage));
    for (DEV_TIMING_MODEL_ENUM corner : get_slow_timing_corner_list(part)) {
        if (corner == DEV_TIMING_MODEL_INVALID) oc_error("corner_list[i] != DEV_TIMING_MODEL_INVALID");
        const DEV_VOLTAGE_ENUM v = get_voltage_from_timing_model_enum(corner);
        // Corners without a voltage of their own add nothing; they don't stand for the device
        // voltage here.
        if (v != DEV_VOLTAGE_INVALID) voltages.insert(static_cast<int>(v));
    }
    VOLTAGE_VECTOR out;
    for (int v : voltages) out.push_back(static_cast<DEV_VOLTAGE_ENUM>(v));
    return out;
}

DEV_OPERATING_CONDITIONS::TEMPERATURE_VECTOR DEV_OPERATING_CONDITIONS::temperature_list(DEV_PART_ENUM part,
                                                                                        bool maximum) const {
    check_part(part);
    TEMPERATURE_SET set;
    // The grade default goes in before the corner temperatures, which matters for values that
    // share a bucket in TEMPERATURE_SET. Families that require corner lists get corner
    // temperatures only, so their list may come out empty.
    if (!family_requires_corner_list(part)) set.add(grade_default(part, maximum));
    // Maximum temperatures are read from the slow corners and minimum temperatures from the fast
    // ones.
    const CORNER_VECTOR corners = maximum ? get_slow_timing_corner_list(part) : get_fast_timing_corner_list(part);
    for (DEV_TIMING_MODEL_ENUM corner : corners) {
        if (corner == DEV_TIMING_MODEL_INVALID) oc_error("corner_list[i] != DEV_TIMING_MODEL_INVALID");
        const int t = get_temperature_from_timing_model_enum(corner);
        if (t != NO_TEMPERATURE) set.add(t);
    }
    return set.list();
}

DEV_OPERATING_CONDITIONS::TEMPERATURE_VECTOR DEV_OPERATING_CONDITIONS::get_max_temp_list(DEV_PART_ENUM part) const {
    return temperature_list(part, true);
}

DEV_OPERATING_CONDITIONS::TEMPERATURE_VECTOR DEV_OPERATING_CONDITIONS::get_min_temp_list(DEV_PART_ENUM part) const {
    return temperature_list(part, false);
}

bool DEV_OPERATING_CONDITIONS::has_selectable_core_voltage(DEV_PART_ENUM part) const {
    return get_voltage_list(part).size() > 1;
}

bool DEV_OPERATING_CONDITIONS::has_selectable_temperature_range(DEV_PART_ENUM part) const {
    // A choice on one side is enough: one maximum with two minimums already counts as selectable.
    return get_max_temp_list(part).size() > 1 || get_min_temp_list(part).size() > 1;
}

bool DEV_OPERATING_CONDITIONS::test_voltage_of(DEV_PART_ENUM part, DEV_VOLTAGE_ENUM voltage) const {
    check_part(part);
    if (!(voltage > DEV_VOLTAGE_INVALID && voltage < DEV_VOLTAGE_GENERIC))
        oc_error("voltage > DEV_VOLTAGE_INVALID && voltage < DEV_VOLTAGE_GENERIC");
    for (DEV_VOLTAGE_ENUM v : get_voltage_list(part))
        if (v == voltage) return true;
    return false;
}

// The two ends are looked up independently, so they need not belong together in the catalogue.
// With maximums 85 and 100 and minimums 0 and -40, the range -40 to 85 is accepted, and so is 0 to
// 100. An empty or reversed range is refused before any lookup.
bool DEV_OPERATING_CONDITIONS::test_temp_range_of(DEV_PART_ENUM part, int min_temp, int max_temp) const {
    check_part(part);
    if (max_temp <= min_temp) return false;
    bool max_found = false;
    for (int t : get_max_temp_list(part)) max_found = max_found || t == max_temp;
    if (!max_found) return false;
    for (int t : get_min_temp_list(part))
        if (t == min_temp) return true;
    return false;
}

// ---- timing corners -----------------------------------------------------------

DEV_TIMING_MODEL_ENUM DEV_OPERATING_CONDITIONS::default_corner(DEV_PART_ENUM part, const SIDE& side,
                                                               bool cross_check) const {
    check_corner_part(part);
    const DEV_PART_DESC* d = part_desc(m_body, part);
    const DEV_OPERATING_CONDITIONS_DESC* set = set_of(m_body, d);
    const std::vector<std::string> own = words(d->*side.part_list);
    if (set == nullptr) {
        if (own.empty()) return DEV_TIMING_MODEL_NOMINAL;
        return model_of(own[0], "::dstr_exists_dev_timing_model_enum_by_string(enum_string.c_str())");
    }
    const std::string enum_string(set->*side.set_default);
    const DEV_TIMING_MODEL_ENUM result =
        model_of(enum_string, "::dstr_exists_dev_timing_model_enum_by_string(enum_string.c_str())");
    // Only the first name of the part's list is compared, as that is the one standing for its
    // default. A part without a list has nothing to disagree with and passes.
    if (cross_check && !own.empty()) {
        const std::string& check_enum_string = own[0];
        const DEV_TIMING_MODEL_ENUM check =
            model_of(check_enum_string, "::dstr_exists_dev_timing_model_enum_by_string(check_enum_string.c_str())");
        if (check != result)
            oc_error(std::string(side.default_mismatch) + dstr_get_user_string(part) + ": " + enum_string + " != " +
                     check_enum_string);
    }
    return result;
}

DEV_OPERATING_CONDITIONS::CORNER_VECTOR DEV_OPERATING_CONDITIONS::corner_list(DEV_PART_ENUM part, const SIDE& side,
                                                                              bool cross_check) const {
    check_corner_part(part);
    const DEV_PART_DESC* d = part_desc(m_body, part);
    const DEV_OPERATING_CONDITIONS_DESC* set = set_of(m_body, d);
    CORNER_VECTOR result;
    const std::vector<std::string> own = words(d->*side.part_list);
    // The set replaces the part's list as a whole; the two are never merged.
    const std::vector<std::string> names = set != nullptr ? words(set->*side.set_list) : own;
    // The nominal fallback applies only without a set. A set whose list is empty gives an empty
    // result, so callers must not read the first element unchecked.
    if (set == nullptr && names.empty()) {
        result.push_back(DEV_TIMING_MODEL_NOMINAL);
        return result;
    }
    for (const std::string& enum_string : names) {
        const DEV_TIMING_MODEL_ENUM corner =
            model_of(enum_string, "::dstr_exists_dev_timing_model_enum_by_string(enum_string.c_str())");
        if (!corner_valid(corner)) oc_error("corner > DEV_TIMING_MODEL_INVALID && corner < DEV_TIMING_MODEL_GENERIC");
        result.push_back(corner);
    }
    // Comparing needs both sources. Without a set the result was built from the part's list
    // itself, and an empty part list makes no statement.
    if (!cross_check || set == nullptr || own.empty()) return result;
    CORNER_VECTOR old;
    for (const std::string& check_enum_string : own) {
        const DEV_TIMING_MODEL_ENUM check_corner =
            model_of(check_enum_string, "::dstr_exists_dev_timing_model_enum_by_string(check_enum_string.c_str())");
        if (!corner_valid(check_corner))
            oc_error("check_corner > DEV_TIMING_MODEL_INVALID && check_corner < DEV_TIMING_MODEL_GENERIC");
        old.push_back(check_corner);
    }
    const std::string part_name = dstr_get_user_string(part);
    if (old.size() != result.size()) {
        // The slow side's message carries an extra ending; the side is recognised by its address.
        if (&side == slow_side())
            oc_error(std::string(side.list_count_mismatch) + part_name + ", number of entries do not match.");
        oc_error(std::string(side.list_count_mismatch) + part_name);
    }
    // Order is not compared: a part list B, A agrees with a set list A, B.
    for (DEV_TIMING_MODEL_ENUM c : old) {
        bool found = false;
        for (DEV_TIMING_MODEL_ENUM n : result) found = found || n == c;
        if (!found) oc_error(std::string(side.list_entry_mismatch) + part_name);
    }
    return result;
}

// The plain getters take the set's data without looking at whether the part's own list agrees.
DEV_TIMING_MODEL_ENUM DEV_OPERATING_CONDITIONS::get_default_slow_timing_corner(DEV_PART_ENUM part) const {
    return default_corner(part, *slow_side(), false);
}
DEV_TIMING_MODEL_ENUM DEV_OPERATING_CONDITIONS::get_default_fast_timing_corner(DEV_PART_ENUM part) const {
    return default_corner(part, *fast_side(), false);
}
// The _test getters return the same value as the plain ones, but stop with an internal error
// naming the part when set and part list disagree.
DEV_TIMING_MODEL_ENUM DEV_OPERATING_CONDITIONS::get_default_slow_timing_corner_test(DEV_PART_ENUM part) const {
    return default_corner(part, *slow_side(), true);
}
DEV_TIMING_MODEL_ENUM DEV_OPERATING_CONDITIONS::get_default_fast_timing_corner_test(DEV_PART_ENUM part) const {
    return default_corner(part, *fast_side(), true);
}
DEV_OPERATING_CONDITIONS::CORNER_VECTOR DEV_OPERATING_CONDITIONS::get_slow_timing_corner_list(DEV_PART_ENUM part) const {
    return corner_list(part, *slow_side(), false);
}
DEV_OPERATING_CONDITIONS::CORNER_VECTOR DEV_OPERATING_CONDITIONS::get_fast_timing_corner_list(DEV_PART_ENUM part) const {
    return corner_list(part, *fast_side(), false);
}
DEV_OPERATING_CONDITIONS::CORNER_VECTOR DEV_OPERATING_CONDITIONS::get_slow_timing_corner_list_test(
    DEV_PART_ENUM part) const {
    return corner_list(part, *slow_side(), true);
}
DEV_OPERATING_CONDITIONS::CORNER_VECTOR DEV_OPERATING_CONDITIONS::get_fast_timing_corner_list_test(
    DEV_PART_ENUM part) const {
    return corner_list(part, *fast_side(), true);
}

// For a part with neither a set nor a list, DEV_TIMING_MODEL_NOMINAL is the one corner that
// passes, because the list then holds just that.
bool DEV_OPERATING_CONDITIONS::test_slow_timing_corner_of(DEV_PART_ENUM part, DEV_TIMING_MODEL_ENUM corner) const {
    check_corner_part(part);
    for (DEV_TIMING_MODEL_ENUM c : get_slow_timing_corner_list(part))
        if (c == corner) return true;
    return false;
}

bool DEV_OPERATING_CONDITIONS::test_fast_timing_corner_of(DEV_PART_ENUM part, DEV_TIMING_MODEL_ENUM corner) const {
    check_corner_part(part);
    for (DEV_TIMING_MODEL_ENUM c : get_fast_timing_corner_list(part))
        if (c == corner) return true;
    return false;
}

// Varies one quantity at a time around the default pair instead of building every combination.
// With voltages V1 and V2, temperatures 85 and 100 and the default V1 at 85, the result is V1/85,
// V1/85, V2/85, V1/85, V1/100. Expect repeats of the default pair, and note that V2/100 is absent.
DEV_OPERATING_CONDITIONS::VT_PAIR_VECTOR DEV_OPERATING_CONDITIONS::voltage_temperature_pairs(DEV_PART_ENUM part,
                                                                                        bool slow) const {
    VT_PAIR_VECTOR pairs;
    const DEV_VOLTAGE_ENUM voltage = get_default_voltage(part);
    const int temperature = slow ? get_default_max_temp(part) : get_default_min_temp(part);
    pairs.emplace_back(dstr_get_user_string(voltage), temperature_int_to_str(temperature));
    for (DEV_VOLTAGE_ENUM v : get_voltage_list(part))
        pairs.emplace_back(dstr_get_user_string(v), temperature_int_to_str(temperature));
    for (int t : slow ? get_max_temp_list(part) : get_min_temp_list(part))
        pairs.emplace_back(dstr_get_user_string(voltage), temperature_int_to_str(t));
    return pairs;
}

DEV_OPERATING_CONDITIONS::VT_PAIR_VECTOR DEV_OPERATING_CONDITIONS::get_slow_corner_voltage_temperature_pairs(
    DEV_PART_ENUM part) const {
    return voltage_temperature_pairs(part, true);
}

DEV_OPERATING_CONDITIONS::VT_PAIR_VECTOR DEV_OPERATING_CONDITIONS::get_fast_corner_voltage_temperature_pairs(
    DEV_PART_ENUM part) const {
    return voltage_temperature_pairs(part, false);
}

// Tries three answers in order: a corner with the requested voltage and the nearest temperature on
// the allowed side, then a corner at exactly the requested temperature with another voltage, then
// the part's default corner for the side.
DEV_TIMING_MODEL_ENUM DEV_OPERATING_CONDITIONS::get_best_match_timing_model_enum(DEV_PART_ENUM part,
                                                                                 dat_timing_models model_type,
                                                                                 DEV_VOLTAGE_ENUM voltage,
                                                                                 int temperature) const {
    check_part(part);
    if (voltage == DEV_VOLTAGE_INVALID) oc_error("voltage != DEV_VOLTAGE_INVALID");
    if (model_type != DAT_SLOW_MODEL && model_type != DAT_FAST_MODEL)
        oc_error("This function only accepts DAT_SLOW_MODEL or DAT_FAST_MODEL");
    const bool slow = model_type == DAT_SLOW_MODEL;
    const CORNER_VECTOR candidates = slow ? get_slow_timing_corner_list(part) : get_fast_timing_corner_list(part);
    // Looked up before the search, so a bad default name in the catalogue is reported even when a
    // candidate would have matched.
    const DEV_TIMING_MODEL_ENUM fallback =
        slow ? get_default_slow_timing_corner(part) : get_default_fast_timing_corner(part);
    const int requested_mv = voltage_enum_to_mv(voltage);
    DEV_TIMING_MODEL_ENUM best = DEV_TIMING_MODEL_INVALID;
    int best_temperature = 0;
    DEV_TIMING_MODEL_ENUM near = DEV_TIMING_MODEL_INVALID;
    int near_mv = 0;
    for (DEV_TIMING_MODEL_ENUM corner : candidates) {
        DEV_VOLTAGE_ENUM v;
        int t;
        get_vt_from_timing_model_enum(corner, &v, &t);
        // Corners without table values are judged by the part's defaults, so they can still match
        // a request.
        if (v == DEV_VOLTAGE_INVALID) v = get_default_voltage(part);
        if (t == NO_TEMPERATURE) t = slow ? get_default_max_temp(part) : get_default_min_temp(part);
        if (t == temperature) {
            const int mv = voltage_enum_to_mv(v);
            // This second choice tends to the highest voltage: with a request of 1000 mV and
            // corners of 1100 and 1200 mV at the right temperature, 1100 is taken first and then
            // replaced by 1200.
            if (mv == requested_mv || mv > near_mv) {
                near = corner;
                near_mv = mv;
            }
        }
        // A slow corner must be at least as hot as the request and a fast one at least as cold.
        // For a slow request of 90, a corner at 85 is out, and of those at 100 and 125 the first
        // wins with distance 10 against 35.
        const bool safe_side = slow ? t >= temperature : t <= temperature;
        if (v == voltage && safe_side) {
            // The subtraction is done in long long so that two int values far apart cannot
            // overflow it.
            const long long distance = t > temperature ? static_cast<long long>(t) - temperature
                                                       : static_cast<long long>(temperature) - t;
            const long long best_distance = best_temperature > temperature
                                                ? static_cast<long long>(best_temperature) - temperature
                                                : static_cast<long long>(temperature) - best_temperature;
            // The initial best_temperature of 0 is no real reading, so the first eligible corner
            // is taken without comparing distances. After that only a strictly smaller distance
            // replaces it, and the earlier corner keeps a tie.
            if (best == DEV_TIMING_MODEL_INVALID || distance < best_distance) {
                best = corner;
                best_temperature = t;
            }
        }
    }
    if (best != DEV_TIMING_MODEL_INVALID) return best;
    if (near != DEV_TIMING_MODEL_INVALID) return near;
    return fallback;
}
