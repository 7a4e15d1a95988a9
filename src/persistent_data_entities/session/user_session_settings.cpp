/*
 * Reads and writes the three echo flags as a list of Bools by position, and still reads
 * two-element lists. Any failure while reading returns the null record, never a partly filled one.
 */
#include "persistent_data_entities/session/user_session_settings.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

#include <QtCore/QDebug>

UserSessionSettings::UserSessionSettings(bool isVoiceEchoEnabled, bool isScreenSharingEchoEnabled,
                                         bool isVideoEchoEnabled)
    : m_isNull(false)
    , m_isVoiceEchoEnabled(isVoiceEchoEnabled)
    , m_isScreenSharingEchoEnabled(isScreenSharingEchoEnabled)
    , m_isVideoEchoEnabled(isVideoEchoEnabled)
{
}

UserSessionSettings UserSessionSettings::fromByteArray(const QByteArray &bytes)
{
    ArgList args;
    if (!ArgList::fromByteArray(bytes, &args)) {
        qCritical() << "Cannot create ArgList from QByteArray";
        return UserSessionSettings();
    }
    // These start false, so a two-element list leaves video echo off.
    bool isVoiceEchoEnabled = false;
    bool isScreenSharingEchoEnabled = false;
    bool isVideoEchoEnabled = false;
    // Elements 0 and 1 must be Bools. Element 2 is read only when the list holds at least three.
    // So [true, false] gives voice on, screen off, video off, while a third element that is not a
    // Bool rejects the whole list.
    if (!args.getBool(0, &isVoiceEchoEnabled) || !args.getBool(1, &isScreenSharingEchoEnabled)
        || (args.count() >= 3 && !args.getBool(2, &isVideoEchoEnabled))) {
        qCritical() << "Wrong args:" << args.toString();
        return UserSessionSettings();
    }
    return UserSessionSettings(isVoiceEchoEnabled, isScreenSharingEchoEnabled, isVideoEchoEnabled);
}

QByteArray UserSessionSettings::toByteArray() const
{
    ArgList args;
    // This write order must match the indexes read in fromByteArray(). m_isNull is not written, so
    // a null record read back becomes a non-null record with all flags false, and it compares
    // unequal to the original.
    args.appendBool(m_isVoiceEchoEnabled);
    args.appendBool(m_isScreenSharingEchoEnabled);
    args.appendBool(m_isVideoEchoEnabled);
    return args.toByteArray();
}

QString UserSessionSettings::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("UserSessionSettings::toString")));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.addBool(QStringLiteral("m_isVoiceEchoEnabled"), m_isVoiceEchoEnabled);
    builder.addBool(QStringLiteral("m_isScreenSharingEchoEnabled"), m_isScreenSharingEchoEnabled);
    builder.addBool(QStringLiteral("m_isVideoEchoEnabled"), m_isVideoEchoEnabled);
    return builder.toString();
}
