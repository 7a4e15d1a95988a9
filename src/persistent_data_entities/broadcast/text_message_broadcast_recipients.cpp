/*
 * Builds, serializes and describes the recipients of a broadcast text message. toByteArray writes
 * the four fields in a fixed order through ArgList, and fromByteArray reads them back in that same
 * order through ArgReader, so the two must change together. The null record round-trips as empty
 * bytes.
 */
#include "persistent_data_entities/broadcast/text_message_broadcast_recipients.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

#include <QtCore/QDebug>

TextMessageBroadcastRecipients::TextMessageBroadcastRecipients(const QList<qint64> &userIdsToSendTo,
                                                               bool isSendToAllUsers,
                                                               const QList<qint64> &roomIdsToSendTo,
                                                               bool isSendToAllRooms)
    : m_isNull(false)
    , m_userIdsToSendTo(userIdsToSendTo)
    , m_isSendToAllUsers(isSendToAllUsers)
    , m_roomIdsToSendTo(roomIdsToSendTo)
    , m_isSendToAllRooms(isSendToAllRooms)
{
}

TextMessageBroadcastRecipients TextMessageBroadcastRecipients::fromByteArray(const QByteArray &bytes)
{
    // Empty bytes are exactly what toByteArray writes for the null record, so they map back to it
    // without a log line.
    if (bytes.isEmpty()) {
        return TextMessageBroadcastRecipients();
    }
    ArgReader reader(bytes);
    const QList<qint64> userIdsToSendTo = reader.readInt64List();
    const bool isSendToAllUsers = reader.readBool();
    const QList<qint64> roomIdsToSendTo = reader.readInt64List();
    const bool isSendToAllRooms = reader.readBool();
    // Errors are checked once, after all four reads. On an error every value read so far is
    // dropped and the null record returned, never a partly filled one.
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return TextMessageBroadcastRecipients();
    }
    return TextMessageBroadcastRecipients(userIdsToSendTo, isSendToAllUsers, roomIdsToSendTo, isSendToAllRooms);
}

QByteArray TextMessageBroadcastRecipients::toByteArray() const
{
    // The null record writes no fields at all rather than default ones, so reading its bytes back
    // gives the null record again.
    if (m_isNull) {
        return QByteArray();
    }
    ArgList args;
    args.appendInt64List(m_userIdsToSendTo);
    args.appendBool(m_isSendToAllUsers);
    args.appendInt64List(m_roomIdsToSendTo);
    args.appendBool(m_isSendToAllRooms);
    return args.toByteArray();
}

QString TextMessageBroadcastRecipients::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("TextMessageBroadcastRecipients::toString")));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.addInt64List(QStringLiteral("m_userIdsToSendTo"), m_userIdsToSendTo);
    builder.addBool(QStringLiteral("m_isSendToAllUsers"), m_isSendToAllUsers);
    builder.addInt64List(QStringLiteral("m_roomIdsToSendTo"), m_roomIdsToSendTo);
    builder.addBool(QStringLiteral("m_isSendToAllRooms"), m_isSendToAllRooms);
    return builder.toString();
}
