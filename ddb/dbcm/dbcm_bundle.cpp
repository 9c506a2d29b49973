#include "dbcm_bundle.h"

#include "dbcm_chip.h"
#include "diagpost.h"

DBCM_BUNDLE_SINGLETON* DBCM_BUNDLE_SINGLETON::s_instance = nullptr;

const DBCM_DEVICE* DBCM_BUNDLE::get_device() const {
    VX_ASSERT(m_chip != NULL);
    return m_chip->get_device();
}

void DBCM_BUNDLE_SINGLETON::create_instance(DBCM_BUNDLE* bundle) {
    if (s_instance) VX_INTERNAL_ERROR("Cannot create second DBCM_BUNDLE_SINGLETON");
    s_instance = new DBCM_BUNDLE_SINGLETON(bundle);
}

void DBCM_BUNDLE_SINGLETON::destroy_instance() {
    if (!s_instance) VX_INTERNAL_ERROR("Cannot destroy non-existent DBCM_BUNDLE_SINGLETON");
    delete s_instance;
    s_instance = nullptr;
}
