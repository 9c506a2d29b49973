// The device gates of the Veltor V transceiver rules that other rule
// modules share.
#pragma once

#include "dstr_translator.h"

// 0 without a current device or basic data, or when its part is not
// orderable; otherwise the part's family variant.
DEV_FAMILY_VARIANT_ENUM rbc_get_current_family_variant();
