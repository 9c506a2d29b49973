// ACF_MANAGER: construction and destruction.
#include "acf_manager.h"

ACF_MANAGER::ACF_MANAGER() = default;

ACF_MANAGER::~ACF_MANAGER() = default;
