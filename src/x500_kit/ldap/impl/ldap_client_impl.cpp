/*
 * Drives one directory connection through its states. connect() builds a fresh socket whose ready,
 * error, disconnected and readyRead signals move the state. bind() sends a bind request and starts
 * a timer, and either the bind response or the timer's expiry then sets Bound, BindFailed or
 * Error. Operations run only when Bound: each takes the next message id, writes its request
 * wrapped in an envelope and returns a result object created with that id. Incoming bytes collect
 * in the receive buffer and are cut into envelopes, one per event-loop turn. Each envelope is
 * decoded and emitted as newLDAPMessage().
 */
#include "x500_kit/ldap/impl/ldap_client_impl.h"

#include "x500_kit/ldap/impl/ldap_message_add_request.h"
#include "x500_kit/ldap/impl/ldap_message_bind_request.h"
#include "x500_kit/ldap/impl/ldap_message_compare_request.h"
#include "x500_kit/ldap/impl/ldap_message_delete_request.h"
#include "x500_kit/ldap/impl/ldap_message_envelope.h"
#include "x500_kit/ldap/impl/ldap_message_modify_dn_request.h"
#include "x500_kit/ldap/impl/ldap_message_modify_request.h"
#include "x500_kit/ldap/impl/ldap_message_result_responses.h"
#include "x500_kit/ldap/impl/ldap_message_search_request.h"
#include "x500_kit/ldap/impl/ldap_message_unbind_request.h"
#include "x500_kit/ldap/impl/ldap_operation_result_impl.h"
#include "x500_kit/ldap/impl/ldap_search_results_impl.h"
#include "x500_kit/ldap/impl/ldap_socket.h"

#include <QtCore/QDebug>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <limits>

namespace ldap_impl {

// The socket is created here, so m_socket is never null; connect() replaces it with a fresh one on
// each call.
LDAPClientImpl::LDAPClientImpl(QObject *parent)
    : LdapClient(parent)
    , m_socket(new LDAPSocket(this))
    , m_bindTimer(new QTimer(this))
{
    m_bindTimer->setSingleShot(true);
    QObject::connect(m_bindTimer, &QTimer::timeout, this, &LDAPClientImpl::onBindTimeout);
    // This connection is made in the constructor, before any result object can connect, so this
    // slot is the first receiver. The direct connection runs it inside the emission, while the
    // referenced message still exists.
    QObject::connect(this, &LDAPClientImpl::newLDAPMessage, this, &LDAPClientImpl::onNewLDAPMessage,
                     Qt::DirectConnection);
}

LDAPClientImpl::~LDAPClientImpl()
{
    // Closing the socket signals it; the client must not hear that half-destroyed.
    m_socket->disconnect();
    delete m_socket;
}

void LDAPClientImpl::connect(const QString &host, quint16 port, bool ssl)
{
    // Does nothing unless the state is Disconnected, so a repeated call while connecting or
    // connected leaves the current socket alone.
    if (m_state != Disconnected)
        return;
    if (port == 389 && ssl)
        qWarning() << "You set LDAP port 389 AND using SSL, double check that you NEED SSL for this port.";
    if (port == 636 && !ssl)
        qWarning() << "You set LDAP port 636 AND NOT using SSL, double check that you DON'T NEED SSL for this port.";

    // The old socket may be the sender of the signal we are called from, so
    // it is silenced and closed now and deleted later.
    m_socket->disconnect();
    m_socket->abort();
    m_socket->deleteLater();
    // Bytes left over from the old connection would otherwise be parsed as the start of the new
    // stream.
    m_receiveBuffer.clear();

    m_socket = new LDAPSocket(this);
    // With SSL, the client counts as ready only once the handshake is done (encrypted()), not at
    // the TCP connect, so no request is written before encryption.
    if (ssl)
        QObject::connect(m_socket, &QSslSocket::encrypted, this, &LDAPClientImpl::onSocketReady);
    else
        QObject::connect(m_socket, &QAbstractSocket::connected, this, &LDAPClientImpl::onSocketReady);
    QObject::connect(m_socket, &QAbstractSocket::errorOccurred, this, &LDAPClientImpl::onSocketError);
    QObject::connect(m_socket, &QAbstractSocket::disconnected, this, &LDAPClientImpl::onSocketDisconnected);
    QObject::connect(m_socket, &QIODevice::readyRead, this, &LDAPClientImpl::onSocketReadyRead);

    if (ssl)
        m_socket->connectToHostEncrypted(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    else
        m_socket->connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

void LDAPClientImpl::bind(const QString &dn, const QString &password)
{
    if (m_state != Connected)
        return;
    if (!dn.isEmpty() && password.isEmpty()) {
        // Servers take a DN without a password as an unauthenticated bind
        // and report success without checking anything.
        qWarning().noquote() << "LDAP bind with an empty password refused, DN: " + dn;
        // No request is sent and no id is taken; the state moves straight to BindFailed.
        setState(BindFailed);
        return;
    }
    send(LDAPMessageBindRequest(takeMessageId(), dn, password));
    // setState() stops this timer on Bound, BindFailed, Disconnected or Error. If the timer fires
    // first, onBindTimeout() turns the client to Error.
    m_bindTimer->start(m_responseTimeoutMs);
}

void LDAPClientImpl::unbind()
{
    if (m_state != Bound)
        return;
    send(LDAPMessageUnbindRequest(takeMessageId()));
    // An unbind request gets no response, so the state drops to Connected at once.
    setState(Connected);
}

LdapSearchResults *LDAPClientImpl::search(const LdapSearchParameters &parameters)
{
    if (m_state != Bound)
        return nullptr;
    // The id is taken once and given to both the request and the result object, so the two agree
    // on the id.
    const qint32 messageId = takeMessageId();
    send(LDAPMessageSearchRequest(messageId, parameters));
    return new LDAPSearchResultsImpl(this, messageId, parameters);
}

LdapOperationResult *LDAPClientImpl::add(const QString &dn, const QList<LdapAttribute> &attributes)
{
    if (m_state != Bound)
        return nullptr;
    // The attributes are checked before an id is taken, so a refused request uses up no id and
    // sends nothing.
    for (const LdapAttribute &attribute : attributes) {
        if (attribute.values().isEmpty()) {
            qCritical().noquote()
                << "Can't do LDAP Add operation with empty LdapAttribute values, LdapAttribute name: "
                    + attribute.name();
            return nullptr;
        }
    }
    const qint32 messageId = takeMessageId();
    send(LDAPMessageAddRequest(messageId, dn, attributes));
    return new LDAPOperationResultImpl(this, messageId);
}

LdapOperationResult *LDAPClientImpl::deleteEntry(const QString &dn)
{
    if (m_state != Bound)
        return nullptr;
    const qint32 messageId = takeMessageId();
    send(LDAPMessageDeleteRequest(messageId, dn));
    return new LDAPOperationResultImpl(this, messageId);
}

LdapOperationResult *LDAPClientImpl::compare(const QString &dn, const QString &attributeDescription,
                                             const LdapAttributeValue &assertionValue)
{
    if (m_state != Bound)
        return nullptr;
    const qint32 messageId = takeMessageId();
    send(LDAPMessageCompareRequest(messageId, dn, attributeDescription, assertionValue));
    return new LDAPOperationResultImpl(this, messageId);
}

LdapOperationResult *LDAPClientImpl::modifyDN(const QString &dn, const QString &newRdn, bool deleteOldRdn,
                                              const QString &newSuperior)
{
    if (m_state != Bound)
        return nullptr;
    const qint32 messageId = takeMessageId();
    send(LDAPMessageModifyDNRequest(messageId, dn, newRdn, deleteOldRdn, newSuperior));
    return new LDAPOperationResultImpl(this, messageId);
}

LdapOperationResult *LDAPClientImpl::modify(const QString &dn, const QList<LdapModifyOption> &changes)
{
    if (m_state != Bound)
        return nullptr;
    for (const LdapModifyOption &change : changes) {
        if (change.attribute().values().isEmpty()) {
            qCritical().noquote()
                << "Can't do LDAP MODIFY operation with empty LdapAttribute values, LdapAttribute name: "
                    + change.attribute().name();
            return nullptr;
        }
    }
    const qint32 messageId = takeMessageId();
    send(LDAPMessageModifyRequest(messageId, dn, changes));
    return new LDAPOperationResultImpl(this, messageId);
}

qint32 LDAPClientImpl::takeMessageId()
{
    const qint32 messageId = m_nextMessageId;
    // Ids stay positive; wrapping takes two billion requests on one connection.
    m_nextMessageId = messageId == std::numeric_limits<qint32>::max() ? 1 : messageId + 1;
    return messageId;
}

void LDAPClientImpl::send(const LDAPMessage &request)
{
    // The request is wrapped in its envelope and handed to the socket's write buffer; the return
    // value of write() is not checked.
    m_socket->write(LDAPMessageEnvelope(request).toByteArray());
}

void LDAPClientImpl::setState(State state)
{
    // The bind timer is stopped on any state that ends a bind wait, even when the state does not
    // change; stateChanged() is emitted only on a real change.
    if (state == Disconnected || state == Error || state == Bound || state == BindFailed)
        m_bindTimer->stop();
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void LDAPClientImpl::enterError()
{
    // A repeated error is ignored, so stateChanged() is emitted once. From here on the socket's
    // signals no longer reach the client.
    if (m_state == Error)
        return;
    m_bindTimer->stop();
    m_state = Error;
    m_socket->disconnect();
    m_receiveBuffer.clear();
    emit stateChanged();
}

void LDAPClientImpl::onSocketReady()
{
    // Error is final, so a late connected() or encrypted() must not bring the client back to
    // Connected.
    if (m_state != Error)
        setState(Connected);
}

void LDAPClientImpl::onSocketError(QAbstractSocket::SocketError error)
{
    // A peer that closes the connection is a disconnection, reported by
    // disconnected() right after this error.
    if (error == QAbstractSocket::RemoteHostClosedError && m_socket->state() != QAbstractSocket::UnconnectedState)
        return;
    enterError();
}

void LDAPClientImpl::onSocketDisconnected()
{
    if (m_state != Error)
        setState(Disconnected);
}

void LDAPClientImpl::onBindTimeout()
{
    // Reaching Disconnected or Error already ends the bind wait, so a late timeout changes
    // nothing.
    if (m_state == Disconnected || m_state == Error)
        return;
    qCritical() << "LDAP bind got no response within" << m_responseTimeoutMs << "ms";
    enterError();
}

void LDAPClientImpl::onSocketReadyRead()
{
    if (m_state == Disconnected || m_state == Error)
        return;
    // Everything available is appended, but at most one envelope is taken per call.
    m_receiveBuffer.append(m_socket->readAll());

    LDAPMessageEnvelope::TakeResult taken = LDAPMessageEnvelope::NeedMoreData;
    const LDAPMessageEnvelope envelope = LDAPMessageEnvelope::takeFromBuffer(m_receiveBuffer, &taken);
    // After an oversized or unreadable length the message boundaries are lost, so the connection
    // cannot be read any further.
    if (taken == LDAPMessageEnvelope::TooLarge || taken == LDAPMessageEnvelope::Malformed) {
        if (taken == LDAPMessageEnvelope::TooLarge)
            qCritical() << "LDAP message longer than" << LDAPMessageEnvelope::MaxContentsLength
                        << "octets, the connection is given up";
        else
            qCritical() << "LDAP message with an unreadable length, the connection is given up";
        enterError();
        return;
    }
    // When there is no whole envelope yet, the bytes stay buffered until the next readyRead.
    if (envelope.isNull())
        return;

    // A receiver of the emission may delete the client; the QPointer lets this method return
    // without touching freed members.
    QPointer<LDAPClientImpl> self(this);
    if (const std::unique_ptr<LDAPMessage> message = LDAPMessage::createFromByteArray(envelope.contents()))
        emit newLDAPMessage(*message);
    if (!self)
        return;
    // Further buffered messages are taken one per event-loop turn, also after
    // a message that could not be decoded.
    QTimer::singleShot(0, this, &LDAPClientImpl::onSocketReadyRead);
}

void LDAPClientImpl::onNewLDAPMessage(const LDAPMessage &message)
{
    // Every other response is left to the result objects connected to the same signal.
    if (message.type() != LDAPMessage::BindResponse)
        return;
    // The type number alone does not prove the class, so the cast is checked before result() is
    // read.
    const auto *response = dynamic_cast<const LDAPMessageBindResponse *>(&message);
    if (response == nullptr)
        return;
    // Only the Success code binds; any other code is logged and ends in BindFailed.
    if (response->result().code() == LdapResultCode::Success) {
        setState(Bound);
        return;
    }
    qDebug().noquote() << "LDAP bind error, result: " + response->result().toString();
    setState(BindFailed);
}

} // namespace ldap_impl
