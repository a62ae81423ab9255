/*
 * Keeps the table of message strings and handlers, and runs the handler whose key equals the whole
 * message if CanProcess allows it.
 */
#include "game/publisher/msg_receiver.h"

#include "engine/core/log.h"

namespace ef::game {

bool MsgReceiver::AddEvent(const std::string& args, ProcessEvent processEvent) {
    if (args.empty() || !processEvent) return false;
    // emplace leaves an existing entry alone, so the first handler registered for a string stays.
    return m_MsgDic.emplace(args, std::move(processEvent)).second;
}

bool MsgReceiver::HasEvent(const std::string& args) const { return m_MsgDic.count(args) > 0; }

bool MsgReceiver::RemoveEvent(const std::string& args) {
    if (args.empty()) return false;
    return m_MsgDic.erase(args) > 0;
}

bool MsgReceiver::MsgProcess(const std::string& args) {
    if (args.empty()) {
        log::warning("发放奖励【null or empty】失败.", "publisher");
        return false;
    }
    auto it = m_MsgDic.find(args);
    if (it != m_MsgDic.end() && CanProcess()) {
        // A copy: the handler may change the table.
        const ProcessEvent handler = it->second;
        handler(args);
        return true;
    }
    // Reached for an unknown string and for a refusal by CanProcess; the message is not kept for
    // later.
    log::warning("发放奖励" + args + "失败.", "publisher");
    return false;
}

}  // namespace ef::game
