// buildinfo stand-in: the version texts of the suite.
#pragma once

// "3.2": major and minor version.
const char* ver_get_version();
// The service pack with the build kind ("1 SE").
const char* ver_get_service_pack_with_kvs();
// The product name shown in file headers.
const char* ver_get_dravok_product_name();
// The full version text; with `with_build` the build number and date too.
const char* ver_get_full_version(bool with_build);
