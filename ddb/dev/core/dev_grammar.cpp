// The device-database text grammar: patterns, reading frame, includes,
// error reports and writers.
#include "dev_grammar.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "dev_debug.h"

// The instances of the conversion templates that partbase exports.
#define DEV_GRAMMAR_DEFINE_INT(KEY) template bool dev_string_to_int_data<KEY>(KEY, const DEV_STRING&, int*);
#define DEV_GRAMMAR_DEFINE_2D(KEY)                                                                  \
    template bool dev_string_to_2d_int_data<KEY>(KEY, const DEV_STRING&, DEV_INT_2D_VECTOR*); \
    template void dev_2d_int_data_to_string<KEY>(const DEV_INT_2D_VECTOR&, KEY, const char*, DEV_STRING*);
#define DEV_GRAMMAR_DEFINE_VEC_INT(KEY) \
    template bool dev_string_to_vec_int_data<KEY>(KEY, const DEV_STRING&, DEV_INT_VECTOR&);
// The list of key types lives in DEV_GRAMMAR_INSTANCES, which is handed the three macros above.
// The template definitions must be visible at this point for the instances to be made.
DEV_GRAMMAR_INSTANCES(DEV_GRAMMAR_DEFINE_INT, DEV_GRAMMAR_DEFINE_2D, DEV_GRAMMAR_DEFINE_VEC_INT)

namespace {

// The tables here are indexed by DEV_GRAMMAR_KIND, so their entries must stay in the order of that
// enum, as must the key array in COMPILED. An entry left out at the end would become null without
// a compile error.
const char* const k_key_patterns[DEV_GRAMMAR_KIND_COUNT] = {
    DEV_PATTERN_BOOL,       DEV_PATTERN_INT,        DEV_PATTERN_ENUM,
    DEV_PATTERN_STRING,     DEV_PATTERN_2D_INT,     DEV_PATTERN_VEC_INT,
    DEV_PATTERN_VEC_DOUBLE, DEV_PATTERN_VEC_STRING, DEV_PATTERN_STRING_HASH,
};
const char* const k_key_prefixes[DEV_GRAMMAR_KIND_COUNT] = {
    "BOOL_", "INT_", "ENUM_", "STRING_", "2D_INT_", "VEC_INT_", "VEC_DOUBLE_", "VEC_STRING_", "STRING_HASH_",
};
// The enum kind shares the wording of the int kind.
const char* const k_invalid_key[DEV_GRAMMAR_KIND_COUNT] = {
    "Invalid boolean key: ",    "Invalid int key: ",        "Invalid int key: ",
    "Invalid string key: ",     "Invalid 2D_INT key: ",     "Invalid VEC_INT key: ",
    "Invalid VEC_DOUBLE key: ", "Invalid VEC_STRING key: ", "Invalid STRING_HASH key: ",
};
// The string kind has no text of its own. read() puts an empty text in place of the null; other
// users of the table must expect it too.
const char* const k_invalid_value[DEV_GRAMMAR_KIND_COUNT] = {
    "Invalid boolean value: ",    "Invalid int value: ",        "Invalid int value: ",
    nullptr,                      "Invalid 2D_INT value: ",     "Invalid VEC_INT value: ",
    "Invalid VEC_DOUBLE value: ", "Invalid VEC_STRING value: ", "Invalid STRING_HASH value: ",
};

// The blank class of the rewritten \s.
inline bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The same ASCII set as \w in the header pattern, so a name made of these characters can be read
// back as a block name.
inline bool is_word(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Gives npos for an empty line as well as for one made of blanks alone.
std::size_t first_non_blank(const DEV_STRING& line) {
    for (std::size_t i = 0; i < line.size(); ++i)
        if (!is_blank(line[i])) return i;
    return DEV_STRING::npos;
}

void trim_trailing_blanks(DEV_STRING& text) {
    std::size_t n = text.size();
    while (n > 0 && is_blank(text[n - 1])) --n;
    text.resize(n);
}

// ---- paths ------------------------------------------------------------------

// The path made absolute against the working directory and simplified.
FIO_PATH full_simplified(const DEV_STRING& path) {
    // Directory and file name are joined without a separator, so full_directory() is relied on to
    // end with one.
    const FIO_PATH given(std::string(path.c_str()));
    FIO_PATH full(given.full_directory() + given.filename());
    full.become_simplified();
    return full;
}

// One stack for all readers, so a read started from inside another read is also checked against
// the files already open. Being a local static, it is created at the first use.
std::vector<DEV_STRING>& include_stack() {
    static std::vector<DEV_STRING> stack;
    return stack;
}

// ---- writers ------------------------------------------------------------------

// Replaces every character of `bad` (and NUL) in the text by `replacement`;
// true when something was replaced.
bool replace_characters(DEV_STRING& text, const char* bad, char replacement) {
    bool changed = false;
    for (char& c : text) {
        // A NUL is replaced as well because the text would otherwise end there for whoever takes
        // it through c_str().
        if (c == '\0' || std::strchr(bad, c) != nullptr) {
            c = replacement;
            changed = true;
        }
    }
    return changed;
}

// Only a debug message: the writer goes on with the changed text, and its caller is not told.
void warn_rewritten(const char* name, const DEV_STRING& original, const DEV_STRING& written) {
    dev_debug_printf("Warning: value of %s cannot be read back as it is: \"%s\" written as \"%s\"", name,
                     original.c_str(), written.c_str());
}

// Keys inside a block are indented by one tab. The name is written as given, so it must already
// carry the prefix of its kind, such as INT_, to be read back as that kind.
void begin_key(DEV_STRING& out, bool in_block, const char* name) {
    if (in_block) out.push_back('\t');
    out.append(name);
    out.append(" = ");
}

}  // namespace

// ---------------------------------------------------------------------------

const char* dev_grammar_key_pattern(DEV_GRAMMAR_KIND kind) {
    VX_ASSERT(kind >= 0 && kind < DEV_GRAMMAR_KIND_COUNT);
    return k_key_patterns[kind];
}

const char* dev_grammar_key_prefix(DEV_GRAMMAR_KIND kind) {
    VX_ASSERT(kind >= 0 && kind < DEV_GRAMMAR_KIND_COUNT);
    return k_key_prefixes[kind];
}

const char* dev_grammar_invalid_key_message(DEV_GRAMMAR_KIND kind) {
    VX_ASSERT(kind >= 0 && kind < DEV_GRAMMAR_KIND_COUNT);
    return k_invalid_key[kind];
}

// Gives null for DEV_GRAMMAR_STRING, so test the result before building a message from it.
const char* dev_grammar_invalid_value_message(DEV_GRAMMAR_KIND kind) {
    VX_ASSERT(kind >= 0 && kind < DEV_GRAMMAR_KIND_COUNT);
    return k_invalid_value[kind];
}

// For the word "part" with a name this gives ^\s*part\s+(\w+)\s*$, which takes "part abc" but not
// "part a-b", as the minus is no word character. The word goes in unescaped and must hold no
// pattern signs.
DEV_STRING dev_grammar_header_pattern(const char* word, bool has_name) {
    DEV_STRING pattern = "^\\s*";
    pattern += word;
    pattern += has_name ? "\\s+(\\w+)\\s*$" : "\\s*$";
    return pattern;
}

int dev_grammar_atoi(const char* text) {
    // As atoi: leading blanks, a sign, digits; the rest is ignored. Values
    // beyond int are held at its bounds instead of overflowing.
    errno = 0;
    // The wider type lets the int bounds be tested after the conversion, and strtoll itself stops
    // at the bounds of long long for longer numbers. "3000000000" gives 2147483647, "12abc" gives
    // 12 and "abc" gives 0.
    const long long v = std::strtoll(text, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// An integer is taken as the enum's numeric value without a check that it has a name; any other
// text must be a known name. On false, value is left as it was.
bool dev_string_to_current_strength(const DEV_STRING& text, DEV_CURRENT_STRENGTH_ENUM& value) {
    if (dev_string_is_integer(text)) {
        value = static_cast<DEV_CURRENT_STRENGTH_ENUM>(dev_grammar_atoi(text.c_str()));
        return true;
    }
    if (dstr_exists_dev_current_strength_enum_by_string(text.c_str())) {
        value = dstr_get_dev_current_strength_enum_by_string(text.c_str());
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------

DEV_STRING dev_grammar_file_identity(const DEV_STRING& path) {
    char buffer[PATH_MAX];
    // Resolving links gives one file the same identity under different names, which the include
    // cycle check depends on. realpath fails when the file does not exist, and the simplified
    // absolute path then stands in.
    if (::realpath(path.c_str(), buffer) != nullptr) return DEV_STRING(buffer);
    return DEV_STRING(full_simplified(path).fullpath().c_str());
}

DEV_STRING dev_grammar_syntax_error_message(const DEV_STRING& path, int line_number, const DEV_STRING& line) {
    DEV_STRING message;
    const std::string name = FIO_PATH(std::string(path.c_str())).filename();
    // The first call only measures. The string is then made one character longer, because the
    // second call also writes a closing NUL, and the last resize cuts that off: a text of 40
    // characters needs 41 and ends at 40.
    const int n = std::snprintf(nullptr, 0, "Syntax error in file %s, line %d: %s", name.c_str(), line_number,
                                line.c_str());
    message.resize(static_cast<std::size_t>(n) + 1);
    std::snprintf(&message[0], message.size(), "Syntax error in file %s, line %d: %s", name.c_str(), line_number,
                  line.c_str());
    message.resize(static_cast<std::size_t>(n));
    return message;
}

// The debug message is written in either case; only a fatal error is also raised as an internal
// error. The source position is passed in so that it names the place that found the error.
void dev_grammar_report_error(const char* source_file, int source_line, const DEV_STRING& data_file,
                              int line_number, const DEV_STRING& message, bool fatal) {
    dev_debug_printf("Error at %s, line %d parsing file %s, line number %d - %s", source_file, source_line,
                     data_file.c_str(), line_number, message.c_str());
    if (fatal) MSG_INTERNAL_ERROR::report(message.c_str(), VX_MODULE_TAG, source_file, source_line);
}

void dev_grammar_report_warning(const char* source_file, int source_line, const DEV_STRING& data_file,
                                int line_number, const DEV_STRING& message) {
    dev_debug_printf("Warning at %s, line %d parsing file %s, line number %d - %s", source_file, source_line,
                     data_file.c_str(), line_number, message.c_str());
}

// ---------------------------------------------------------------------------

DEV_GRAMMAR_INCLUDE_SCOPE::DEV_GRAMMAR_INCLUDE_SCOPE(const DEV_STRING& path) : m_pushed(false) {
    std::vector<DEV_STRING>& stack = include_stack();
    const DEV_STRING identity = dev_grammar_file_identity(path);
    // Tested before the push, so the limit is the number of files open at once. The message spells
    // the number out as text and has to be changed together with the constant.
    if (static_cast<int>(stack.size()) >= DEV_GRAMMAR_MAX_INCLUDE_DEPTH) {
        m_message = "Include depth limit of 32 files exceeded by file " + path;
        return;
    }
    // Only files still open are compared. A file may be included twice in a row, but A including B
    // including A is refused.
    for (const DEV_STRING& open : stack) {
        if (open == identity) {
            m_message = "Include cycle: file " + path + " is already being read";
            return;
        }
    }
    stack.push_back(identity);
    m_pushed = true;
}

DEV_GRAMMAR_INCLUDE_SCOPE::~DEV_GRAMMAR_INCLUDE_SCOPE() {
    // Pops the top without looking at it, so scopes must end in the reverse order of their making,
    // as local variables do.
    if (m_pushed) include_stack().pop_back();
}

int DEV_GRAMMAR_INCLUDE_SCOPE::depth() { return static_cast<int>(include_stack().size()); }

// In the as-written mode the quoted path is used unchanged. In the other mode a relative path is
// taken from the directory of the including file, not from the working directory.
DEV_STRING dev_grammar_include_path(const DEV_STRING& including_file, const DEV_STRING& quoted,
                                    DEV_GRAMMAR_INCLUDE_MODE mode) {
    if (mode == DEV_GRAMMAR_INCLUDE_AS_WRITTEN) return quoted;
    const FIO_PATH including(std::string(including_file.c_str()));
    // An absolute path needs no base, and an including file named without a directory offers none.
    if (!including.has_directory() || !FIO_PATH(std::string(quoted.c_str())).relative()) return quoted;
    const std::string directory = including.full_directory();
    dev_debug_printf("directory %s", directory.c_str());
    // From /db/a/main.txt, the quoted ../b/x.txt becomes /db/a/../b/x.txt and then /db/b/x.txt.
    FIO_PATH resolved(directory + quoted.c_str());
    resolved.become_simplified();
    dev_debug_printf("File %s's relative include file %s resolved to %s",
                     full_simplified(including_file).fullpath().c_str(), quoted.c_str(), resolved.fullpath().c_str());
    return DEV_STRING(resolved.fullpath().c_str());
}

// ---------------------------------------------------------------------------

DEV_GRAMMAR_LINE_READER::DEV_GRAMMAR_LINE_READER()
    : m_archive(0), m_line_number(0), m_pending(false), m_has_line(false), m_at_end(true) {}

// Resets the whole state, so one reader can be used for several files. m_at_end stays true until
// the archive is open, so after a failed open next() gives no lines.
bool DEV_GRAMMAR_LINE_READER::open(const FIO_PATH& path) {
    m_line_number = 0;
    m_pending = false;
    m_has_line = false;
    m_last = nullptr;
    m_at_end = true;
    // Only regular files (the archive refuses any other): a directory,
    // device or pipe named by an include line is no data file, and a device
    // such as /dev/zero never ends.
    if (!m_archive.open(path, DEV_ARCHIVE::READ) || !m_archive.good()) {
        m_archive.close(true);
        return false;
    }
    m_at_end = false;
    return true;
}

void DEV_GRAMMAR_LINE_READER::close() {
    if (m_archive.io_type() != DEV_ARCHIVE::NONE) m_archive.close(true);
    m_at_end = true;
}

bool DEV_GRAMMAR_LINE_READER::next(DEV_STRING& line) {
    // Tested before m_at_end, because the line put back may be the last of the file and would
    // otherwise be lost. Its number was counted when it was first read, so it is not counted
    // again.
    if (m_pending) {
        m_pending = false;
        line = m_line;
        m_last = &line;
        return true;
    }
    if (m_at_end) return false;
    // Read into the caller's string and kept as the last line (for
    // set_pending) by a copy only when asked for it.
    const bool more = m_archive.getline(&line);
    // When getline() reports that no more follows, the line it filled still counts and is still
    // handed out; only the next call returns false.
    ++m_line_number;
    if (!more) m_at_end = true;
    m_has_line = true;
    m_last = &line;
    return true;
}

// Makes next() give the last line once more. m_last points at the caller's own string, which must
// therefore still exist and be unchanged.
void DEV_GRAMMAR_LINE_READER::set_pending() {
    if (m_last && m_last != &m_line) m_line = *m_last;
    m_pending = true;
}

// Appends group 1 of each matching line to value, without line feeds. The first line that does not
// match is kept for next(). Lines are read into m_line, so the caller's current line stays intact.
void DEV_GRAMMAR_LINE_READER::read_continuation(DEV_REGEXP& pattern, bool trim_group, DEV_STRING& value) {
    static DEV_STRING group;
    while (!m_at_end) {
        const bool more = m_archive.getline(&m_line);
        ++m_line_number;
        if (!more) m_at_end = true;
        if (!pattern.match(m_line)) {
            m_pending = true;
            return;
        }
        pattern.group(1, group);
        if (trim_group) {
            // A pair list: group 1 is the line less its outer blanks, and
            // the list ends with the pair that closes its brace, so that a
            // following line holding "->" (another key's one-line list, a
            // string) is not taken into this value.
            trim_trailing_blanks(group);
            // Starting from {, the lines "a" -> "b", and "c" -> "d"} give {"a" -> "b","c" -> "d"},
            // and the closing brace ends the loop.
            value += group;
            if (!group.empty() && group.back() == '}') return;
            continue;
        }
        value += group;
    }
}

// The form for rows of a 2D list. It does not look for a closing brace: the value ends at the
// first line that is not a row, which is kept for next(), or at the end of the file.
void DEV_GRAMMAR_LINE_READER::read_continuation(DEV_TEXT_PATTERN& row, DEV_STRING& value) {
    static DEV_STRING group;
    while (!m_at_end) {
        const bool more = m_archive.getline(&m_line);
        ++m_line_number;
        if (!more) m_at_end = true;
        if (!row.take(DEV_LINE_START(m_line), &group)) {
            m_pending = true;
            return;
        }
        value += group;
    }
}

// ---------------------------------------------------------------------------

// The patterns every schema shares, compiled once per thread (a read uses
// them from its first line to its last, includes too); the block headers are
// the schema's own.
struct DEV_GRAMMAR_READER::COMPILED {
    using P = DEV_TEXT_PATTERN;
    DEV_REGEXP include{DEV_PATTERN_INCLUDE, true};
    P end{DEV_PATTERN_END, P::WORD_LINE, "end"};
    DEV_REGEXP comment{DEV_PATTERN_COMMENT, true};
    DEV_REGEXP comment_slash{DEV_PATTERN_COMMENT_SLASH, true};
    // read() picks a pattern by the kind of a key set, so the order must be that of
    // DEV_GRAMMAR_KIND.
    P key[DEV_GRAMMAR_KIND_COUNT] = {
        {DEV_PATTERN_BOOL, P::TYPED, "BOOL_", P::NAME},
        {DEV_PATTERN_INT, P::TYPED, "INT_"},
        {DEV_PATTERN_ENUM, P::TYPED, "ENUM_"},
        {DEV_PATTERN_STRING, P::TYPED, "STRING_", P::QUOTED},
        {DEV_PATTERN_2D_INT, P::TYPED, "2D_INT_"},
        {DEV_PATTERN_VEC_INT, P::TYPED, "VEC_INT_"},
        {DEV_PATTERN_VEC_DOUBLE, P::TYPED, "VEC_DOUBLE_"},
        {DEV_PATTERN_VEC_STRING, P::TYPED, "VEC_STRING_", P::BRACED},
        {DEV_PATTERN_STRING_HASH, P::TYPED, "STRING_HASH_"},
    };
    P continuation_2d{DEV_PATTERN_2D_INT_CONTINUATION, P::ROW, "{"};
    DEV_REGEXP continuation_hash{DEV_PATTERN_STRING_HASH_CONTINUATION, true};

    // Out of line, so that a read takes the thread's address once rather
    // than at every use of a pattern.
    static COMPILED& of_thread() __attribute__((noinline)) {
        // A match keeps its groups in the pattern object until they are fetched, so threads must
        // not share one.
        thread_local COMPILED compiled;
        return compiled;
    }
};

// Context 0, the keys outside any block, exists from the start.
DEV_GRAMMAR_READER::DEV_GRAMMAR_READER()
    : m_comment_style(COMMENT_HASH),
      m_include_mode(DEV_GRAMMAR_INCLUDE_AS_WRITTEN),
      m_fatal(true),
      m_error_count(0),
      m_contexts(1) {}

// The first call gives 1. The index goes into add_keys() and into the block that uses the context.
int DEV_GRAMMAR_READER::add_context() {
    m_contexts.emplace_back();
    return static_cast<int>(m_contexts.size()) - 1;
}

// Sets are tried in the order they were added, and the first whose pattern takes a line settles
// it. A second set of the same kind in one context would therefore not be reached.
void DEV_GRAMMAR_READER::add_keys(int context, const DEV_GRAMMAR_KEYS& keys) {
    VX_ASSERT(context >= 0 && context < static_cast<int>(m_contexts.size()));
    VX_ASSERT(keys.kind >= 0 && keys.kind < DEV_GRAMMAR_KIND_COUNT);
    m_contexts[context].push_back(KEY_SET{keys, {}});
}

// Remembers the names found so far, so a key repeated in many blocks is looked up in the schema
// once. Unknown names are not remembered and are asked for each time.
bool DEV_GRAMMAR_READER::KEY_SET::find(const DEV_STRING& name, int* key) {
    for (const auto& f : found) {
        if (f.first == name) {
            *key = f.second;
            return true;
        }
    }
    if (!keys.find(name.c_str(), key)) return false;
    found.emplace_back(name, *key);
    return true;
}

void DEV_GRAMMAR_READER::add_block(const DEV_GRAMMAR_BLOCK& block) {
    // Context 0 is kept for lines outside blocks, so add_context() has to be called before the
    // block is added.
    VX_ASSERT(block.context > 0 && block.context < static_cast<int>(m_contexts.size()));
    m_blocks.push_back(block);
}

// A macro, so that the source line reported is that of the check that failed. The error is counted
// first, so the count holds even if the report leaves by an exception. The do-while makes it one
// statement, fit for an if without braces.
#define DEV_GRAMMAR_REPORT(path, line, message) \
    do {                                        \
        ++m_error_count;                        \
        dev_grammar_report_error(__FILE__, __LINE__, (path), (line), (message), m_fatal); \
    } while (0)

bool DEV_GRAMMAR_READER::read(const FIO_PATH& path) {
    const DEV_STRING file(path.fullpath().c_str());
    // The count runs on over several reads, so success is judged by whether it grew: 3 before and
    // 3 after is a clean read.
    const int errors_before = m_error_count;
    DEV_GRAMMAR_INCLUDE_SCOPE scope(file);
    if (!scope.ok()) {
        DEV_GRAMMAR_REPORT(file, 0, scope.message());
        return false;
    }
    if (!read_file(file)) return false;
    return m_error_count == errors_before;
}

// Reads one file and calls itself for includes. False means only that the file could not be
// opened; errors in its lines are counted in m_error_count, which read() compares. The caller must
// already hold the include scope for the path.
bool DEV_GRAMMAR_READER::read_file(const DEV_STRING& path) {
    DEV_GRAMMAR_LINE_READER input;
    if (!input.open(FIO_PATH(std::string(path.c_str())))) {
        // Holds for included files too. m_file_done is not called for such a file.
        if (m_missing_file_reads_empty) {
            dev_debug_printf("File %s does not exist.", path.c_str());
            return true;
        }
        if (m_fatal) VX_INTERNAL_ERRORF("File %s does not exist!", path.c_str());
        dev_debug_printf("File %s does not exist!", path.c_str());
        return false;
    }

    COMPILED& c = COMPILED::of_thread();
    // Built for each file, as the blocks belong to the schema. The position in headers must match
    // that in m_blocks, since one index serves both.
    std::vector<DEV_TEXT_PATTERN> headers;
    headers.reserve(m_blocks.size());
    for (const DEV_GRAMMAR_BLOCK& b : m_blocks)
        headers.emplace_back(dev_grammar_header_pattern(b.word.c_str(), b.has_name).c_str(),
                             b.has_name ? DEV_TEXT_PATTERN::HEADER : DEV_TEXT_PATTERN::WORD_LINE, b.word.c_str());

    // The block state is local, so an included file starts outside any block, even when its
    // include line stands inside one, and the including file's block is still open afterwards.
    int block = -1;
    int context = 0;
    DEV_STRING block_name;
    DEV_STRING header_name;
    DEV_STRING line;
    DEV_STRING key;
    DEV_STRING value;
    DEV_STRING message;
    // Each line is tried as blank, include, block header, key, end and comment, in that order, and
    // the first that fits settles it; what is left is a syntax error.
    while (input.next(line)) {
        // Blank by the grammar's own blanks (a vertical tab is none).
        const DEV_LINE_START at(line);
        if (at.blank() && first_non_blank(line) == DEV_STRING::npos) continue;

        if (at.is("include") && c.include.match(line)) {
            DEV_STRING quoted;
            // The path is copied out before the nested read, which matches with the same
            // per-thread pattern and would overwrite the group.
            c.include.group(1, quoted);
            const DEV_STRING included = dev_grammar_include_path(path, quoted, m_include_mode);
            DEV_GRAMMAR_INCLUDE_SCOPE scope(included);
            if (!scope.ok()) {
                DEV_GRAMMAR_REPORT(path, input.line_number(), scope.message());
                continue;
            }
            // A fatal reader has already raised the error inside the nested call. Otherwise that
            // call did not count the failure, so it is counted here with the number of the include
            // line.
            if (!read_file(included) && !m_fatal) {
                message = "Failed loading included file " + quoted;
                DEV_GRAMMAR_REPORT(path, input.line_number(), message);
            }
            // The included file may have opened and closed blocks of its own through the same
            // callbacks, so the schema is told which block is current again.
            if (block >= 0 && m_blocks[block].resume) m_blocks[block].resume(block_name);
            continue;
        }

        bool handled = false;
        for (std::size_t b = 0; b < m_blocks.size() && !handled; ++b) {
            // Keeps the name of an earlier header from passing to a block that has none.
            header_name.clear();
            if (!headers[b].take(at, &header_name)) continue;
            handled = true;
            // A header inside a block is reported and otherwise ignored: the open block and its
            // keys stay in force.
            if (block >= 0) {
                DEV_GRAMMAR_REPORT(path, input.line_number(), DEV_STRING("Embedded definitions not allowed!"));
                break;
            }
            block_name = header_name;
            block = static_cast<int>(b);
            // From here to the end line only the keys of this block's context are accepted.
            context = m_blocks[b].context;
            if (m_blocks[b].open) m_blocks[b].open(block_name);
        }
        if (handled) continue;

        for (KEY_SET& set : m_contexts[context]) {
            const DEV_GRAMMAR_KEYS& keys = set.keys;
            const int kind = keys.kind;
            if (!c.key[kind].take(at, &key, &value)) continue;
            handled = true;
            int k = -1;
            const bool key_ok = set.find(key, &k);
            bool flag;
            // Affects only the order and number of messages: for an unknown boolean key a bad
            // value is reported before the key itself. The parsed flag is not used.
            if (!key_ok && kind == DEV_GRAMMAR_BOOL && m_bool_value_first && !dev_string_to_bool(value, flag))
                DEV_GRAMMAR_REPORT(path, input.line_number(), k_invalid_value[kind] + value);
            if (!key_ok) DEV_GRAMMAR_REPORT(path, input.line_number(), k_invalid_key[kind] + key);
            // The following rows are read even when the key is unknown, or each of them would be
            // reported as a syntax error. A value other than a lone { is complete on its own line.
            if (kind == DEV_GRAMMAR_2D_INT && value == "{") input.read_continuation(c.continuation_2d, value);
            if (kind == DEV_GRAMMAR_STRING_HASH && value == "{")
                input.read_continuation(c.continuation_hash, true, value);
            // Runs after the continuation, so the schema gets the whole list as one text. An
            // unknown key has no valid k and is not stored.
            if (key_ok && !keys.store(k, value)) {
                const char* bad = k_invalid_value[kind];
                DEV_GRAMMAR_REPORT(path, input.line_number(), DEV_STRING(bad ? bad : "") + value);
            }
            break;
        }
        if (handled) continue;

        // An end line outside a block is not taken here and goes on to the comment and syntax
        // error checks.
        if (block >= 0 && c.end.take(at)) {
            if (m_blocks[block].close) m_blocks[block].close();
            block = -1;
            context = 0;
            continue;
        }
        if (m_comment_style == COMMENT_HASH) {
            if (dev_text_comment(c.comment, at)) continue;
        } else {
            // A blank line has no first character to look at, so NUL stands for it. The cheap test
            // on the lead character spares most lines the full pattern.
            const char lead = at.blank() ? '\0' : line[at.p];
            if ((lead == '#' || lead == '|' || lead == '/') && c.comment_slash.match(line)) continue;
        }

        // A reader that is not fatal goes on with the next line, so one read can report several
        // errors.
        DEV_GRAMMAR_REPORT(path, input.line_number(), dev_grammar_syntax_error_message(path, input.line_number(), line));
    }
    input.close();
    // Called for included files as well, each before the file that includes it.
    if (m_file_done) m_file_done(path);
    return true;
}

// ---------------------------------------------------------------------------
// Writers

void dev_grammar_write_file_header(DEV_STRING& out, const char* kind) {
    static const char k_rule[] = "#######################################################\n";
    out.append(k_rule);
    out.append("### ");
    out.append(kind);
    out.append(" - ASCII dump by DEV\n");
    out.append(k_rule);
}

void dev_grammar_write_block_header(DEV_STRING& out, const char* word, const DEV_STRING& name, bool has_name) {
    out.append(word);
    if (has_name) {
        DEV_STRING written = name;
        // The header pattern needs at least one word character and nothing else, so an empty name
        // becomes _ and a-b.1 becomes a_b_1. Each byte is tested alone, so a character of several
        // bytes gives several underscores.
        bool changed = written.empty();
        if (written.empty()) written = "_";
        for (char& ch : written) {
            if (!is_word(ch)) {
                ch = '_';
                changed = true;
            }
        }
        if (changed) warn_rewritten(word, name, written);
        out.push_back(' ');
        out.append(written);
    }
    out.push_back('\n');
}

// The empty line after the end is only for the eye; the reader skips it.
void dev_grammar_write_block_end(DEV_STRING& out) { out.append("end\n\n"); }

void dev_grammar_write_bool(DEV_STRING& out, bool in_block, const char* name, bool value) {
    begin_key(out, in_block, name);
    out.append(value ? "true\n" : "false\n");
}

// Writes the text unchecked and without quotes, so the caller must pass a value already in the
// form of its kind and free of line feeds.
void dev_grammar_write_text(DEV_STRING& out, bool in_block, const char* name, const DEV_STRING& text) {
    begin_key(out, in_block, name);
    out.append(text);
    out.push_back('\n');
}

void dev_grammar_write_string(DEV_STRING& out, bool in_block, const char* name, const DEV_STRING& value) {
    // No escapes: a double quote ends the value and a line feed the line.
    DEV_STRING written = value;
    // The sum, unlike ||, runs both replacements even when the first has changed something. A
    // value with both signs thus loses both.
    if (replace_characters(written, "\"", '\'') + replace_characters(written, "\n", ' ') > 0)
        warn_rewritten(name, value, written);
    begin_key(out, in_block, name);
    out.push_back('"');
    out.append(written);
    out.append("\"\n");
}

// Writes the shortest of the tried forms that reads back as the same double. 0.1 passes with the
// six digits of %g; 1234567 first gives 1.23457e+06, which differs, and comes out right with
// seven.
void dev_grammar_format_double(DEV_STRING& out, double value, const char* name) {
    char buffer[40];
    if (!std::isfinite(value)) {
        // The reader takes decimal numbers only.
        std::snprintf(buffer, sizeof buffer, "%g", value);
        dev_debug_printf("Warning: value of %s cannot be read back as it is: \"%s\" written as \"0\"", name, buffer);
        out.push_back('0');
        return;
    }
    std::snprintf(buffer, sizeof buffer, "%g", value);
    if (std::strtod(buffer, nullptr) != value) {
        // Seventeen significant digits are enough to restore any IEEE double, so the loop ends
        // with an exact form.
        for (int precision = 7; precision <= 17; ++precision) {
            std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
            if (std::strtod(buffer, nullptr) == value) break;
        }
    }
    out.append(buffer);
}

void dev_grammar_write_vec_double(DEV_STRING& out, bool in_block, const char* name, const DEV_DOUBLE_VECTOR& values) {
    begin_key(out, in_block, name);
    out.push_back('{');
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Written before each value but the first, so no comma is left at the end.
        if (i > 0) out.append(", ");
        dev_grammar_format_double(out, values[i], name);
    }
    out.append("}\n");
}

void dev_grammar_write_vec_string(DEV_STRING& out, bool in_block, const char* name, const DEV_STRING_VECTOR& values) {
    begin_key(out, in_block, name);
    // The value pattern needs a character between the braces.
    if (values.empty()) {
        out.append("{ }\n");
        return;
    }
    out.push_back('{');
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out.append(", ");
        DEV_STRING written = values[i];
        // As for a single string, both replacements must run. The warning names the key and shows
        // the changed element, not its position.
        if (replace_characters(written, "\"", '\'') + replace_characters(written, "\n", ' ') > 0)
            warn_rewritten(name, values[i], written);
        out.push_back('"');
        out.append(written);
        out.push_back('"');
    }
    out.append("}\n");
}

// Writes one pair per line. A filled list leaves a lone { on the key's line, which makes the
// reader go on to the next lines, and puts } right after the last pair, where the reader stops. An
// empty list is {} on one line.
void dev_grammar_write_string_pairs(DEV_STRING& out, bool in_block, const char* name,
                                    const std::vector<std::pair<DEV_STRING, DEV_STRING>>& pairs) {
    begin_key(out, in_block, name);
    out.push_back('{');
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (i > 0) out.push_back(',');
        out.append("\n\t\t");
        // A part is cut at minus, greater-than and blank signs, and pairs at
        // braces and commas, even inside the quotes.
        for (int side = 0; side < 2; ++side) {
            const DEV_STRING& original = side == 0 ? pairs[i].first : pairs[i].second;
            DEV_STRING written = original;
            // Replaces each sign by its own underscore, so x-y, z becomes x_y__z. Both parts of a
            // pair get the same treatment and a warning of their own.
            if (replace_characters(written, "-> {},\n", '_')) warn_rewritten(name, original, written);
            if (side == 1) out.append(" -> ");
            out.push_back('"');
            out.append(written);
            out.push_back('"');
        }
    }
    out.append("}\n");
}
