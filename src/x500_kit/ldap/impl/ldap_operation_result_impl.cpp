/*
 * Tracks one operation other than a search by its message id. The constructor subscribes to the
 * client's state and message signals and starts a single-shot timer set to the client's response
 * timeout. A matching result response ends the operation as Done. A client state of Disconnected,
 * BindFailed or Error, or the timer, ends it as Failed while it is still InProgress. setState
 * emits stateChanged only when the state really changes.
 */
#include "x500_kit/ldap/impl/ldap_operation_result_impl.h"

#include "x500_kit/ldap/impl/ldap_client_impl.h"
#include "x500_kit/ldap/impl/ldap_message_result_responses.h"

#include <QtCore/QDebug>
#include <QtCore/QTimer>

namespace ldap_impl {

LDAPOperationResultImpl::LDAPOperationResultImpl(LDAPClientImpl *client, qint32 messageId)
    : LdapOperationResult(client)
    , m_client(client)
    , m_messageId(messageId)
    , m_timer(new QTimer(this))
{
    // Direct connections run the handlers inside the client's emit, so this object's state is
    // updated before that emit returns.
    QObject::connect(client, &LdapClient::stateChanged, this, &LDAPOperationResultImpl::onClientStateChanged,
                     Qt::DirectConnection);
    QObject::connect(client, &LDAPClientImpl::newLDAPMessage, this, &LDAPOperationResultImpl::onNewLDAPMessage,
                     Qt::DirectConnection);
    m_timer->setSingleShot(true);
    QObject::connect(m_timer, &QTimer::timeout, this, &LDAPOperationResultImpl::onTimeout);
    // The wait is counted from construction.
    m_timer->start(client->responseTimeoutMs());
}

LdapClient *LDAPOperationResultImpl::client() const
{
    return m_client;
}

void LDAPOperationResultImpl::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void LDAPOperationResultImpl::onClientStateChanged()
{
    if (m_state != InProgress)
        return;
    const LdapClient::State clientState = m_client->state();
    if (clientState == LdapClient::Disconnected || clientState == LdapClient::BindFailed
        || clientState == LdapClient::Error) {
        m_timer->stop();
        setState(Failed);
    }
}

void LDAPOperationResultImpl::onNewLDAPMessage(const LDAPMessage &message)
{
    // Messages with other ids are ignored, and so is any further response once the state is Done.
    if (message.messageId() != m_messageId || m_state == Done)
        return;
    switch (message.type()) {
    case LDAPMessage::ModifyResponse:
    case LDAPMessage::AddResponse:
    case LDAPMessage::DelResponse:
    case LDAPMessage::ModifyDNResponse:
    // Only these five response types can finish the operation; bind and search messages with the
    // same id are skipped.
    case LDAPMessage::CompareResponse:
        break;
    default:
        return;
    }
    // The type check alone does not prove the object has a result; the cast confirms it before
    // result() is read.
    const auto *response = dynamic_cast<const LDAPMessageResultResponse *>(&message);
    if (response == nullptr)
        return;
    // The timer is stopped first, so it cannot mark as Failed an operation that has already been
    // answered.
    m_timer->stop();
    m_result = response->result();
    setState(Done);
}

void LDAPOperationResultImpl::onTimeout()
{
    if (m_state != InProgress)
        return;
    qWarning() << "LDAP operation got no response in time, message id:" << m_messageId;
    setState(Failed);
}

} // namespace ldap_impl
