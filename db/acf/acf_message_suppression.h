// ACF_MSG_SUPPRESSION_LOOKUP: the messages the open project switches off by
// MESSAGE_DISABLE assignments, for the message library.
#pragma once

#include "diagpost_messages.h"
#include "vtl_hash_lite_sys.h"
#include "vx_export.h"

class VX_EXPORT ACF_MSG_SUPPRESSION_LOOKUP : public MSG_SUPPRESSION_LOOKUP {
public:
    ACF_MSG_SUPPRESSION_LOOKUP();
    ACF_MSG_SUPPRESSION_LOOKUP(const ACF_MSG_SUPPRESSION_LOOKUP& other);
    ACF_MSG_SUPPRESSION_LOOKUP& operator=(const ACF_MSG_SUPPRESSION_LOOKUP& other);
    ~ACF_MSG_SUPPRESSION_LOOKUP() override;

    // True when a global MESSAGE_DISABLE assignment of the open project
    // names the id. The first answer for an id is kept for the lookup's life.
    bool is_suppressed(unsigned id) override;
    // Posts the index's message for every MESSAGE_DISABLE assignment (global
    // and instance) whose id it refuses; true when none was posted.
    bool validate_suppressed_ids() override;

private:
    VTL_HASH_LITE<unsigned, bool, VTL_OPS<unsigned>> m_cache;
};
