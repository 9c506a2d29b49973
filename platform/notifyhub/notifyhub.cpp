#include "notifyhub.h"

#include <memory>
#include <mutex>

namespace {

std::mutex& hub_mutex() {
    static std::mutex m;
    return m;
}
std::vector<std::string>& names() {
    static std::vector<std::string> n;
    return n;
}
std::unique_ptr<NTF_NOTIFY_MGR>& manager() {
    static std::unique_ptr<NTF_NOTIFY_MGR> m;
    return m;
}

}  // namespace

NTF_ID ntf_register_notification(const char* name) {
    const std::string key = name ? name : "";
    std::lock_guard<std::mutex> lock(hub_mutex());
    auto& n = names();
    for (std::size_t i = 0; i < n.size(); ++i)
        if (n[i] == key) return static_cast<NTF_ID>(i + 1);
    n.push_back(key);
    return static_cast<NTF_ID>(n.size());
}

std::string ntf_get_notification_name(NTF_ID id) {
    std::lock_guard<std::mutex> lock(hub_mutex());
    const auto& n = names();
    return id >= 1 && id <= n.size() ? n[id - 1] : std::string();
}

void NTF_NOTIFY_MGR::broadcast_notify_ntf_only(NTF_ID id, const void* data, const void* sender, bool flag) {
    m_broadcasts.push_back({id, data, sender, flag});
}

NTF_NOTIFY_MGR* ntf_get_notify_mgr() { return manager().get(); }

void ntf_install_notify_mgr(bool install) {
    if (install) {
        if (!manager()) manager().reset(new NTF_NOTIFY_MGR());
    } else {
        manager().reset();
    }
}
