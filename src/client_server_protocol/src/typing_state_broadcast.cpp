/*
 * Converts TypingStateBroadcast to and from three required arguments (user id, room id and the
 * typing flag) and an optional fourth, the id of the text message being edited. toArgs leaves the
 * fourth out when it equals kNotEditing, and fromArgs fills in kNotEditing when it is absent, so
 * both shapes round-trip.
 */
#include "client_server_protocol/src/typing_state_broadcast.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

TypingStateBroadcast::TypingStateBroadcast()
    : NetworkMessage(NetworkMessageType::TypingStateBroadcast, true)
    , m_userId(0)
    , m_roomId(0)
    , m_isTyping(false)
    , m_editingTextMessageId(0)
{
}

TypingStateBroadcast::TypingStateBroadcast(qint64 userId, qint64 roomId, bool isTyping, qint64 editingTextMessageId)
    : NetworkMessage(NetworkMessageType::TypingStateBroadcast, false)
    , m_userId(userId)
    , m_roomId(roomId)
    , m_isTyping(isTyping)
    , m_editingTextMessageId(editingTextMessageId)
{
}

TypingStateBroadcast TypingStateBroadcast::fromArgs(const ArgList &args)
{
    qint64 userId = 0;
    qint64 roomId = 0;
    bool isTyping = false;
    // Starting from kNotEditing lets a three-argument list read as not editing.
    qint64 editingTextMessageId = kNotEditing;
    if (!args.getInt64(0, &userId) || !args.getInt64(1, &roomId) || !args.getBool(2, &isTyping)
        || (args.count() > 3 && !args.getInt64(3, &editingTextMessageId))) {
        qCritical() << "Wrong args:" << args.toString();
        return TypingStateBroadcast();
    }
    return TypingStateBroadcast(userId, roomId, isTyping, editingTextMessageId);
}

ArgList TypingStateBroadcast::toArgs() const
{
    ArgList args;
    args.appendInt64(m_userId);
    args.appendInt64(m_roomId);
    args.appendBool(m_isTyping);
    // Leaving the field out when not editing keeps such a list at three arguments, which fromArgs
    // reads back as kNotEditing.
    if (m_editingTextMessageId != kNotEditing)
        args.appendInt64(m_editingTextMessageId);
    return args;
}

QString TypingStateBroadcast::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.addBool(QStringLiteral("m_isTyping"), m_isTyping);
    // This prints as a number even when it holds kNotEditing, so the debug text does not tell the
    // two states apart by name.
    builder.add(QStringLiteral("m_editingTextMessageId"), QString::number(m_editingTextMessageId));
    return builder.toString();
}

} // namespace client_server_protocol
