/*
 * Raises internal errors as exceptions and routes debug lines, posted messages and prompts to
 * replaceable sinks, with stderr as the fallback. The three sinks are function-local statics
 * guarded by one mutex. A sender copies its sink under the lock and calls the copy after releasing
 * it, so a sink may itself post or install sinks without deadlock. Debug lines without a sink are
 * filtered by the ini value debug_level, which the quick level query caches per configuration
 * generation.
 */
#include "diagpost.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "startupopts.h"

namespace {

std::mutex& sink_mutex() {
    static std::mutex m;
    return m;
}
MSG_DEBUG_SINK& debug_sink() {
    static MSG_DEBUG_SINK s;
    return s;
}
// Whether a debug sink is installed, kept beside it so that the question
// whether a debug line would be written takes no lock.
std::atomic<bool>& debug_sink_installed() {
    static std::atomic<bool> b{false};
    return b;
}
// The ini value `debug_level` (low 32 bits) and the low 32 bits of the
// switches' generation it was read at (high 32 bits), in one word so that a
// reader never pairs a level with another generation. 0 matches no
// generation: the first one is 1.
std::atomic<uint64_t>& cached_level() {
    static std::atomic<uint64_t> c{0};
    return c;
}
MSG_POST_SINK& post_sink() {
    static MSG_POST_SINK s;
    return s;
}

std::string vformat(const char* format, va_list args) { return msg_vformat(format, args); }

}  // namespace

// Formats into a 512-byte stack buffer first and allocates only for longer text. A result of 511
// characters still fits with its NUL; one of 512 takes the second pass. Each pass works on its own
// va_copy, because vsnprintf uses up the list it is given.
std::string msg_vformat(const char* format, va_list args, const char* on_error) {
    if (!format) return std::string();
    va_list copy;
    va_copy(copy, args);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return std::string(on_error ? on_error : "");
    if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
    // One extra byte holds the NUL that vsnprintf writes; the resize below removes it again.
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    va_copy(copy, args);
    std::vsnprintf(&out[0], out.size(), format, copy);
    va_end(copy);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

ERR_MSG_EXCEPTION::ERR_MSG_EXCEPTION(std::string text, std::string module_tag, std::string file, int line)
    : m_text(std::move(text)), m_module_tag(std::move(module_tag)), m_file(std::move(file)), m_line(line) {}

void ERR_MSG_EXCEPTION::post() const {
    std::string t = "Internal Error: Sub-system: " + m_module_tag + ", File: " + m_file + ", Line: " +
                    std::to_string(m_line) + "\n" + m_text;
    msg_post(MSG_POST_ERROR, 0, t.c_str());
}

namespace {

// The source an internal error of the VX_ macros names: the file's __FILE__,
// its path inside the repository (cmake/vornexa.cmake), without its source
// or header extension, so "db/rbc/rbc_hssi_util.cpp" is reported as
// "db/rbc/rbc_hssi_util". A name without such an extension stays as given.
std::string source_of(const char* file) {
    std::string path = file ? file : "";
    static const char* const k_extensions[] = {".cpp", ".cc", ".cxx", ".c", ".hpp", ".h", ".inc"};
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a directory: "a.b/file" is returned whole.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    // The whole rest from the last dot has to equal an entry, so ".c" does not match ".cpp" and
    // the order of the list does not matter. "db/x.tab.cpp" loses only ".cpp".
    for (const char* e : k_extensions)
        if (path.compare(dot, std::string::npos, e) == 0) return path.substr(0, dot);
    return path;
}

}  // namespace

// Null arguments become empty strings, since a std::string must not be built from a null pointer.
void MSG_INTERNAL_ERROR::report(const char* text, const char* module_tag, const char* file, int line) {
    throw ERR_MSG_EXCEPTION(text ? text : "", module_tag ? module_tag : "", file ? file : "", line);
}

void MSG_INTERNAL_ERROR::report_source(const char* text, const char* module_tag, const char* file, int line) {
    throw ERR_MSG_EXCEPTION(text ? text : "", module_tag ? module_tag : "", source_of(file), line);
}

void MSG_INTERNAL_ERROR::reportf(const char* module_tag, const char* file, int line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    // The text is complete before the throw, so va_end is reached on the normal path and the
    // exception holds no reference to the caller's arguments.
    va_end(args);
    throw ERR_MSG_EXCEPTION(text, module_tag ? module_tag : "", file ? file : "", line);
}

void MSG_INTERNAL_ERROR::reportf_source(const char* module_tag, const char* file, int line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    throw ERR_MSG_EXCEPTION(text, module_tag ? module_tag : "", source_of(file), line);
}

bool msg_local_vdebug(const char* module_tag, MSG_D_LEVEL level, const char* format, va_list args) {
    MSG_DEBUG_SINK sink;
    {
        std::lock_guard<std::mutex> lock(sink_mutex());
        sink = debug_sink();
    }
    // An installed sink gets lines of every level; debug_level is not consulted.
    if (sink) {
        sink(module_tag ? module_tag : "", level, vformat(format, args));
        return true;
    }
    // With debug_level at 0, level 0 lines are still written and levels 1 to 3 are dropped, before
    // any formatting is done.
    if (cfg_get_int_value("debug_level", 0) < static_cast<int>(level)) return false;
    std::string text = vformat(format, args);
    std::fprintf(stderr, "%s: %s%s", module_tag ? module_tag : "", text.c_str(),
                 (!text.empty() && text.back() == '\n') ? "" : "\n");
    return true;
}

bool msg_local_debug(const char* module_tag, MSG_D_LEVEL level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    bool r = msg_local_vdebug(module_tag, level, format, args);
    va_end(args);
    return r;
}

MSG_DEBUG_SINK msg_set_debug_sink(MSG_DEBUG_SINK sink) {
    std::lock_guard<std::mutex> lock(sink_mutex());
    MSG_DEBUG_SINK prev = std::move(debug_sink());
    debug_sink() = std::move(sink);
    // The flag is taken from the stored function while the lock is held, so it changes together
    // with the sink, and installing an empty function turns it off.
    debug_sink_installed().store(static_cast<bool>(debug_sink()), std::memory_order_release);
    return prev;
}

// Gives the same answer as the tests in msg_local_vdebug, a sink first and then debug_level, so
// the two have to be changed together. It takes no sink lock, and another thread may change the
// sink or level right after the answer.
bool msg_local_debug_is_on(MSG_D_LEVEL level) {
    if (debug_sink_installed().load(std::memory_order_acquire)) return true;
    const uint32_t now = static_cast<uint32_t>(cfg_generation());
    const uint64_t cached = cached_level().load(std::memory_order_acquire);
    int32_t value;
    // Generation 3 with level 2 is held as 0x0000000300000002; the upper half is compared and the
    // lower half is the level.
    if (static_cast<uint32_t>(cached >> 32) == now) {
        value = static_cast<int32_t>(static_cast<uint32_t>(cached));
    } else {
        // Read at `now` or later: a change in between only makes the next
        // call read it again.
        value = cfg_get_int_value("debug_level", 0);
        // The cast to uint32_t keeps a negative level from sign-extending over the generation: -1
        // fills only the low half.
        cached_level().store((static_cast<uint64_t>(now) << 32) | static_cast<uint32_t>(value),
                             std::memory_order_release);
    }
    return value >= static_cast<int>(level);
}

void msg_post(MSG_POST_TYPE type, int id, const char* text) {
    MSG_POSTED m{type, id, text ? text : "", {}, {}, 0, {}};
    msg_post_record(m);
}

MSG_POST_SINK msg_set_post_sink(MSG_POST_SINK sink) {
    std::lock_guard<std::mutex> lock(sink_mutex());
    MSG_POST_SINK prev = std::move(post_sink());
    post_sink() = std::move(sink);
    return prev;
}

// The sinks hold `this` and do not forward to the earlier ones, which get nothing while the
// capture lives. Nested captures must end in reverse order, because each destructor puts back the
// sinks it found.
MSG_CAPTURE::MSG_CAPTURE() {
    m_prev_debug = msg_set_debug_sink(
        [this](const char*, int, const std::string& text) { m_debug.push_back(text); });
    m_prev_post = msg_set_post_sink([this](const MSG_POSTED& m) { m_posted.push_back(m); });
    m_prev_prompt = msg_set_prompt_sink([this](const MSG_POSTED& m) { m_prompts.push_back(m); });
}

MSG_CAPTURE::~MSG_CAPTURE() {
    msg_set_debug_sink(std::move(m_prev_debug));
    msg_set_post_sink(std::move(m_prev_post));
    msg_set_prompt_sink(std::move(m_prev_prompt));
}

bool MSG_CAPTURE::has_debug(const std::string& text) const {
    for (const auto& l : m_debug)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

namespace {

MSG_POST_SINK& prompt_sink() {
    static MSG_POST_SINK s;
    return s;
}

// The names in `kinds` follow the order of MSG_POST_TYPE, and a type outside that range prints as
// an error. The `%*s` with an empty string indents by two spaces per depth, so a sub-message of a
// sub-message starts after four.
void print_record(const MSG_POSTED& m, int depth) {
    static const char* const kinds[] = {"Error", "Warning", "Info", "Prompt"};
    const int kind = (m.type >= MSG_POST_ERROR && m.type <= MSG_POST_PROMPT) ? m.type : MSG_POST_ERROR;
    std::fprintf(stderr, "%*s%s (%d): %s", depth * 2, "", kinds[kind], m.id, m.text.c_str());
    if (!m.file.empty()) std::fprintf(stderr, " [%s:%d]", m.file.c_str(), m.line);
    std::fputc('\n', stderr);
    for (const MSG_POSTED& sub : m.sub_messages) print_record(sub, depth + 1);
}

}  // namespace

// The function called decides the sink, not the record's type: a MSG_POST_PROMPT record passed
// here goes to the post sink, and msg_prompt_record uses the prompt sink for any type.
void msg_post_record(const MSG_POSTED& message) {
    MSG_POST_SINK sink;
    {
        std::lock_guard<std::mutex> lock(sink_mutex());
        sink = post_sink();
    }
    if (sink) {
        sink(message);
        return;
    }
    print_record(message, 0);
}

MSG_POST_SINK msg_set_prompt_sink(MSG_POST_SINK sink) {
    std::lock_guard<std::mutex> lock(sink_mutex());
    MSG_POST_SINK prev = std::move(prompt_sink());
    prompt_sink() = std::move(sink);
    return prev;
}

void msg_prompt_record(const MSG_POSTED& message) {
    MSG_POST_SINK sink;
    {
        std::lock_guard<std::mutex> lock(sink_mutex());
        sink = prompt_sink();
    }
    if (sink) {
        sink(message);
        return;
    }
    print_record(message, 0);
}
