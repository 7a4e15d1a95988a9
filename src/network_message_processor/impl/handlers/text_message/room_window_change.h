#pragma once

#include <QtCore/QtGlobal>

class EngineEvent;

namespace network_message_processor_impl {

// Whether an engine event may change a window of one room's messages (their
// texts, properties, attachments or comment counts). Events about users,
// rooms, memberships, transfers and settings never do, and messages of other
// rooms neither; any other event counts as a change, so that a window is
// never answered stale.
class RoomWindowChange
{
public:
    RoomWindowChange() = delete;

    static bool mayChange(const EngineEvent &event, qint64 roomId);
};

} // namespace network_message_processor_impl
