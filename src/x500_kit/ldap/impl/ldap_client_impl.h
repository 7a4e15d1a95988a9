#pragma once

#include "x500_kit/ldap/impl/ldap_message.h"
#include "x500_kit/ldap/ldap_client.h"

#include <QtCore/QByteArray>
#include <QtNetwork/QAbstractSocket>

class QTimer;

namespace ldap_impl {

class LDAPSocket;

// The directory client (see LdapClient). Owns its socket, the receive buffer
// and the message id counter (1 first, never reused during the client's life).
// Every decoded response is emitted as newLDAPMessage(), to the client itself
// first (bind outcome) and then to the result objects in their order of
// creation; the message lives only during the emission.
class LDAPClientImpl : public LdapClient
{
    Q_OBJECT

public:
    // How long a bind or an operation waits for its response; a search waits
    // its time limit on top of this.
    static constexpr int DefaultResponseTimeoutMs = 30000;

    explicit LDAPClientImpl(QObject *parent);
    ~LDAPClientImpl() override;

    void connect(const QString &host, quint16 port, bool ssl) override;
    void bind(const QString &dn, const QString &password) override;
    void unbind() override;
    LdapSearchResults *search(const LdapSearchParameters &parameters) override;
    LdapOperationResult *add(const QString &dn, const QList<LdapAttribute> &attributes) override;
    LdapOperationResult *deleteEntry(const QString &dn) override;
    LdapOperationResult *compare(const QString &dn, const QString &attributeDescription,
                                 const LdapAttributeValue &assertionValue) override;
    LdapOperationResult *modifyDN(const QString &dn, const QString &newRdn, bool deleteOldRdn,
                                  const QString &newSuperior) override;
    LdapOperationResult *modify(const QString &dn, const QList<LdapModifyOption> &changes) override;
    State state() const override { return m_state; }

    int responseTimeoutMs() const { return m_responseTimeoutMs; }
    // Shortens the response time-out for tests; applies to requests sent later.
    void setResponseTimeoutMs(int milliseconds) { m_responseTimeoutMs = milliseconds; }

signals:
    void newLDAPMessage(const ldap_impl::LDAPMessage &message);

private:
    void onSocketReady();
    void onSocketError(QAbstractSocket::SocketError error);
    void onSocketDisconnected();
    void onSocketReadyRead();
    void onNewLDAPMessage(const ldap_impl::LDAPMessage &message);
    void onBindTimeout();

    void setState(State state);
    // Error is final: the socket is silenced and the buffer dropped.
    void enterError();
    qint32 takeMessageId();
    void send(const LDAPMessage &request);

    State m_state = Disconnected;
    LDAPSocket *m_socket;
    QTimer *m_bindTimer;
    QByteArray m_receiveBuffer;
    qint32 m_nextMessageId = 1;
    int m_responseTimeoutMs = DefaultResponseTimeoutMs;
};

} // namespace ldap_impl
