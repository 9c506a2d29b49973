#include "buildinfo.h"

const char* ver_get_version() { return "3.2"; }

const char* ver_get_service_pack_with_kvs() { return "1 SE"; }

const char* ver_get_dravok_product_name() { return "Vornexa Design Suite"; }

const char* ver_get_full_version(bool with_build) {
    return with_build ? "Version 3.2 Build 118 04/11/2026 SP 1 SE Standard Edition" : "Version 3.2 SP 1 SE";
}
