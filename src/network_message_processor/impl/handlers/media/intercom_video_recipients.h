#pragma once

#include <QtCore/QList>

class KestroServer;
class UserSession;

namespace network_message_processor_impl {

// The sessions that receive the sender's intercom video: members of the rooms
// the sender streams to, watching video in at least one of those rooms, in
// the pool's order. The sender itself only with video echo on; the sender's
// other sessions like anyone else's.
QList<UserSession *> intercomVideoRecipients(KestroServer *server, const UserSession *sender);

} // namespace network_message_processor_impl
