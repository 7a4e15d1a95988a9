#pragma once

#include "x500_kit/ldap/ldap_attribute.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

class Engine;
class LdapClient;

// One connection to the configured directory server that binds with one DN
// and password as soon as it is connected. It connects from its constructor
// (host, port and TLS from the stored DirectoryServerOptions) and never
// unbinds; deleting it closes the connection. The owner follows the outcome
// through client()->stateChanged, connected after the session's own slot:
// Bound, BindFailed, Disconnected or Error.
//
// Also carries the attributes of the directory entry that the DN belongs to,
// when the owner found them by a search.
//
// Main thread only.
class DirectoryServerSession : public QObject
{
    Q_OBJECT

public:
    DirectoryServerSession(Engine *engine, const QString &dn, const QString &password, QObject *parent);
    ~DirectoryServerSession() override;

    LdapClient *client() const { return m_client; }
    const QString &dn() const { return m_dn; }

    void setUserAttributes(const QList<LdapAttribute> &userAttributes) { m_userAttributes = userAttributes; }
    const QList<LdapAttribute> &userAttributes() const { return m_userAttributes; }

public slots:
    void onClientStateChanged();

private:
    Engine *m_engine;
    QString m_dn;
    // Never logged.
    QString m_password;
    LdapClient *m_client;
    QList<LdapAttribute> m_userAttributes;
};
