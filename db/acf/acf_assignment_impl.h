// Internal to settingstore: the body of an assignment.
//
// The body holds what nearly every assignment has (flags, variable, family,
// storage, source, target, value, comment, the line read from its file) in
// 64 bytes; the fields few assignments carry (section identifier, entity,
// keyword, file name, arguments, a resolved file path) live in a record made
// when the first of them is set. Behind the body lies a small room for texts:
// an owned text that fits goes there instead of into an array of its own.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <new>
#include <string>
#include <utility>

#include "acf_assignment.h"
#include "acf_string_helpers.h"
#include "acf_string_pool.h"
#include "basicutil.h"

class ACF_ASSIGNMENT_IMPL {
public:
    using ARGUMENTS = std::map<ACF_ARGUMENT_TYPE_ENUM, std::string>;

    // Bytes of text room behind every body: the facade, the body and the
    // room make one block of 120 bytes, the largest request glibc serves from
    // its fast bins (a larger block is merged and trimmed when 10^5 of them
    // are freed).
    static constexpr std::size_t ROOM = 48;

    // The fields few assignments carry.
    struct EXTRAS {
        const char* section_identifier = nullptr;
        const char* entity = nullptr;
        const char* keyword = nullptr;
        const char* file_name = nullptr;
        ARGUMENTS* arguments = nullptr;
        // The resolved path of a file value, kept per assignment (made on
        // the first resolution).
        std::string* resolved_path = nullptr;
    };
    using EXTRA_TEXT = const char* EXTRAS::*;

    // Makes a body in `block`, which must hold sizeof(ACF_ASSIGNMENT_IMPL) + ROOM bytes.
    static ACF_ASSIGNMENT_IMPL* make_in(void* block, bool is_pooled) { return ::new (block) ACF_ASSIGNMENT_IMPL(is_pooled); }
    // Bodies are made only by make_in, with their room behind them.
    static void* operator new(std::size_t) = delete;
    static void operator delete(void*) = delete;

    ~ACF_ASSIGNMENT_IMPL() {
        for (const char* f : {source, target, value, comment, command}) drop(f);
        if (extras != nullptr) {
            for (const char* f : {extras->section_identifier, extras->entity, extras->keyword, extras->file_name})
                drop(f);
            delete extras->arguments;
            delete extras->resolved_path;
            delete extras;
        }
    }
    ACF_ASSIGNMENT_IMPL(const ACF_ASSIGNMENT_IMPL&) = delete;
    ACF_ASSIGNMENT_IMPL& operator=(const ACF_ASSIGNMENT_IMPL&) = delete;

    // Stores `text` in the field by the body's ownership rule: the pool's
    // copy (none for an empty text) or an owned copy (the empty text for an
    // empty one); null leaves the field absent.
    void store(const char*& field, const char* text) {
        if (field != nullptr && text == field) return;
        if (pooled) {
            const std::string* shared = acf_get_general_string_pool()->get_pooled_string(text);
            field = shared ? shared->c_str() : nullptr;
            return;
        }
        if (text == nullptr) {
            release(field);
            return;
        }
        put(field, text, std::strlen(text), false);
    }
    void store(const char*& field, const std::string& text) { store(field, text.c_str()); }
    // The `size` characters at `text` (no NUL among them).
    void store(const char*& field, const char* text, std::size_t size) {
        if (pooled) {
            store(field, std::string(text, size).c_str());
            return;
        }
        put(field, text, size, false);
    }
    // The same, upper-cased.
    void store_upper(const char*& field, const char* text, std::size_t size) {
        if (pooled) {
            std::string s(text, size);
            gen_toupper(s);
            store(field, s.c_str());
            return;
        }
        put(field, text, size, true);
    }
    void clear(const char*& field) { release(field); }

    // The rarely set fields: read (null when absent) and written (the record
    // is made on the first write).
    const char* extra(EXTRA_TEXT member) const { return extras ? extras->*member : nullptr; }
    const char* section_identifier() const { return extra(&EXTRAS::section_identifier); }
    const char* entity() const { return extra(&EXTRAS::entity); }
    const char* keyword() const { return extra(&EXTRAS::keyword); }
    const char* file_name() const { return extra(&EXTRAS::file_name); }
    ARGUMENTS* arguments() const { return extras ? extras->arguments : nullptr; }
    EXTRAS& more() {
        if (extras == nullptr) extras = new EXTRAS();
        return *extras;
    }
    void store_extra(EXTRA_TEXT member, const char* text) {
        if (text == nullptr && extras == nullptr) return;
        store(more().*member, text);
    }
    void clear_extra(EXTRA_TEXT member) {
        if (extras != nullptr) release(extras->*member);
    }
    ARGUMENTS& arguments_to_fill() {
        EXTRAS& e = more();
        if (e.arguments == nullptr) e.arguments = new ARGUMENTS();
        return *e.arguments;
    }
    std::string& resolved_path() {
        EXTRAS& e = more();
        if (e.resolved_path == nullptr) e.resolved_path = new std::string();
        return *e.resolved_path;
    }

    unsigned removed : 1;
    unsigned ignored : 1;
    unsigned is_default : 1;
    unsigned changed : 1;
    unsigned transient : 1;
    unsigned pooled : 1;
    // Filed by its value in the index of its revision (a list variable's
    // assignment): a change of value, disabled state, entity or section
    // identifier is reported to the storage, which files it again.
    unsigned listed : 1;
    // Bytes of the room taken.
    std::uint8_t room_used = 0;
    // A DEV_FAMILY_ENUM (58: none).
    std::uint16_t family = 58;
    ACF_VARIABLE_TYPE_ENUM variable = ACF_VARIABLE_TYPE_NONE;
    ACF_MANAGER_STORAGE* storage = nullptr;
    // Each text is absent (null), an owned copy (in the room or an array of
    // its own) or the pool's shared copy.
    const char* source = nullptr;
    const char* target = nullptr;
    const char* value = nullptr;
    const char* comment = nullptr;
    const char* command = nullptr;
    EXTRAS* extras = nullptr;

private:
    explicit ACF_ASSIGNMENT_IMPL(bool is_pooled)
        : removed(0), ignored(0), is_default(0), changed(0), transient(0), pooled(is_pooled), listed(0) {}

    char* room() { return reinterpret_cast<char*>(this + 1); }
    bool in_room(const char* p) {
        const auto at = reinterpret_cast<std::uintptr_t>(p);
        const auto begin = reinterpret_cast<std::uintptr_t>(room());
        return at >= begin && at < begin + ROOM;
    }
    // The room up to the end of `field`'s text when that text is the last
    // one the room took (it can be given back), else the room taken.
    std::size_t room_without(const char* field) {
        if (field != nullptr && in_room(field) && field + std::strlen(field) + 1 == room() + room_used)
            return static_cast<std::size_t>(field - room());
        return room_used;
    }

    // An owned copy of the `size` characters at `text` (which may lie in the
    // field's own text) replaces the field's text.
    void put(const char*& field, const char* text, std::size_t size, bool to_upper) {
        const std::size_t used = room_without(field);
        char* copy;
        if (size + 1 <= ROOM - used) {
            copy = room() + used;
            std::memmove(copy, text, size);
            room_used = static_cast<std::uint8_t>(used + size + 1);
        } else {
            copy = new char[size + 1];
            std::memcpy(copy, text, size);
            room_used = static_cast<std::uint8_t>(used);
        }
        copy[size] = '\0';
        if (to_upper)
            for (std::size_t i = 0; i < size; ++i) copy[i] = gen_toupper(copy[i]);
        if (field != nullptr && !in_room(field)) delete[] field;
        field = copy;
    }

    // Frees an owned text that has an array of its own (the room goes with the body).
    void drop(const char* text) {
        if (text != nullptr && !pooled && !in_room(text)) delete[] text;
    }

    void release(const char*& field) {
        if (field != nullptr && !pooled) {
            if (in_room(field))
                room_used = static_cast<std::uint8_t>(room_without(field));
            else
                delete[] field;
        }
        field = nullptr;
    }
};

static_assert(sizeof(ACF_ASSIGNMENT_IMPL) <= 64, "the body of an assignment fits one cache line");
