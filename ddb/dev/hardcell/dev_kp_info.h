// DEV_KP_INFO: the facade over DEV_KP_INFO_BODY, whose first member is the pointer to its
// body. A minimal form: later work fills the body with its data.
#pragma once

#include "vx_export.h"

class VX_EXPORT DEV_KP_INFO_BODY {
public:
    DEV_KP_INFO_BODY() = default;
    DEV_KP_INFO_BODY(const DEV_KP_INFO_BODY&) = delete;
    DEV_KP_INFO_BODY& operator=(const DEV_KP_INFO_BODY&) = delete;
    // Releases the body's data (nothing yet).
    void destroy_data() {}
};

class VX_EXPORT DEV_KP_INFO {
public:
    explicit DEV_KP_INFO(DEV_KP_INFO_BODY* body);
    // The body must be present (an internal error otherwise).
    ~DEV_KP_INFO() noexcept(false);
    DEV_KP_INFO(const DEV_KP_INFO&) = delete;
    DEV_KP_INFO& operator=(const DEV_KP_INFO&) = delete;

    DEV_KP_INFO_BODY* get_body() const { return m_body; }

private:
    DEV_KP_INFO_BODY* m_body;
};
