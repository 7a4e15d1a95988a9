#pragma once

#include "persistent_data_entities/server_options/directory_field_mapping.h"
#include "qtaux/qtaux_core/values/host_port.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// Login through an LDAP directory server and user synchronisation from it.
//
// Byte form: an ArgList of Bool enabled, String host, UInt16 port, Bool TLS,
// String admin DN, String admin password, String base DN, String attribute
// name, Bool sync enabled, Int64 sync interval (ms), and ByteArray holding the
// field mapping's own blob. The null record writes empty bytes, and empty
// bytes read back as the null record.
class DirectoryServerOptions
{
public:
    // The null record: null address, the field mapping's constructor mapping.
    DirectoryServerOptions() = default;
    DirectoryServerOptions(bool isDirectoryServerEnabled, const HostPort &hostPort, bool isSslEnabled,
                           const QString &adminDn, const QString &adminPassword, const QString &baseDnForUserAuth,
                           const QString &attrNameForUserAuth, bool isUserSyncEnabled,
                           qint64 userSyncIntervalInMillis, const DirectoryFieldMapping &fieldMapping);

    // Disabled; port 636 over TLS; sync on every hour; the default field
    // mapping. Built once, shared by all callers.
    static const DirectoryServerOptions &defaultOptions();

    // Empty bytes give the null record silently; other bytes that cannot be
    // read log the reader's error at critical level and give the null record.
    // The address always comes back as a value, even with an empty host.
    [[nodiscard]] static DirectoryServerOptions fromByteArray(const QByteArray &bytes);
    QByteArray toByteArray() const;

    // The admin password is printed as its length only.
    QString toString() const;

    bool isNull() const { return m_isNull; }
    bool isDirectoryServerEnabled() const { return m_isDirectoryServerEnabled; }
    const HostPort &hostPort() const { return m_hostPort; }
    bool isSslEnabled() const { return m_isSslEnabled; }
    const QString &adminDn() const { return m_adminDn; }
    const QString &adminPassword() const { return m_adminPassword; }
    const QString &baseDnForUserAuth() const { return m_baseDnForUserAuth; }
    const QString &attrNameForUserAuth() const { return m_attrNameForUserAuth; }
    bool isUserSyncEnabled() const { return m_isUserSyncEnabled; }
    qint64 userSyncIntervalInMillis() const { return m_userSyncIntervalInMillis; }
    const DirectoryFieldMapping &fieldMapping() const { return m_fieldMapping; }

private:
    bool m_isNull = true;
    bool m_isDirectoryServerEnabled = false;
    HostPort m_hostPort;
    bool m_isSslEnabled = false;
    QString m_adminDn;
    QString m_adminPassword;
    QString m_baseDnForUserAuth;
    QString m_attrNameForUserAuth;
    bool m_isUserSyncEnabled = false;
    qint64 m_userSyncIntervalInMillis = 0;
    DirectoryFieldMapping m_fieldMapping;
};
