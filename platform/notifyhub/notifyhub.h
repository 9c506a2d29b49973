// notifyhub stand-in: notifications registered by name and broadcast
// through the process's notify manager. There is a manager only when a host
// (or a test) installs one; it records what was broadcast.
#pragma once

#include <string>
#include <vector>

using NTF_ID = unsigned;

// The id of the named notification (the same name gives the same id, from 1).
NTF_ID ntf_register_notification(const char* name);
// The name of a registered id ("" when unknown).
std::string ntf_get_notification_name(NTF_ID id);

struct NTF_BROADCAST {
    NTF_ID id;
    const void* data;
    const void* sender;
    bool flag;
};

class NTF_NOTIFY_MGR {
public:
    // Sends the notification to the notify receivers only (not the queue).
    void broadcast_notify_ntf_only(NTF_ID id, const void* data, const void* sender, bool flag);
    const std::vector<NTF_BROADCAST>& broadcasts() const { return m_broadcasts; }
    void clear() { m_broadcasts.clear(); }

private:
    std::vector<NTF_BROADCAST> m_broadcasts;
};

// The process's notify manager, or null when none is installed.
NTF_NOTIFY_MGR* ntf_get_notify_mgr();
// For hosts and tests: installs a manager (true) or removes it (false).
void ntf_install_notify_mgr(bool install);
