/*
 * Holds the server's start-up settings as an unchanging value and renders them as text for logs.
 */
#include "kestro_server_core/kestro_server_settings.h"

KestroServerSettings::KestroServerSettings(const HostPort &listenHostPort, bool isCloudModeEnabled,
                                           const QString &attachmentsDir, qint32 webApiSessionTimeout,
                                           qint32 mobileSessionTimeout)
    : m_listenHostPort(listenHostPort)
    , m_isCloudModeEnabled(isCloudModeEnabled)
    , m_attachmentsDir(attachmentsDir)
    , m_webApiSessionTimeout(webApiSessionTimeout)
    , m_mobileSessionTimeout(mobileSessionTimeout)
{
}

QString KestroServerSettings::toString() const
{
    // The boolean is spelled out as true or false and the directory is quoted. The three strings
    // fill %1 to %3 in one call, and the two time-outs then fill %4 and %5.
    return QStringLiteral("KestroServerSettings(listenHostPort=%1, isCloudModeEnabled=%2, attachmentsDir=\"%3\", "
                          "webApiSessionTimeout=%4, mobileSessionTimeout=%5)")
        .arg(m_listenHostPort.toString(), m_isCloudModeEnabled ? QStringLiteral("true") : QStringLiteral("false"),
             m_attachmentsDir)
        .arg(m_webApiSessionTimeout)
        .arg(m_mobileSessionTimeout);
}
