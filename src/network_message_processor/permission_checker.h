#pragma once

#include "permission_watchers/permission.h"

#include <QtCore/QtGlobal>

class Engine;

namespace client_server_protocol {
class NetworkMessage;
}

namespace network_message_processor_impl {

// Decides whether one logged-in user may do what one message asks. Built on
// the stack for one decision:
//     const Permission permission = PermissionChecker(userId, engine).checkPermission(message);
// Every message type a logged-in client may send is known here, by the rule
// of its row in the handler table: some are always granted, the others are
// decided by the permission watcher of their action, built from the message's
// fields, or by a check of their handler. A type that is not known (pre-login
// requests, responses, events) is denied with a reason that begins with
// "PermissionManager: Unexpected NetworkMessage: " and logged at warning level
// (with the message's log-safe text, so no secret reaches the reason or the
// log).
//
// A refusal is a value, never an exception; only a StorageException of the
// storage passes through. Reads data only. Main thread only, like the engine;
// the engine must outlive the checker and is not owned.
class PermissionChecker
{
public:
    PermissionChecker(qint64 userId, Engine *engine);

    Permission checkPermission(const client_server_protocol::NetworkMessage &message) const;

private:
    qint64 m_userId;
    Engine *m_engine;
};

} // namespace network_message_processor_impl
