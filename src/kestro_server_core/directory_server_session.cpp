/*
 * Opens an LDAP connection from the constructor and drives the bind from the client's state
 * changes. Reaching Connected sends the bind with the stored DN and password. Every other state is
 * only logged.
 */
#include "kestro_server_core/directory_server_session.h"

#include "engine/engine.h"
#include "engine/server_property_engine.h"
#include "persistent_data_entities/server_options/directory_server_options.h"
#include "x500_kit/ldap/ldap_client.h"

#include <QtCore/QDebug>

DirectoryServerSession::DirectoryServerSession(Engine *engine, const QString &dn, const QString &password,
                                               QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_dn(dn)
    , m_password(password)
    , m_client(LdapClient::create(this))
{
    // Connected before the client is told to connect, so no state change is missed.
    connect(m_client, &LdapClient::stateChanged, this, &DirectoryServerSession::onClientStateChanged);
    const DirectoryServerOptions options = m_engine->serverPropertyEngine()->directoryServerOptions();
    m_client->connect(options.hostPort().host(), options.hostPort().port(), options.isSslEnabled());
}

DirectoryServerSession::~DirectoryServerSession() = default;

void DirectoryServerSession::onClientStateChanged()
{
    switch (m_client->state()) {
    case LdapClient::Connected:
        qDebug() << "Directory Server binding, DN: " << m_dn;
        // The outcome arrives as a later state change, Bound or BindFailed.
        m_client->bind(m_dn, m_password);
        break;
    case LdapClient::Bound:
        qDebug() << "Directory Server binding success, DN: " << m_dn;
        break;
    case LdapClient::BindFailed:
        qWarning() << "Directory Server binding failure, DN: " << m_dn;
        break;
    case LdapClient::Disconnected:
    case LdapClient::Error:
        // No reconnect is attempted here; the session stays in this state.
        qDebug() << "Directory Server communication failure, DN: " << m_dn;
        break;
    }
}
