// diagpost stand-in: internal errors, message posting and the debug channel.
#pragma once

#include <cstdarg>
#include <exception>
#include <functional>
#include <string>
#include <vector>

// ---- internal errors -------------------------------------------------------

// The exception an internal error raises. It never returns to the code that
// reported it; tests and hosts catch it and read its text.
class ERR_MSG_EXCEPTION : public std::exception {
public:
    ERR_MSG_EXCEPTION(std::string text, std::string module_tag, std::string file, int line);
    const char* what() const noexcept override { return m_text.c_str(); }
    const std::string& text() const { return m_text; }
    const std::string& module_tag() const { return m_module_tag; }
    const std::string& file() const { return m_file; }
    int line() const { return m_line; }
    // Posts the exception's message as an error message (the handlers of
    // archive readers and writers call this before answering false).
    void post() const;

private:
    std::string m_text;
    std::string m_module_tag;
    std::string m_file;
    int m_line;
};

struct MSG_INTERNAL_ERROR {
    // Reports a broken precondition; throws ERR_MSG_EXCEPTION.
    [[noreturn]] static void report(const char* text, const char* module_tag, const char* file, int line);
    // The same with a printf-style message.
    [[noreturn]] static void reportf(const char* module_tag, const char* file, int line, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    // The same for a reporting source's __FILE__ (the VX_ macros below): the
    // error names the file's path in the repository without its extension
    // ("db/rbc/rbc_hssi_util"), where report and reportf keep the name given.
    [[noreturn]] static void report_source(const char* text, const char* module_tag, const char* file, int line);
    [[noreturn]] static void reportf_source(const char* module_tag, const char* file, int line, const char* format,
                                            ...) __attribute__((format(printf, 4, 5)));
};

// Each library is compiled with VX_MODULE_TAG set to its module tag.
#ifndef VX_MODULE_TAG
#define VX_MODULE_TAG "UNKNOWN"
#endif

// Internal error with the condition text when `cond` does not hold.
#define VX_ASSERT(cond)                                                              \
    do {                                                                             \
        if (!(cond)) MSG_INTERNAL_ERROR::report_source(#cond, VX_MODULE_TAG, __FILE__, __LINE__); \
    } while (0)
// Internal error with the condition text given explicitly.
#define VX_ASSERT_TEXT(cond, text)                                                   \
    do {                                                                             \
        if (!(cond)) MSG_INTERNAL_ERROR::report_source((text), VX_MODULE_TAG, __FILE__, __LINE__); \
    } while (0)
#define VX_INTERNAL_ERROR(text) MSG_INTERNAL_ERROR::report_source((text), VX_MODULE_TAG, __FILE__, __LINE__)
#define VX_INTERNAL_ERRORF(...) MSG_INTERNAL_ERROR::reportf_source(VX_MODULE_TAG, __FILE__, __LINE__, __VA_ARGS__)

// ---- formatting ------------------------------------------------------------

// The text of a printf format and its arguments (args is left unused, so it
// can be formatted again). A null format gives "", a format the C library
// cannot expand gives on_error.
std::string msg_vformat(const char* format, va_list args, const char* on_error = "");

// ---- debug channel ---------------------------------------------------------

enum MSG_D_LEVEL { MSG_D_LEVEL_0 = 0, MSG_D_LEVEL_1 = 1, MSG_D_LEVEL_2 = 2, MSG_D_LEVEL_3 = 3 };

// Formats and writes one debug line of a module. Without an installed sink the
// line goes to stderr when the ini value `debug_level` is at least `level`,
// otherwise nowhere. Returns true when the line was written somewhere.
bool msg_local_vdebug(const char* module_tag, MSG_D_LEVEL level, const char* format, va_list args);
bool msg_local_debug(const char* module_tag, MSG_D_LEVEL level, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

using MSG_DEBUG_SINK = std::function<void(const char* module_tag, int level, const std::string& text)>;
// Installs a sink that receives every debug line; returns the previous sink.
// An empty function restores the default behaviour.
MSG_DEBUG_SINK msg_set_debug_sink(MSG_DEBUG_SINK sink);
// Whether a debug line of the level would be written now (a sink is
// installed, or the ini value `debug_level` reaches it), so that a caller can
// leave out preparing the arguments of a line nobody sees.
bool msg_local_debug_is_on(MSG_D_LEVEL level);

// ---- posted messages -------------------------------------------------------

enum MSG_POST_TYPE { MSG_POST_ERROR, MSG_POST_WARNING, MSG_POST_INFO, MSG_POST_PROMPT };

struct MSG_POSTED {
    MSG_POST_TYPE type;
    int id;
    std::string text;
    // Set by message objects (diagpost_messages.h): the identifier that
    // followed the text, the location (line 0 for none) and the sub-messages.
    std::string identifier;
    std::string file;
    int line = 0;
    std::vector<MSG_POSTED> sub_messages;
};

// Posts a message for the user. Without a sink it goes to stderr.
void msg_post(MSG_POST_TYPE type, int id, const char* text);
using MSG_POST_SINK = std::function<void(const MSG_POSTED&)>;
MSG_POST_SINK msg_set_post_sink(MSG_POST_SINK sink);
// Posts a whole record (what msg_post and the message objects post).
void msg_post_record(const MSG_POSTED& message);
// Prompts asked by message objects go to this sink (stderr without one).
MSG_POST_SINK msg_set_prompt_sink(MSG_POST_SINK sink);
void msg_prompt_record(const MSG_POSTED& message);

// ---- test helpers ----------------------------------------------------------

// Captures debug lines and posted messages while it lives.
class MSG_CAPTURE {
public:
    MSG_CAPTURE();
    ~MSG_CAPTURE();
    MSG_CAPTURE(const MSG_CAPTURE&) = delete;
    MSG_CAPTURE& operator=(const MSG_CAPTURE&) = delete;
    const std::vector<std::string>& debug_lines() const { return m_debug; }
    const std::vector<MSG_POSTED>& posted() const { return m_posted; }
    const std::vector<MSG_POSTED>& prompts() const { return m_prompts; }
    // True when some debug line contains `text`.
    bool has_debug(const std::string& text) const;
    void clear() { m_debug.clear(); m_posted.clear(); m_prompts.clear(); }

private:
    std::vector<std::string> m_debug;
    std::vector<MSG_POSTED> m_posted;
    MSG_DEBUG_SINK m_prev_debug;
    MSG_POST_SINK m_prev_post;
    std::vector<MSG_POSTED> m_prompts;
    MSG_POST_SINK m_prev_prompt;
};
