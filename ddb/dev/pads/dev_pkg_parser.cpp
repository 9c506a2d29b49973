// The PKG reader: each line is tried, in a fixed order, as an include, a pin
// line, a statement of the open pin block, then a package statement.
#include "dev_pkg_parser.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <unistd.h>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dev_debug.h"
#include "dev_grammar.h"
#include "dev_pkg_info.h"
#include "dev_text_block_reader.h"
#include "diagpost.h"

namespace {

const char k_parser_source[] = "ddb/dev/dev_pkg_parser";
const DEV_PIN_STRING_DATA_ENUM k_pin_name_key = DEV_PIN_STRING_DATA_ENUM(0);

[[noreturn]] void parser_error(const char* text) { MSG_INTERNAL_ERROR::report(text, "DEV", k_parser_source, __LINE__); }

}  // namespace

// The compiled patterns, made once per thread: compiling them costs about as
// much as reading a small file. A read
// uses them from its first line to its last (includes too) and calls no
// other reader meanwhile.
struct DEV_PKG_PARSER::PATTERNS {
    using P = DEV_TEXT_PATTERN;
    DEV_REGEXP include{DEV_PATTERN_INCLUDE, true};
    // The \w+ also lets a word through, as in "pin A1"; handle_line takes such a line as a header
    // and then turns the label down for not being an integer.
    P pin{"^\\s*pin\\s+(\\w+)\\s*$", P::HEADER, "pin"};
    P end{DEV_PATTERN_END, P::WORD_LINE, "end"};
    DEV_REGEXP comment{DEV_PATTERN_COMMENT, true};
    P num_pins{"^\\s*INT_NUM_PINS\\s*=\\s*(\\w+)\\s*$", P::NAMED, "INT_NUM_PINS", P::NAME};
    P pad_ids{"^\\s*PAD_IDS\\s*=\\s*(.+?)\\s*$", P::NAMED, "PAD_IDS"};
    // Trailing blank space is taken, so files with CR-LF line ends read.
    P bool_key{DEV_PATTERN_BOOL, P::TYPED, "BOOL_", P::NAME};
    P int_key{DEV_PATTERN_INT, P::TYPED, "INT_"};
    P string_key{DEV_PATTERN_STRING, P::TYPED, "STRING_", P::QUOTED};
    P vec_int_key{DEV_PATTERN_VEC_INT, P::TYPED, "VEC_INT_"};
    P vec_double_key{DEV_PATTERN_VEC_DOUBLE, P::TYPED, "VEC_DOUBLE_"};
    P two_d_key{DEV_PATTERN_2D_INT, P::TYPED, "2D_INT_"};
    P string_hash_key{DEV_PATTERN_STRING_HASH, P::TYPED, "STRING_HASH_"};
    DEV_REGEXP two_d_continuation{DEV_PATTERN_2D_INT_CONTINUATION, true};
    DEV_REGEXP string_hash_continuation{DEV_PATTERN_STRING_HASH_CONTINUATION, true};

    static PATTERNS& of_thread() {
        // Built at the first read on a thread and kept for its later ones; threads share no
        // pattern, so no lock is needed.
        thread_local PATTERNS patterns;
        return patterns;
    }
};

DEV_PKG_PARSER::DEV_PKG_PARSER(DEV_PKG_INFO_BODY* pkg_info)
    : m_pkg_info(pkg_info), m_in_pin_block(false), m_in_progress_pin_id(DEV_ILLEGAL_PIN_ID), m_patterns(nullptr) {}

DEV_PKG_PARSER::~DEV_PKG_PARSER() = default;

void DEV_PKG_PARSER::parse(const FIO_PATH& file) {
    if (m_pkg_info == nullptr) parser_error("this->m_pkg_info != NULL");
    // The constructor leaves m_patterns null and handle_line dereferences it, so it has to be set
    // before the first line is read.
    m_patterns = &PATTERNS::of_thread();
    dev_text_read_top(k_parser_source, file, [this](const DEV_STRING& path) { parse_file(path); });
}

#define PKG_REPORT(message) DEV_TEXT_REPORT(k_parser_source, in, message)

void DEV_PKG_PARSER::parse_file(const DEV_STRING& path) {
    // Each file, an included one too, starts outside a pin block, whatever state the parser was
    // left in.
    m_in_pin_block = false;
    m_in_progress_pin_id = DEV_ILLEGAL_PIN_ID;
    if (!FIO_FILE_SYSTEM::exists(FIO_PATH(dev_text_plain(path)))) {
        dev_debug_printf("File %s does not exist.\n", path.c_str());
        return;
    }
    dev_text_read_lines(k_parser_source, path,
                        [this](DEV_TEXT_INPUT& in, const DEV_STRING& line) { return handle_line(in, line); });
}

// Answers whether the line was understood. The first pattern that fits takes the line, so the
// order of the tests matters: include, pin header, then either the statements of the open block or
// those of the package, never both.
bool DEV_PKG_PARSER::handle_line(DEV_TEXT_INPUT& in, const DEV_STRING& line) {
    PATTERNS& p = *m_patterns;
    DEV_PKG_INFO_BODY* pkg = m_pkg_info;
    DEV_STRING key;
    DEV_STRING value;
    const DEV_LINE_START at(line);

    if (dev_text_include(k_parser_source, in, p.include, at, line, DEV_GRAMMAR_INCLUDE_AS_WRITTEN,
                         [this](const DEV_STRING& included) { parse_file(included); }))
        return true;
    DEV_STRING label;
    if (p.pin.take(at, &label)) {
        if (m_in_pin_block) PKG_REPORT("Embedded definitions not allowed!");
        m_in_pin_block = true;
        m_in_progress_pin_id = DEV_ILLEGAL_PIN_ID;
        if (!dev_string_is_integer(label)) {
            dev_debug_printf("ERROR: pin label should be an integer number!\n");
        } else {
            const long number = std::strtol(label.c_str(), nullptr, 10);
            // In an empty package, pins exist only once INT_NUM_PINS has made them, so that line
            // has to come before the pin blocks. With 4 pins, labels 0 to 3 open a pin, while
            // label 4 gets a debug line.
            const unsigned count = pkg->get_number_of_pins();
            if (number < 0 || static_cast<unsigned long>(number) >= count)
                dev_debug_printf("ERROR: Ignoring pin %ld as PKG_INFO only has %u pins\n", number, count);
            else
                m_in_progress_pin_id = static_cast<unsigned>(number);
        }
        return true;
    }

    // On a match, key and value receive the parts of the line. The helpers below work on value, so
    // they may run only after a take that succeeded.
    auto take = [&](DEV_TEXT_PATTERN& pattern) { return pattern.take(at, &key, &value); };
    auto multi_line = [&](bool pairs) {
        // Joins the continuation lines to value, so it must run before value is converted.
        dev_text_multi_line(in, pairs ? p.string_hash_continuation : p.two_d_continuation, pairs, value);
    };
    auto int_of = [&](auto k) {
        int v = 0;
        // The key takes part in the conversion, so callers have to find it before they call this.
        if (!dev_string_to_int_data(k, value, &v)) PKG_REPORT("Invalid int value: " + value);
        return v;
    };
    auto bool_of = [&]() {
        bool v = false;
        if (!dev_string_to_bool(value, v)) PKG_REPORT("Invalid bool value: " + value);
        return v;
    };
    auto vec_int_of = [&](auto k) {
        DEV_TYPED_INT_VECTOR v;
        if (!dev_string_to_vec_int_data(k, value, v))
            PKG_REPORT("Invalid VEC_INT value: " + dev_text_first_bad_vec_int_token(k, value));
        return v;
    };
    if (m_in_pin_block) {
        if (m_in_progress_pin_id == DEV_ILLEGAL_PIN_ID) parser_error("m_in_progress_pin_id != DEV_ILLEGAL_PIN_ID");
        const unsigned id = m_in_progress_pin_id;
        if (p.pad_ids.take(at, &value)) {
            DEV_TOKENIZER tokenizer;
            tokenizer.init(value, ", ", false, false);
            DEV_STRING token;
            while (tokenizer.get_token(token)) {
                char* end = nullptr;
                // strtoull skips blanks and takes a sign, so "-1" would wrap to a huge number: the
                // test of the first character shuts that out. The end pointer catches "12a", and a
                // number too large for strtoull comes back as its highest value and fails the
                // limit. The highest id accepted is 4294967294.
                const unsigned long long n = std::strtoull(token.c_str(), &end, 10);
                // Only unsigned 32-bit decimal ids are pad ids.
                if (token.empty() || !std::isdigit(static_cast<unsigned char>(token[0])) || *end != '\0' ||
                    n >= 0xFFFFFFFFull)
                    PKG_REPORT("Invalid DEV_PAD_ID value: " + token);
                // Ids are appended as they are read: a second PAD_IDS line in the block adds to
                // the first, and the ids before a bad token are already on the pin.
                pkg->add_pad_id_to_pin(id, static_cast<unsigned>(n));
            }
            return true;
        }
        if (take(p.bool_key)) {
            // The value is converted before the key is looked up, so a BOOL line wrong in both
            // reports its value first. The INT statement goes the other way round, as its
            // conversion needs the key.
            const bool v = bool_of();
            DEV_PIN_BOOL_DATA_ENUM k{};
            if (!dev_text_find_key(key, &k)) PKG_REPORT("Invalid bool key: " + key);
            pkg->set_pin_bool_data(id, k, v);
            return true;
        }
        if (take(p.int_key)) {
            DEV_PIN_INT_DATA_ENUM k{};
            if (!dev_text_find_key(key, &k)) PKG_REPORT("Invalid int key: " + key);
            pkg->set_pin_int_data(id, k, int_of(k));
            return true;
        }
        // STRING_HASH_ begins with STRING_ too, so such a line is kept from the string pattern and
        // left for the STRING_HASH test further down.
        if (!at.is("STRING_HASH_") && take(p.string_key)) {
            DEV_PIN_STRING_DATA_ENUM k{};
            if (!dev_text_find_key(key, &k)) PKG_REPORT("Invalid string key: " + key);
            pkg->set_pin_string_data(id, k, value);
            // STRING key 0 is the pin's name, and this call makes the pin findable by it. Names
            // are compared upper-cased: "a1" on pin 0 and "A1" on pin 1 end in an internal error.
            if (k == k_pin_name_key) pkg->add_to_ids_by_string_hash(dev_text_plain(value), id);
            return true;
        }
        if (take(p.vec_int_key)) {
            DEV_PIN_VEC_INT_DATA_ENUM k{};
            if (!dev_text_find_key(key, &k)) PKG_REPORT("Invalid VEC_INT key: " + key);
            pkg->set_pin_vec_int_data(id, k, vec_int_of(k));
            return true;
        }
        if (take(p.string_hash_key)) {
            DEV_PIN_STRING_HASH_DATA_ENUM k{};
            if (!dev_text_find_key(key, &k)) PKG_REPORT("Invalid STRING_HASH key: " + key);
            multi_line(true);
            DEV_STRING_STRING_HASH h;
            if (!dev_string_to_string_hash(value, h)) PKG_REPORT("Invalid STRING_HASH value: " + value);
            pkg->set_pin_string_hash_data(id, k, h);
            return true;
        }
        if (p.end.take(at)) {
            m_in_pin_block = false;
            m_in_progress_pin_id = DEV_ILLEGAL_PIN_ID;
            return true;
        }
        // VEC_DOUBLE and 2D_INT have no test in this branch, so inside a block such a line is not
        // understood; the package statements below are not tried for it.
        return at.blank() || dev_text_comment(p.comment, at);
    }

    // Tried before the INT keys, whose INT_ prefix it shares; further down it would be looked up
    // as an ordinary key.
    if (p.num_pins.take(at, &value)) {
        // Checked before any allocation: digits only, at most the documented limit.
        const bool digits = !value.empty() && value.size() <= 7 &&
                            value.find_first_not_of("0123456789") == DEV_STRING::npos;
        const long n = digits ? std::strtol(value.c_str(), nullptr, 10) : -1;
        if (n < 0 || n > DEV_PKG_MAX_PIN_COUNT) PKG_REPORT("Invalid int value: " + value);
        dev_debug_printf("Allocating %ld PINS\n", n);
        for (long i = 0; i < n; ++i) {
            // Side by side in the heap service's object blocks.
            DEV_PIN* pin = mem_object_new<DEV_PIN>();
            pkg->add_pin(pin);
            const unsigned new_id = static_cast<unsigned>(i);
            // add_pin numbers from the current size and this loop from 0, so the two agree only
            // when the package held no pins. With 3 pins present, the first new one gets 3 and not
            // 0, which is an internal error; a second INT_NUM_PINS line that asks for pins fails
            // this way.
            if (new_id != pin->get_id()) parser_error("new_id == pin->get_id()");
        }
        return true;
    }
    if (take(p.bool_key)) {
        const bool v = bool_of();
        // The type of k picks the enumeration that is searched, so a BOOL_ line names a package
        // key here and a pin key inside a block.
        DEV_PKG_INFO_BOOL_DATA_ENUM k{};
        if (!dev_text_find_key(key, &k)) PKG_REPORT("Invalid bool key: " + key);
        pkg->set_bool_data(k, v);
        return true;
    }
    if (take(p.int_key)) {
        DEV_PKG_INFO_INT_DATA_ENUM k{};
        if (!dev_text_find_key(key, &k)) PKG_REPORT("Invalid int key: " + key);
        pkg->set_int_data(k, int_of(k));
        return true;
    }
    if (take(p.string_key)) {
        DEV_PKG_INFO_STRING_DATA_ENUM k{};
        if (!dev_text_find_key(key, &k)) PKG_REPORT("Invalid string key: " + key);
        pkg->set_string_data(k, value);
        return true;
    }
    if (take(p.vec_double_key)) {
        DEV_PKG_INFO_VEC_DOUBLE_DATA_ENUM k{};
        if (!dev_text_find_key(key, &k)) PKG_REPORT("Invalid VEC_DOUBLE key: " + key);
        DEV_TYPED_DOUBLE_VECTOR v;
        if (!dev_string_to_vec_double(value, v)) PKG_REPORT("Invalid VEC_DOUBLE value: " + value);
        pkg->set_vec_double_data(k, v);
        return true;
    }
    if (take(p.vec_int_key)) {
        DEV_PKG_INFO_VEC_INT_DATA_ENUM k{};
        if (!dev_text_find_key(key, &k)) PKG_REPORT("Invalid VEC_INT key: " + key);
        pkg->set_vec_int_data(k, vec_int_of(k));
        return true;
    }
    if (take(p.two_d_key)) {
        DEV_PKG_INFO_2D_INT_DATA_ENUM k{};
        if (!dev_text_find_key(key, &k)) PKG_REPORT("Invalid 2D_INT key: " + key);
        multi_line(false);
        DEV_INT_2D_VECTOR table;
        if (!dev_string_to_2d_int_data(k, value, &table)) PKG_REPORT("Invalid 2D_INT value: " + value);
        pkg->set_2d_int_data(k, table);
        return true;
    }
    return at.blank() || dev_text_comment(p.comment, at);
}

namespace {

// Goes through the keys in ascending order, so the lines come out in a fixed order, and a key that
// is not set leaves no line. BOOL key 0 of a new pin is set by its constructor, so it is written
// even if nothing else has set it.
template <class E, class RECORD, class WRITE>
void for_keys(const RECORD& record, bool (RECORD::*is_valid)(E) const, WRITE write) {
    for (int k = 0; k < DEV_DATA_KEY_TRAITS<E>::max; ++k)
        if ((record.*is_valid)(static_cast<E>(k))) write(static_cast<E>(k));
}

}  // namespace

// Builds the whole text in memory and touches the file only at the end, so a null package or pin
// stops the write before the target is opened.
void dev_write_pkg_file(const DEV_PKG_INFO_BODY* pkg_info, const FIO_PATH& file, int compression_level) {
    if (pkg_info == nullptr) parser_error("pkg_info != NULL");
    const DEV_PKG_INFO_BODY& b = *pkg_info;
    const auto start = std::chrono::steady_clock::now();
    DEV_STRING out;
    dev_grammar_write_file_header(out, "PKG info");
    for_keys(b, &DEV_PKG_INFO_BODY::is_valid_bool_enum, [&](auto k) { dev_grammar_write_bool(out, false, k, b.get_bool_data(k)); });
    // Has to stand before the pin blocks: the reader makes the pins from this line and turns down
    // labels it has no pin for.
    out.append(("INT_NUM_PINS = " + std::to_string(b.get_number_of_pins()) + "\n").c_str());
    for_keys(b, &DEV_PKG_INFO_BODY::is_valid_int_enum, [&](auto k) { dev_grammar_write_int(out, false, k, b.get_int_data(k)); });
    for_keys(b, &DEV_PKG_INFO_BODY::is_valid_string_enum, [&](auto k) { dev_grammar_write_string(out, false, k, b.get_string_data(k)); });
    for_keys(b, &DEV_PKG_INFO_BODY::is_valid_2d_int_enum,
             [&](auto k) { dev_grammar_write_2d_int(out, false, k, b.get_2d_int_data(k), DEV_2D_INT_INDENT_FILE); });
    // Reals in the shortest exact form, as the grammar layer writes them.
    for_keys(b, &DEV_PKG_INFO_BODY::is_valid_vec_double_enum,
             [&](auto k) { dev_grammar_write_vec_double(out, false, k, b.get_vec_double_data(k)); });
    for_keys(b, &DEV_PKG_INFO_BODY::is_valid_vec_int_enum, [&](auto k) { dev_grammar_write_vec_int(out, false, k, b.get_vec_int_data(k)); });

    for (unsigned id = 0; id < b.get_number_of_pins(); ++id) {
        const DEV_PIN* pin = b.get_pin(id);
        if (pin == nullptr) parser_error("pin != NULL");
        // Pin 3 with pads 12 and 7 and no keys set gives "pin 3", a tabbed "PAD_IDS = 12, 7" and
        // "end".
        out.append(("pin " + std::to_string(id) + "\n").c_str());
        const DEV_PAD_ID_LIST& pads = pin->get_list_of_pad_ids();
        // Without pads no PAD_IDS line is written, and the pin reads back with the empty list it
        // starts with.
        if (!pads.empty()) {
            out.append("\tPAD_IDS = ");
            for (std::size_t i = 0; i < pads.size(); ++i) {
                if (i > 0) out.append(", ");
                out.append(std::to_string(pads[i]).c_str());
            }
            out.push_back('\n');
        }
        for_keys(*pin, &DEV_PIN::is_valid_bool_enum, [&](auto k) { dev_grammar_write_bool(out, true, k, pin->get_bool_data(k)); });
        for_keys(*pin, &DEV_PIN::is_valid_int_enum, [&](auto k) { dev_grammar_write_int(out, true, k, pin->get_int_data(k)); });
        for_keys(*pin, &DEV_PIN::is_valid_string_enum, [&](auto k) { dev_grammar_write_string(out, true, k, pin->get_string_data(k)); });
        for_keys(*pin, &DEV_PIN::is_valid_vec_int_enum, [&](auto k) { dev_grammar_write_vec_int(out, true, k, pin->get_vec_int_data(k)); });
        for_keys(*pin, &DEV_PIN::is_valid_string_hash_enum,
                 [&](auto k) { dev_grammar_write_string_hash(out, true, k, pin->get_string_hash_data(k)); });
        out.append("end\n\n");
    }

    // Written beside the target and renamed over it when complete.
    const std::string target = file.fullpath();
    std::string cause;
    if (!dev_archive_write_whole(target, compression_level, out.c_str(), false, &cause))
        MSG_INTERNAL_ERROR::reportf("DEV", k_parser_source, __LINE__, "Cannot open PKG file %s for writing: %s", target.c_str(),
                                    cause.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    dev_debug_printf("Spent %.0f secs writing \"%s\"", seconds, target.c_str());
}
