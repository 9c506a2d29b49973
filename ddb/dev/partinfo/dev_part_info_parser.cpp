// The PART_INFO text reader and writer. The reader is the shared grammar
// with one block kind, "power_supply <name>", whose keys go to that supply's
// descriptor; every error in the file ends the read with an internal error.
#include "dev_part_info_parser.h"

#include <cstdio>
#include <string>
#include <unistd.h>

#include "dev_grammar.h"
#include "dev_part_info.h"
#include "diagpost.h"
#include "startupopts.h"

namespace {

// Looked up on the first call and kept in the function's static, so a change of the setting after
// the first parse has no effect in the same process.
bool dump_after_read() {
    static const bool on = cfg_is_on("dev_dump_part_info_after_read", false);
    return on;
}

// The descriptor of a supply: the body's own when it has one, else a new one
// appended to the body.
DEV_POWER_SUPPLY_DESC* find_or_add_supply(DEV_PART_INFO_BODY* body, const DEV_STRING& name) {
    // The block name must be one the enumeration knows. An unknown name gives the invalid value
    // and stops at the assertion, before anything is added to the body.
    const DEV_POWER_SUPPLY_ENUM power_supply = astr_get_dev_power_supply_enum_by_string(name.c_str());
    VX_ASSERT_TEXT(power_supply != DEV_POWER_SUPPLY_INVALID, "power_supply != DEV_POWER_SUPPLY_INVALID");
    // A supply named by two blocks, or already in the body before the read, keeps one descriptor.
    // The later keys are set on top of the earlier ones.
    if (body->is_valid_power_supply_enum(power_supply)) return body->get_power_supply_desc(power_supply);
    // The new descriptor wraps a new body that carries the supply's enumeration value. Nothing
    // here frees it: it is handed to the part body, and the returned pointer is used to fill it
    // afterwards. Adding it before any key is read lets the lookup above find it if the block is
    // met again.
    DEV_POWER_SUPPLY_DESC* desc = new DEV_POWER_SUPPLY_DESC(new DEV_POWER_SUPPLY_DESC_BODY(power_supply));
    body->add_power_supply(desc);
    return desc;
}

}  // namespace

// Registers key handlers for two levels, file and supply, then starts the read as the last step.
// The handlers write straight into the body, so values read before an error are already set in it.
void DEV_PART_INFO_PARSER::parse(const FIO_PATH& path) {
    VX_ASSERT_TEXT(m_part_info != nullptr, "this->m_part_info != NULL");
    // The handlers capture this local pointer rather than the parser object.
    DEV_PART_INFO_BODY* body = m_part_info;
    // The supply whose block is open, null outside a block. It is a local declared ahead of the
    // reader, so it outlives the handlers that point at it.
    DEV_POWER_SUPPLY_DESC* supply = nullptr;

    DEV_GRAMMAR_READER reader;
    reader.set_include_mode(DEV_GRAMMAR_INCLUDE_AS_WRITTEN);
    reader.set_missing_file_reads_empty(true);
    reader.set_bool_value_first(true);

    // Context 0 is the file level. Each call adds the keys of one value kind, and the enumeration
    // given as template argument decides which names are accepted and which setter receives the
    // value.
    reader.add_keys(0, dev_grammar_string_keys<DEV_PART_INFO_STRING_DATA_ENUM>(
                           [body](DEV_PART_INFO_STRING_DATA_ENUM k, const DEV_STRING& v) { body->set_string_data(k, v); }));
    reader.add_keys(0, dev_grammar_int_keys<DEV_PART_INFO_INT_DATA_ENUM>(
                           [body](DEV_PART_INFO_INT_DATA_ENUM k, int v) { body->set_int_data(k, v); }));
    reader.add_keys(0, dev_grammar_bool_keys<DEV_PART_INFO_BOOL_DATA_ENUM>(
                           [body](DEV_PART_INFO_BOOL_DATA_ENUM k, bool v) { body->set_bool_data(k, v); }));
    reader.add_keys(0, dev_grammar_enum_keys<DEV_PART_INFO_ENUM_DATA_ENUM>(
                           [body](DEV_PART_INFO_ENUM_DATA_ENUM k, int v) { body->set_enum_data(k, v); }));
    reader.add_keys(0, dev_grammar_2d_int_keys<DEV_PART_INFO_2D_INT_DATA_ENUM>(
                           [body](DEV_PART_INFO_2D_INT_DATA_ENUM k, const DEV_INT_2D_VECTOR& v) {
                               body->set_2d_int_data(k, v);
                           }));

    // Supply level. An enumeration value is taken as a value name or as the
    // number of a value, the two forms the writer writes.
    const int block = reader.add_context();
    // The handlers are made before any block is open, when the supply is still null. They capture
    // the address of the variable and look through it at each key, since a copy of the pointer
    // taken here would stay null.
    DEV_POWER_SUPPLY_DESC** current = &supply;
    reader.add_keys(block, dev_grammar_string_keys<DEV_POWER_SUPPLY_DESC_STRING_DATA_ENUM>(
                               [current](DEV_POWER_SUPPLY_DESC_STRING_DATA_ENUM k, const DEV_STRING& v) {
                                   (*current)->set_string_data(k, v);
                               }));
    reader.add_keys(block, dev_grammar_int_keys<DEV_POWER_SUPPLY_DESC_INT_DATA_ENUM>(
                               [current](DEV_POWER_SUPPLY_DESC_INT_DATA_ENUM k, int v) {
                                   (*current)->set_int_data(k, v);
                               }));
    reader.add_keys(block, dev_grammar_bool_keys<DEV_POWER_SUPPLY_DESC_BOOL_DATA_ENUM>(
                               [current](DEV_POWER_SUPPLY_DESC_BOOL_DATA_ENUM k, bool v) {
                                   (*current)->set_bool_data(k, v);
                               }));
    reader.add_keys(block, dev_grammar_enum_keys<DEV_POWER_SUPPLY_DESC_ENUM_DATA_ENUM>(
                               [current](DEV_POWER_SUPPLY_DESC_ENUM_DATA_ENUM k, int v) {
                                   (*current)->set_enum_data(k, v);
                               }));
    reader.add_keys(block, dev_grammar_2d_int_keys<DEV_POWER_SUPPLY_DESC_2D_INT_DATA_ENUM>(
                               [current](DEV_POWER_SUPPLY_DESC_2D_INT_DATA_ENUM k, const DEV_INT_2D_VECTOR& v) {
                                   (*current)->set_2d_int_data(k, v);
                               }));

    DEV_GRAMMAR_BLOCK power_supply;
    power_supply.word = "power_supply";
    power_supply.has_name = true;
    power_supply.context = block;
    // Opening a block picks the descriptor that the supply handlers write to, so it has to run
    // before the first key of the block.
    power_supply.open = [body, current](const DEV_STRING& name) { *current = find_or_add_supply(body, name); };
    // Clearing the pointer ends the block's hold on the descriptor, which stays in the part body.
    power_supply.close = [current]() { *current = nullptr; };
    // Resuming looks the supply up by name again. As it was added when first opened, this finds
    // the same descriptor and makes no second one.
    power_supply.resume = [body, current](const DEV_STRING& name) { *current = find_or_add_supply(body, name); };
    reader.add_block(power_supply);

    if (dump_after_read()) {
        // Has to be set before the read. The dump goes beside the file that was read, with
        // "_verify" added to its base name: a base of "abc" gives "abc_verify". It holds the whole
        // body as filled so far, not just the keys of that file.
        reader.set_file_done([body](const DEV_STRING& file) {
            FIO_PATH dump(std::string(file.c_str()));
            dump.base(dump.base() + "_verify");
            dev_write_part_info_file(body, dump, 0);
        });
    }
    reader.read(path);
}

// ---- writer -------------------------------------------------------------------

namespace {

// Calls `write` with every key of E that the record holds.
template <class E, class RECORD, class WRITE>
void for_valid_keys(const RECORD& record, bool (RECORD::*is_valid)(E) const, WRITE write) {
    // Goes through the key numbers from 0 up to max - 1, so the output follows the enumeration and
    // not the order in which values were set. Keys without a value are left out, which keeps unset
    // apart from a set zero or false.
    for (int k = 0; k < DEV_DATA_KEY_TRAITS<E>::max; ++k)
        if ((record.*is_valid)(static_cast<E>(k))) write(static_cast<E>(k));
}

void write_decimal(DEV_STRING& out, bool in_block, const char* name, int value) {
    // Sixteen bytes hold the longest 32-bit value, "-2147483648", which takes 11 characters and
    // the terminator.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    dev_grammar_write_text(out, in_block, name, DEV_STRING(digits));
}

// Writes one supply as a block the reader accepts: the opening line, the keys grouped by kind,
// then the block end. The name comes from the enumeration value, and the reader turns it back into
// that value to find or add the descriptor.
void write_supply(DEV_STRING& out, const DEV_POWER_SUPPLY_DESC_BODY& s) {
    out.append("power_supply ");
    out.append(astr_get_debug_string(s.get_power_supply_enum()));
    out.push_back('\n');
    for_valid_keys(s, &DEV_POWER_SUPPLY_DESC_BODY::is_valid_bool_enum,
                   [&](auto key) { dev_grammar_write_bool(out, true, key, s.get_bool_data(key)); });
    for_valid_keys(s, &DEV_POWER_SUPPLY_DESC_BODY::is_valid_int_enum,
                   [&](auto key) { dev_grammar_write_int(out, true, key, s.get_int_data(key)); });
    // Enumeration values go out as numbers, one of the two forms the reader takes.
    for_valid_keys(s, &DEV_POWER_SUPPLY_DESC_BODY::is_valid_enum_enum,
                   [&](auto key) { dev_grammar_write_int(out, true, key, s.get_enum_data(key)); });
    for_valid_keys(s, &DEV_POWER_SUPPLY_DESC_BODY::is_valid_string_enum,
                   [&](auto key) { dev_grammar_write_string(out, true, key, s.get_string_data(key)); });
    for_valid_keys(s, &DEV_POWER_SUPPLY_DESC_BODY::is_valid_2d_int_enum,
                   [&](auto key) { dev_grammar_write_2d_int(out, false, key, s.get_2d_int_data(key), DEV_2D_INT_INDENT_FILE); });
    dev_grammar_write_block_end(out);
}

}  // namespace

void dev_write_part_info_file(const DEV_PART_INFO_BODY* part_info, const FIO_PATH& path, int compression_level) {
    VX_ASSERT_TEXT(part_info != nullptr, "part_info != NULL");
    // The whole text is built in memory first, so the target is not touched until all keys and
    // supplies have been formatted.
    DEV_STRING out;
    dev_grammar_write_file_header(out, "PART_INFO info (PART_INFO file)");
    const DEV_PART_INFO_BODY& b = *part_info;
    for_valid_keys(b, &DEV_PART_INFO_BODY::is_valid_bool_enum,
                   [&](auto key) { dev_grammar_write_bool(out, false, key, b.get_bool_data(key)); });
    for_valid_keys(b, &DEV_PART_INFO_BODY::is_valid_int_enum,
                   [&](auto key) { write_decimal(out, false, astr_get_debug_string(key), b.get_int_data(key)); });
    for_valid_keys(b, &DEV_PART_INFO_BODY::is_valid_enum_enum,
                   [&](auto key) { dev_grammar_write_int(out, false, key, b.get_enum_data(key)); });
    for_valid_keys(b, &DEV_PART_INFO_BODY::is_valid_string_enum,
                   [&](auto key) { dev_grammar_write_string(out, false, key, b.get_string_data(key)); });
    for_valid_keys(b, &DEV_PART_INFO_BODY::is_valid_2d_int_enum,
                   [&](auto key) { dev_grammar_write_2d_int(out, false, key, b.get_2d_int_data(key), DEV_2D_INT_INDENT_FILE); });
    // Supplies follow the file-level keys, in the order they have in the body.
    for (const DEV_POWER_SUPPLY_DESC* desc : b.get_power_supply_desc_vec()) write_supply(out, *desc->get_body());

    // Written beside the target, renamed over it when complete.
    const std::string target = path.fullpath();
    std::string cause;
    // A failed write ends in a debug line with the cause. The function returns nothing, so a
    // caller cannot tell it from success.
    if (!dev_archive_write_whole(target, compression_level, out.c_str(), false, &cause))
        dev_debug_printf("Cannot write PART_INFO file %s: %s", target.c_str(), cause.c_str());
}
