#pragma once

#include "permission_watchers/permission.h"

#include <QtCore/QtGlobal>

#include <optional>

class Engine;
class PermissionWatcher;
class TextMessage;
class TextMessageType;

// The rules that the watchers of writing, changing and deleting text messages share.
namespace text_message_rules {

// Creating or retyping a message: an issue needs the right to create issues
// in the room, a meeting the right to create meetings there (never in a
// discussion). Returns that denial unchanged, or nothing when the decision
// may go on.
std::optional<Permission> typeDenial(qint64 requesterUserId, Engine *engine, qint64 roomId, bool isInDiscussion,
                                     const TextMessageType &textMessageType);

// Changing or deleting a stored message: an Active administrator or a
// moderator of the message's room may; the author may with the own-message
// permission of the message's thread; anyone else may not. The moderator
// test runs only for a requester who is no administrator.
Permission authorshipPermission(const PermissionWatcher &watcher, qint64 requesterUserId, Engine *engine,
                                const TextMessage &textMessage);

} // namespace text_message_rules
