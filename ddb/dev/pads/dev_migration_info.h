// DEV_MIGRATION_INFO: the pin-migration facade over DEV_MIGRATION_INFO_BODY
// (a polymorphic body deleted through its virtual destructor). A minimal
// form: later work fills the body with its data.
#pragma once

#include "vx_export.h"

class VX_EXPORT DEV_MIGRATION_INFO_BODY {
public:
    DEV_MIGRATION_INFO_BODY() = default;
    virtual ~DEV_MIGRATION_INFO_BODY() = default;
    DEV_MIGRATION_INFO_BODY(const DEV_MIGRATION_INFO_BODY&) = delete;
    DEV_MIGRATION_INFO_BODY& operator=(const DEV_MIGRATION_INFO_BODY&) = delete;
};

class VX_EXPORT DEV_MIGRATION_INFO {
public:
    explicit DEV_MIGRATION_INFO(DEV_MIGRATION_INFO_BODY* body) : m_body(body) {}
    ~DEV_MIGRATION_INFO();
    DEV_MIGRATION_INFO(const DEV_MIGRATION_INFO&) = delete;
    DEV_MIGRATION_INFO& operator=(const DEV_MIGRATION_INFO&) = delete;

    DEV_MIGRATION_INFO_BODY* get_body() const { return m_body; }

private:
    DEV_MIGRATION_INFO_BODY* m_body;
};
