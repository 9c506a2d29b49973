// DEV_PART_INFO: the part-information facade over DEV_PART_INFO_BODY, held
// by the device body in its part-information slot. A minimal form: the body
// keeps only its initialised flag for now.
#pragma once

#include "vx_export.h"

class VX_EXPORT DEV_PART_INFO_BODY {
public:
    DEV_PART_INFO_BODY() = default;
    ~DEV_PART_INFO_BODY() = default;
    DEV_PART_INFO_BODY(const DEV_PART_INFO_BODY&) = delete;
    DEV_PART_INFO_BODY& operator=(const DEV_PART_INFO_BODY&) = delete;

    void set_initialized(bool initialized) { m_initialized = initialized; }
    bool is_initialized() const { return m_initialized; }
    // Empties the body and clears the initialised flag.
    void destroy_data() { m_initialized = false; }

private:
    bool m_initialized = false;
};

class VX_EXPORT DEV_PART_INFO {
public:
    DEV_PART_INFO() = default;
    explicit DEV_PART_INFO(DEV_PART_INFO_BODY* body);
    ~DEV_PART_INFO();
    DEV_PART_INFO(const DEV_PART_INFO&) = delete;
    DEV_PART_INFO& operator=(const DEV_PART_INFO&) = delete;

    DEV_PART_INFO_BODY* get_body() const { return m_body; }
    // The body exists and its initialised flag is set.
    bool is_initialized() const { return m_body != nullptr && m_body->is_initialized(); }
    // Empties an initialised body; frees the body in any case, so that the
    // facade can be loaded again.
    void destroy_data();

private:
    DEV_PART_INFO_BODY* m_body = nullptr;
};
