// The drawing-exchange reader with its conversion over arbitrary bytes: a
// bad file gives false or an internal error, never a crash, a hang or a
// leak. A model that initialises builds the tree of every template it
// defines.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

#include "../../tests/vx_test_support.h"
#include "dev_ace_info.h"
#include "diagpost.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const std::string name = vxtest::PROCESS_SCRATCH::get("fuzz_dxf").path("input.dxf");
    vxtest::write_file(name, std::string(reinterpret_cast<const char*>(bytes), size));
    std::unique_ptr<DEV_ACE_INFO_BODY> body(new DEV_ACE_INFO_BODY());
    try {
        const DEV_ACE_INFO_BODY::DRAWING_REQUEST request{static_cast<DEV_ELEMENT_ENUM>(1), true, name, false};
        if (body->initialize_from_requests({request}, "")) {
            for (int t = 1; t < DEV_ACE_TEMPLATE_MAX; ++t) {
                const DEV_ACE_TEMPLATE_ENUM block = static_cast<DEV_ACE_TEMPLATE_ENUM>(t);
                if (!body->get_block_definition(block)) continue;
                DEV_ACE_BLOCK_INSTANCE_ROOT_AND_FLAT* tree = body->get_block_hierarchy_for_template_at_detail(block, 0);
                DEV_ACE_ACAD_BLOCK_INSTANCE_LOCATOR locator;
                for (const DEV_ACE_BLOCK_INSTANCE* node : tree->m_flat)
                    if (node->m_instance && node != tree->m_root)
                        locator.m_path.push_back({node->m_instance->m_template, node->m_instance->get_index()});
                if (!locator.m_path.empty()) body->locate(locator, block, nullptr);
            }
        }
    } catch (const ERR_MSG_EXCEPTION&) {
    }
    std::remove(name.c_str());
    return 0;
}
