// DEV_PKG_INFO: the facade over DEV_PKG_INFO_BODY, whose first member is the pointer to its
// body. A minimal form: later work fills the body with its data.
#pragma once

#include "vx_export.h"

class VX_EXPORT DEV_PKG_INFO_BODY {
public:
    DEV_PKG_INFO_BODY() = default;
    DEV_PKG_INFO_BODY(const DEV_PKG_INFO_BODY&) = delete;
    DEV_PKG_INFO_BODY& operator=(const DEV_PKG_INFO_BODY&) = delete;
    // Releases the body's data (nothing yet).
    void destroy_data() {}
};

class VX_EXPORT DEV_PKG_INFO {
public:
    explicit DEV_PKG_INFO(DEV_PKG_INFO_BODY* body);
    // The body must be present (an internal error otherwise).
    ~DEV_PKG_INFO() noexcept(false);
    DEV_PKG_INFO(const DEV_PKG_INFO&) = delete;
    DEV_PKG_INFO& operator=(const DEV_PKG_INFO&) = delete;

    DEV_PKG_INFO_BODY* get_body() const { return m_body; }

private:
    DEV_PKG_INFO_BODY* m_body;
};
