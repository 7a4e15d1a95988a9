#pragma once

#include "qtaux/qtaux_core/values/host_port.h"

#include <QtCore/QString>

// What the application tells the server object at start: where to listen,
// whether it runs as a hosted instance, where the attachment files live and
// the session time-outs in seconds. A plain value, never changed by the server.
class KestroServerSettings
{
public:
    KestroServerSettings() = default;
    KestroServerSettings(const HostPort &listenHostPort, bool isCloudModeEnabled, const QString &attachmentsDir,
                         qint32 webApiSessionTimeout, qint32 mobileSessionTimeout);

    const HostPort &listenHostPort() const { return m_listenHostPort; }
    bool isCloudModeEnabled() const { return m_isCloudModeEnabled; }
    const QString &attachmentsDir() const { return m_attachmentsDir; }
    qint32 webApiSessionTimeout() const { return m_webApiSessionTimeout; }
    qint32 mobileSessionTimeout() const { return m_mobileSessionTimeout; }

    QString toString() const;

private:
    HostPort m_listenHostPort;
    bool m_isCloudModeEnabled = false;
    QString m_attachmentsDir;
    qint32 m_webApiSessionTimeout = 0;
    qint32 m_mobileSessionTimeout = 0;
};
