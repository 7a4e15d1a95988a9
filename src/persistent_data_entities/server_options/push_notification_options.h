#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

// Whether the server sends push notifications to mobile clients.
//
// Byte form: an ArgList of one Bool. The null record writes false, so it reads
// back as a value record with push notifications off.
class PushNotificationOptions
{
public:
    // The null record.
    PushNotificationOptions() = default;
    explicit PushNotificationOptions(bool isPushNotificationsEnabled);

    // Push notifications on; built once, shared by all callers.
    static const PushNotificationOptions &defaultOptions();

    // Bytes that cannot be read log the reader's error at critical level and
    // give the null record.
    [[nodiscard]] static PushNotificationOptions fromByteArray(const QByteArray &bytes);
    QByteArray toByteArray() const;

    QString toString() const;

    bool isNull() const { return m_isNull; }
    bool isPushNotificationsEnabled() const { return m_isPushNotificationsEnabled; }

private:
    bool m_isNull = true;
    bool m_isPushNotificationsEnabled = false;
};
