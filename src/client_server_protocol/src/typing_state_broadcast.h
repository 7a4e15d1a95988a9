#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/network_message.h"

namespace client_server_protocol {

// A user started or stopped typing in a room, possibly editing an existing
// message. Sent by a client; the server relays the message as read to the
// other connections of the room's members.
//
// Arguments: Int64 user id, Int64 room id, Bool typing, then Int64 id of the
// message being edited, written only when there is one.
class TypingStateBroadcast : public NetworkMessage
{
public:
    // The id that stands for "no message is being edited".
    static constexpr qint64 kNotEditing = -1;

    // The null broadcast: user and room 0, not typing, edited id 0.
    TypingStateBroadcast();
    TypingStateBroadcast(qint64 userId, qint64 roomId, bool isTyping, qint64 editingTextMessageId);

    qint64 userId() const { return m_userId; }
    qint64 roomId() const { return m_roomId; }
    bool isTyping() const { return m_isTyping; }
    qint64 editingTextMessageId() const { return m_editingTextMessageId; }

    // By index. The first three arguments are required; the fourth is read
    // when there are more than three and must then be an Int64; with three
    // the edited id is -1. A missing or mistyped argument logs "Wrong args:"
    // at critical level and gives the null broadcast. Further arguments are
    // ignored.
    static TypingStateBroadcast fromArgs(const ArgList &args);
    // Three arguments when the edited id is -1, else four.
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_userId;
    qint64 m_roomId;
    bool m_isTyping;
    qint64 m_editingTextMessageId;
};

} // namespace client_server_protocol
