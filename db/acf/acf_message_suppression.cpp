// Message suppression by the open project's MESSAGE_DISABLE assignments.
#include "acf_message_suppression.h"

#include "acf_assignment.h"
#include "acf_manager.h"
#include "acf_mgr_input_parameters.h"
#include "basicutil.h"

namespace {

// The global MESSAGE_DISABLE assignments of the process-wide manager's
// revision, read under its read lock; false when there is no open project
// or the lock is refused.
bool global_disables(ACF_MANAGER* manager, ACF_ASSIGNMENT_LIST* out) {
    if (manager == nullptr || !manager->is_project_open() || !manager->read_lock()) return false;
    ACF_MGR_INPUT_PARAMETERS parameters;
    parameters.set_variable_type(ACF_VARIABLE_TYPE_MESSAGE_DISABLE);
    manager->get_global_assignment_coll(&parameters, out, false);
    manager->read_unlock();
    return true;
}

unsigned id_of(const ACF_ASSIGNMENT* assignment) {
    return static_cast<unsigned>(gen_atoi(assignment->get_value(false)));
}

}  // namespace

ACF_MSG_SUPPRESSION_LOOKUP::ACF_MSG_SUPPRESSION_LOOKUP() = default;

ACF_MSG_SUPPRESSION_LOOKUP::ACF_MSG_SUPPRESSION_LOOKUP(const ACF_MSG_SUPPRESSION_LOOKUP& other)
    : MSG_SUPPRESSION_LOOKUP(other), m_cache(other.m_cache) {}

ACF_MSG_SUPPRESSION_LOOKUP& ACF_MSG_SUPPRESSION_LOOKUP::operator=(const ACF_MSG_SUPPRESSION_LOOKUP& other) {
    if (this != &other) {
        MSG_SUPPRESSION_LOOKUP::operator=(other);
        m_cache = other.m_cache;
    }
    return *this;
}

ACF_MSG_SUPPRESSION_LOOKUP::~ACF_MSG_SUPPRESSION_LOOKUP() = default;

bool ACF_MSG_SUPPRESSION_LOOKUP::is_suppressed(unsigned id) {
    const auto cached = m_cache.find(id);
    if (!cached.is_end()) return cached.get_value();
    bool answer = false;
    ACF_ASSIGNMENT_LIST disables;
    if (global_disables(ACF_MANAGER::get_acf_manager(), &disables))
        for (const ACF_ASSIGNMENT* a : disables)
            if (a != nullptr && id_of(a) == id) {
                answer = true;
                break;
            }
    m_cache.insert(id, answer);
    return answer;
}

bool ACF_MSG_SUPPRESSION_LOOKUP::validate_suppressed_ids() {
    bool result = true;
    ACF_MANAGER* manager = ACF_MANAGER::get_acf_manager();
    MSG_INDEX* index = MSG_INDEX::get_default_index();
    if (manager == nullptr || !manager->is_project_open()) return true;
    ACF_ASSIGNMENT_LIST disables;
    if (global_disables(manager, &disables))
        for (const ACF_ASSIGNMENT* a : disables)
            if (MSG_POST* refused = a ? index->check_global_suppression_id(id_of(a), 0) : nullptr) {
                refused->post();
                result = false;
            }
    if (manager->read_lock()) {
        ACF_ASSIGNMENT_LIST instances;
        manager->get_instance_assignment_coll(nullptr, &instances);
        manager->read_unlock();
        for (const ACF_ASSIGNMENT* a : instances)
            if (a != nullptr && a->get_type() == ACF_VARIABLE_TYPE_MESSAGE_DISABLE)
                if (MSG_POST* refused = index->check_instance_suppression_id(id_of(a), 0)) {
                    refused->post();
                    result = false;
                }
    }
    return result;
}
