#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

// The echo switches of a session's own voice, screen sharing and video.
//
// Byte form: an ArgList of three Bools in member order; the null flag is not
// written, so the null record writes three false values.
class UserSessionSettings
{
public:
    // The null record: every flag false.
    UserSessionSettings() = default;
    UserSessionSettings(bool isVoiceEchoEnabled, bool isScreenSharingEchoEnabled, bool isVideoEchoEnabled);

    bool isNull() const { return m_isNull; }
    bool isVoiceEchoEnabled() const { return m_isVoiceEchoEnabled; }
    bool isScreenSharingEchoEnabled() const { return m_isScreenSharingEchoEnabled; }
    bool isVideoEchoEnabled() const { return m_isVideoEchoEnabled; }

    // Bytes that are no list log "Cannot create ArgList from QByteArray";
    // elements 0 and 1 (and 2, when present) that are not Bools log
    // "Wrong args:" with the list; both at critical level, giving the null
    // record. A list of two gives video echo off; elements after the third
    // are ignored.
    [[nodiscard]] static UserSessionSettings fromByteArray(const QByteArray &bytes);
    QByteArray toByteArray() const;

    QString toString() const;

    friend bool operator==(const UserSessionSettings &a, const UserSessionSettings &b) = default;

private:
    bool m_isNull = true;
    bool m_isVoiceEchoEnabled = false;
    bool m_isScreenSharingEchoEnabled = false;
    bool m_isVideoEchoEnabled = false;
};
