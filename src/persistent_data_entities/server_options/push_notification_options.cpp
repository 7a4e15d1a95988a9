/*
 * Holds one flag, whether push notifications are on, plus a null flag for an unset record, and
 * turns the flag into and out of a one-Bool ArgList. Unlike the other option records here,
 * toByteArray writes the flag even for the null record, so null does not survive a round trip.
 * defaultOptions is a shared static with the flag on.
 */
#include "persistent_data_entities/server_options/push_notification_options.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

#include <QtCore/QDebug>

PushNotificationOptions::PushNotificationOptions(bool isPushNotificationsEnabled)
    : m_isNull(false)
    , m_isPushNotificationsEnabled(isPushNotificationsEnabled)
{
}

const PushNotificationOptions &PushNotificationOptions::defaultOptions()
{
    static const PushNotificationOptions options(true);
    return options;
}

PushNotificationOptions PushNotificationOptions::fromByteArray(const QByteArray &bytes)
{
    ArgReader reader(bytes);
    const bool isPushNotificationsEnabled = reader.readBool();
    // Any read failure is logged and gives the null record, so a caller can tell an unreadable
    // blob from a stored false.
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return PushNotificationOptions();
    }
    return PushNotificationOptions(isPushNotificationsEnabled);
}

QByteArray PushNotificationOptions::toByteArray() const
{
    ArgList args;
    args.appendBool(m_isPushNotificationsEnabled);
    return args.toByteArray();
}

QString PushNotificationOptions::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("PushNotificationOptions::toString")));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.addBool(QStringLiteral("m_isPushNotificationsEnabled"), m_isPushNotificationsEnabled);
    return builder.toString();
}
