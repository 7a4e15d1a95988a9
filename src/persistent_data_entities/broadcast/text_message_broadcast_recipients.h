#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The recipients of a broadcast text message: listed users and rooms, or all.
//
// Byte form: an ArgList of Int64List user ids, Bool all users, Int64List room
// ids, Bool all rooms. The null record writes empty bytes.
class TextMessageBroadcastRecipients
{
public:
    // The null record.
    TextMessageBroadcastRecipients() = default;
    TextMessageBroadcastRecipients(const QList<qint64> &userIdsToSendTo, bool isSendToAllUsers,
                                   const QList<qint64> &roomIdsToSendTo, bool isSendToAllRooms);

    bool isNull() const { return m_isNull; }
    const QList<qint64> &userIdsToSendTo() const { return m_userIdsToSendTo; }
    bool isSendToAllUsers() const { return m_isSendToAllUsers; }
    const QList<qint64> &roomIdsToSendTo() const { return m_roomIdsToSendTo; }
    bool isSendToAllRooms() const { return m_isSendToAllRooms; }

    // Empty bytes give the null record silently; bytes that cannot be read
    // log the reader's error at critical level and give the null record. The
    // lists come back as stored (not sorted).
    [[nodiscard]] static TextMessageBroadcastRecipients fromByteArray(const QByteArray &bytes);
    QByteArray toByteArray() const;

    QString toString() const;

private:
    bool m_isNull = true;
    QList<qint64> m_userIdsToSendTo;
    bool m_isSendToAllUsers = false;
    QList<qint64> m_roomIdsToSendTo;
    bool m_isSendToAllRooms = false;
};
