/*
 * Holds the LDAP login and user-sync settings as one record with no setters, and moves them to and
 * from a flat ArgList blob whose last field nests the field mapping's own blob. A null flag
 * separates "no record stored" from a record whose values happen to be defaults. Only the full
 * constructor clears that flag, toByteArray writes nothing for the null record, and fromByteArray
 * turns empty or unreadable bytes back into it. defaultOptions is a static built on first use and
 * shared by callers.
 */
#include "persistent_data_entities/server_options/directory_server_options.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

#include <QtCore/QDebug>

DirectoryServerOptions::DirectoryServerOptions(bool isDirectoryServerEnabled, const HostPort &hostPort,
                                               bool isSslEnabled, const QString &adminDn,
                                               const QString &adminPassword, const QString &baseDnForUserAuth,
                                               const QString &attrNameForUserAuth, bool isUserSyncEnabled,
                                               qint64 userSyncIntervalInMillis,
                                               const DirectoryFieldMapping &fieldMapping)
    : m_isNull(false)
    , m_isDirectoryServerEnabled(isDirectoryServerEnabled)
    , m_hostPort(hostPort)
    , m_isSslEnabled(isSslEnabled)
    , m_adminDn(adminDn)
    , m_adminPassword(adminPassword)
    , m_baseDnForUserAuth(baseDnForUserAuth)
    , m_attrNameForUserAuth(attrNameForUserAuth)
    , m_isUserSyncEnabled(isUserSyncEnabled)
    , m_userSyncIntervalInMillis(userSyncIntervalInMillis)
    , m_fieldMapping(fieldMapping)
{
}

const DirectoryServerOptions &DirectoryServerOptions::defaultOptions()
{
    // 636 is the LDAPS port, matching TLS on, and 3600000 ms is one hour (60 × 60 × 1000). The
    // static is initialised once on the first call.
    static const DirectoryServerOptions options(false, HostPort(QString(), 636), true, QString(), QString(),
                                                QString(), QString(), true, 3600000,
                                                DirectoryFieldMapping::defaultMapping());
    return options;
}

DirectoryServerOptions DirectoryServerOptions::fromByteArray(const QByteArray &bytes)
{
    // Checked first because the null record writes empty bytes; this keeps that round trip silent
    // instead of logging a read error.
    if (bytes.isEmpty()) {
        return DirectoryServerOptions();
    }
    ArgReader reader(bytes);
    // A reader that already reports an error before any field is read is logged and gives the null
    // record.
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return DirectoryServerOptions();
    }
    // Fields are read in exactly the order toByteArray appends them; any change to one side must
    // be mirrored on the other.
    const bool isDirectoryServerEnabled = reader.readBool();
    const QString host = reader.readString();
    const quint16 port = reader.readUInt16();
    const bool isSslEnabled = reader.readBool();
    const QString adminDn = reader.readString();
    const QString adminPassword = reader.readString();
    const QString baseDnForUserAuth = reader.readString();
    const QString attrNameForUserAuth = reader.readString();
    const bool isUserSyncEnabled = reader.readBool();
    const qint64 userSyncIntervalInMillis = reader.readInt64();
    const QByteArray fieldMappingBytes = reader.readByteArray();
    // One check after all eleven reads decides the outcome; on error, every value read so far is
    // discarded and the null record returned.
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return DirectoryServerOptions();
    }
    // The nested mapping bytes go through DirectoryFieldMapping::fromByteArray, which logs and
    // falls back to its constructor mapping on its own, so a bad mapping alone does not make this
    // record null.
    return DirectoryServerOptions(isDirectoryServerEnabled, HostPort(host, port), isSslEnabled, adminDn,
                                  adminPassword, baseDnForUserAuth, attrNameForUserAuth, isUserSyncEnabled,
                                  userSyncIntervalInMillis, DirectoryFieldMapping::fromByteArray(fieldMappingBytes));
}

QByteArray DirectoryServerOptions::toByteArray() const
{
    // Empty output is what lets fromByteArray recognise the null record.
    if (m_isNull) {
        return QByteArray();
    }
    ArgList args;
    args.appendBool(m_isDirectoryServerEnabled);
    args.appendString(m_hostPort.host());
    args.appendUInt16(m_hostPort.port());
    args.appendBool(m_isSslEnabled);
    args.appendString(m_adminDn);
    args.appendString(m_adminPassword);
    args.appendString(m_baseDnForUserAuth);
    args.appendString(m_attrNameForUserAuth);
    args.appendBool(m_isUserSyncEnabled);
    args.appendInt64(m_userSyncIntervalInMillis);
    args.appendByteArray(m_fieldMapping.toByteArray());
    return args.toByteArray();
}

QString DirectoryServerOptions::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("DirectoryServerOptions::toString")));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.addBool(QStringLiteral("m_isDirectoryServerEnabled"), m_isDirectoryServerEnabled);
    builder.add(QStringLiteral("m_hostPort.toString()"), m_hostPort.toString());
    builder.addBool(QStringLiteral("m_isSslEnabled"), m_isSslEnabled);
    builder.add(QStringLiteral("m_adminDn"), m_adminDn);
    builder.add(QStringLiteral("m_adminPassword.size()"), QString::number(m_adminPassword.size()));
    builder.add(QStringLiteral("m_baseDnForUserAuth"), m_baseDnForUserAuth);
    builder.add(QStringLiteral("m_attrNameForUserAuth"), m_attrNameForUserAuth);
    builder.addBool(QStringLiteral("m_isUserSyncEnabled"), m_isUserSyncEnabled);
    builder.add(QStringLiteral("m_userSyncIntervalInMillis"), QString::number(m_userSyncIntervalInMillis));
    builder.add(QStringLiteral("m_fieldMapping.toString()"), m_fieldMapping.toString());
    return builder.toString();
}
