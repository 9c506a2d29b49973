#include "diagpost_messages.h"

#include <algorithm>
#include <mutex>

namespace {

constexpr int MAX_PLACEHOLDER = 9;

// The kind of each numbered placeholder of a text ('s' or 'd'; 0 unused).
void scan_placeholders(const std::string& text, char kinds[MAX_PLACEHOLDER + 1]) {
    std::fill(kinds, kinds + MAX_PLACEHOLDER + 1, '\0');
    for (std::size_t i = 0; i + 4 < text.size(); ++i) {
        if (text[i] != '%') continue;
        const char digit = text[i + 1];
        const char kind = text[i + 3];
        if (digit < '1' || digit > '9' || text[i + 2] != '!' || text[i + 4] != '!') continue;
        if (kind != 's' && kind != 'd') continue;
        const int n = digit - '0';
        if (!kinds[n]) kinds[n] = kind;
    }
}

std::mutex& registry_mutex() {
    static std::mutex m;
    return m;
}
std::vector<MSG_REGISTERED_ID>& registry() {
    static std::vector<MSG_REGISTERED_ID> r;
    return r;
}

}  // namespace

MSG_BASE::~MSG_BASE() = default;

void MSG_BASE::fill_args(const char* text, ...) {
    va_list args;
    va_start(args, text);
    vfill_args(text, args);
    va_end(args);
}

void MSG_BASE::vfill_args(const char* text, va_list args) {
    if (is_null()) return;
    std::string format = text ? text : "";
    // The identifier is what follows the last '/' of the format, so that an
    // argument holding a slash (a path) never splits the text.
    m_identifier.clear();
    const std::size_t slash = format.rfind('/');
    if (slash != std::string::npos) {
        m_identifier = format.substr(slash + 1);
        format.resize(slash);
    }
    char kinds[MAX_PLACEHOLDER + 1];
    scan_placeholders(format, kinds);
    // The arguments are read in the order of their numbers; a number that
    // the text never uses ends the list, as its type cannot be known.
    std::string values[MAX_PLACEHOLDER + 1];
    va_list copy;
    va_copy(copy, args);
    for (int n = 1; n <= MAX_PLACEHOLDER && kinds[n]; ++n) {
        if (kinds[n] == 's') {
            const char* s = va_arg(copy, const char*);
            values[n] = s ? s : "";
        } else {
            values[n] = std::to_string(va_arg(copy, int));
        }
    }
    va_end(copy);
    m_text.clear();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 4 < format.size() && format[i + 1] >= '1' && format[i + 1] <= '9' &&
            format[i + 2] == '!' && format[i + 4] == '!' && (format[i + 3] == 's' || format[i + 3] == 'd')) {
            m_text += values[format[i + 1] - '0'];
            i += 4;
            continue;
        }
        m_text.push_back(format[i]);
    }
}

void MSG_BASE::set_id(unsigned id) {
    if (!is_null()) m_id = id;
}

void MSG_BASE::add_sub_message(MSG_BASE* sub) {
    if (sub) m_subs.emplace_back(sub);
}

void MSG_BASE::set_location(const MSG_LOCATION& location) {
    if (!is_null()) m_location = location;
}

MSG_POSTED MSG_BASE::to_record() const {
    MSG_POSTED r{get_post_type(), static_cast<int>(m_id), m_text, {}, {}, 0, {}};
    r.identifier = m_identifier;
    if (m_location.is_set()) {
        r.file = m_location.file();
        r.line = m_location.line();
    }
    for (const auto& sub : m_subs)
        if (!sub->is_null()) r.sub_messages.push_back(sub->to_record());
    return r;
}

bool MSG_POST::post() {
    if (is_null()) return true;
    msg_post_record(to_record());
    return true;
}

MSG_PROMPT::MSG_VALUE MSG_PROMPT::prompt(MSG_REPORT* report) {
    set_report(report);
    msg_prompt_record(to_record());
    return MSG_INDEX::get_default_index()->get_prompt_answer(get_id());
}

MSG_INDEX* MSG_INDEX::get_default_index() {
    static MSG_INDEX index;
    return &index;
}

MSG_PROMPT::MSG_VALUE MSG_INDEX::get_prompt_answer(unsigned id) const {
    auto it = m_answers.find(id);
    return it == m_answers.end() ? MSG_PROMPT::MSG_VALUE_OK : it->second;
}

void MSG_INDEX::test_set_suppressed(unsigned id, bool suppressed) {
    if (suppressed)
        m_suppressed.insert(id);
    else
        m_suppressed.erase(id);
}

void MSG_INDEX::test_set_prompt_answer(unsigned id, MSG_PROMPT::MSG_VALUE answer) { m_answers[id] = answer; }

namespace {

MSG_POST* suppression_refusal(unsigned id, const char* where, std::unique_ptr<MSG_POST>& slot) {
    bool known = false, error = false;
    for (const MSG_REGISTERED_ID& r : msg_registered_ids())
        if (r.id == id) {
            known = true;
            error = r.type == MSG_POST_ERROR;
        }
    slot.reset();
    if (known && !error) return nullptr;
    slot.reset(new MSG_W(nullptr));
    slot->fill_args(known ? "The %1!s! MESSAGE_DISABLE assignment of message ID %2!d! is ignored: error messages "
                            "cannot be suppressed"
                          : "The %1!s! MESSAGE_DISABLE assignment of message ID %2!d! is ignored: no message has "
                            "this ID",
                    where, static_cast<int>(id));
    return slot.get();
}

}  // namespace

MSG_POST* MSG_INDEX::check_global_suppression_id(unsigned id, int) {
    return suppression_refusal(id, "global", m_global_refusal);
}

MSG_POST* MSG_INDEX::check_instance_suppression_id(unsigned id, int) {
    return suppression_refusal(id, "instance", m_instance_refusal);
}

void MSG_INDEX::test_clear() {
    m_suppressed.clear();
    m_answers.clear();
}

MSG_ID_REGISTRAR::MSG_ID_REGISTRAR(const unsigned* ids, const MSG_POST_TYPE* types, std::size_t count) {
    std::lock_guard<std::mutex> lock(registry_mutex());
    for (std::size_t i = 0; ids && types && i < count; ++i) {
        registry().push_back({ids[i], types[i]});
        m_ids.push_back(ids[i]);
    }
}

MSG_ID_REGISTRAR::~MSG_ID_REGISTRAR() {
    std::lock_guard<std::mutex> lock(registry_mutex());
    auto& r = registry();
    for (unsigned id : m_ids) {
        auto it = std::find_if(r.begin(), r.end(), [id](const MSG_REGISTERED_ID& e) { return e.id == id; });
        if (it != r.end()) r.erase(it);
    }
}

std::vector<MSG_REGISTERED_ID> msg_registered_ids() {
    std::lock_guard<std::mutex> lock(registry_mutex());
    return registry();
}
