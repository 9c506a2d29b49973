// diagpost stand-in: message objects. A message is made, given its text and
// arguments (fill_args), its id, sub-messages and a location, then posted or
// prompted and deleted by its owner. Posting goes through msg_post's channel,
// so what a capture records is one MSG_POSTED per message.
//
// Texts use numbered placeholders: "%1!s!" takes the first argument as a C
// string (null reads as ""), "%2!d!" the second as an int. The text given to
// fill_args may end in "/IDENTIFIER": what follows its last '/' is the
// message's identifier and is not part of the text shown.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "diagpost.h"

// Where a message is reported; the stand-in only carries the pointer.
class MSG_REPORT;

// A place in a text file: file, line (from 1) and column (-1 for none).
class MSG_TEXT_LOCATION_SCHEMA {
public:
    MSG_TEXT_LOCATION_SCHEMA(const char* file, int line, int column)
        : m_file(file ? file : ""), m_line(line), m_column(column) {}
    const std::string& file() const { return m_file; }
    int line() const { return m_line; }
    int column() const { return m_column; }

private:
    std::string m_file;
    int m_line;
    int m_column;
};

class MSG_LOCATION {
public:
    MSG_LOCATION() = default;
    MSG_LOCATION(const char* file, const MSG_TEXT_LOCATION_SCHEMA& schema)
        : m_file(file ? file : ""), m_line(schema.line()), m_column(schema.column()), m_set(true) {}
    bool is_set() const { return m_set; }
    const std::string& file() const { return m_file; }
    int line() const { return m_line; }
    int column() const { return m_column; }

private:
    std::string m_file;
    int m_line = 0;
    int m_column = -1;
    bool m_set = false;
};

class MSG_BASE {
public:
    virtual ~MSG_BASE();
    MSG_BASE(const MSG_BASE&) = delete;
    MSG_BASE& operator=(const MSG_BASE&) = delete;

    // Fills the text from `text` (placeholders, optional "/IDENTIFIER" tail)
    // and the arguments that follow, in the order of their numbers.
    void fill_args(const char* text, ...);
    void vfill_args(const char* text, va_list args);
    void set_id(unsigned id);
    void set_report(MSG_REPORT* report) { m_report = report; }
    // Takes ownership of `sub` (null is ignored).
    void add_sub_message(MSG_BASE* sub);
    void set_location(const MSG_LOCATION& location);

    unsigned get_id() const { return m_id; }
    MSG_REPORT* get_report() const { return m_report; }
    const std::string& get_text() const { return m_text; }
    const std::string& get_identifier() const { return m_identifier; }
    std::size_t get_sub_message_count() const { return m_subs.size(); }
    const MSG_BASE* get_sub_message(std::size_t i) const { return i < m_subs.size() ? m_subs[i].get() : nullptr; }
    const MSG_LOCATION& get_location() const { return m_location; }

    // A null message has no text and no id and posts nothing.
    virtual bool is_null() const { return false; }
    virtual MSG_POST_TYPE get_post_type() const = 0;
    // The message as a capture records it, with its sub-messages.
    MSG_POSTED to_record() const;

protected:
    explicit MSG_BASE(MSG_REPORT* report) : m_report(report) {}

private:
    MSG_REPORT* m_report;
    unsigned m_id = 0;
    std::string m_text;
    std::string m_identifier;
    std::vector<std::unique_ptr<MSG_BASE>> m_subs;
    MSG_LOCATION m_location;
};

class MSG_POST : public MSG_BASE {
public:
    // Posts the message (a null one posts nothing); true when it was handed on.
    virtual bool post();

protected:
    explicit MSG_POST(MSG_REPORT* report) : MSG_BASE(report) {}
};

class MSG_E : public MSG_POST {
public:
    explicit MSG_E(MSG_REPORT* report) : MSG_POST(report) {}
    MSG_POST_TYPE get_post_type() const override { return MSG_POST_ERROR; }
};

class MSG_W : public MSG_POST {
public:
    explicit MSG_W(MSG_REPORT* report) : MSG_POST(report) {}
    MSG_POST_TYPE get_post_type() const override { return MSG_POST_WARNING; }
};

class MSG_I : public MSG_POST {
public:
    explicit MSG_I(MSG_REPORT* report) : MSG_POST(report) {}
    MSG_POST_TYPE get_post_type() const override { return MSG_POST_INFO; }
};

// The stand-ins for a suppressed warning or information message.
class MSG_W_NULL : public MSG_W {
public:
    MSG_W_NULL() : MSG_W(nullptr) {}
    bool is_null() const override { return true; }
};

class MSG_I_NULL : public MSG_I {
public:
    MSG_I_NULL() : MSG_I(nullptr) {}
    bool is_null() const override { return true; }
};

class MSG_PROMPT : public MSG_BASE {
public:
    enum MSG_VALUE { MSG_VALUE_NONE = 0, MSG_VALUE_OK, MSG_VALUE_CANCEL, MSG_VALUE_YES, MSG_VALUE_NO };
    // Asks the question; the answer is the one the default index holds for
    // the id (MSG_VALUE_OK unless a test set another).
    virtual MSG_VALUE prompt(MSG_REPORT* report);
    MSG_POST_TYPE get_post_type() const override { return MSG_POST_PROMPT; }

protected:
    explicit MSG_PROMPT(MSG_REPORT* report) : MSG_BASE(report) {}
};

class MSG_O : public MSG_PROMPT {
public:
    explicit MSG_O(MSG_REPORT* report) : MSG_PROMPT(report) {}
};

// The index of message ids: which are suppressed, and how prompts are
// answered. Both are set only by tests in this stand-in.
class MSG_INDEX {
public:
    static MSG_INDEX* get_default_index();
    bool is_message_suppressed(unsigned id) const { return m_suppressed.count(id) != 0; }
    MSG_PROMPT::MSG_VALUE get_prompt_answer(unsigned id) const;

    void test_set_suppressed(unsigned id, bool suppressed);
    void test_set_prompt_answer(unsigned id, MSG_PROMPT::MSG_VALUE answer);
    void test_clear();

    // The checks of an id a project asks to suppress, by a global and by an
    // instance assignment (`reserved` is always zero). An id no registrar
    // knows, or the id of an error message, is refused: the answer is a
    // warning saying so, owned by the index and valid until the next call of
    // the same check; null when the id may be suppressed.
    MSG_POST* check_global_suppression_id(unsigned id, int reserved);
    MSG_POST* check_instance_suppression_id(unsigned id, int reserved);

private:
    std::set<unsigned> m_suppressed;
    std::map<unsigned, MSG_PROMPT::MSG_VALUE> m_answers;
    std::unique_ptr<MSG_POST> m_global_refusal;
    std::unique_ptr<MSG_POST> m_instance_refusal;
};

// What a project suppresses: asked by the message library for an id.
class MSG_SUPPRESSION_LOOKUP {
public:
    virtual ~MSG_SUPPRESSION_LOOKUP() = default;
    virtual bool is_suppressed(unsigned id) = 0;
    // Posts a message for each suppression the index refuses; true when none.
    virtual bool validate_suppressed_ids() = 0;
};

// Registers message ids with their post types while it lives.
class MSG_ID_REGISTRAR {
public:
    MSG_ID_REGISTRAR(const unsigned* ids, const MSG_POST_TYPE* types, std::size_t count);
    ~MSG_ID_REGISTRAR();
    MSG_ID_REGISTRAR(const MSG_ID_REGISTRAR&) = delete;
    MSG_ID_REGISTRAR& operator=(const MSG_ID_REGISTRAR&) = delete;

private:
    std::vector<unsigned> m_ids;
};

struct MSG_REGISTERED_ID {
    unsigned id;
    MSG_POST_TYPE type;
};
// The registered ids in the order of registration (for tests).
std::vector<MSG_REGISTERED_ID> msg_registered_ids();
