/*
 * Collects the answers of one search by message id. Each SearchResultEntry message adds an entry,
 * and the SearchResultDone message ends the search: Done on Success, Failed with a warning
 * otherwise. A single-shot timer, or a client state of Disconnected, BindFailed or Error, ends a
 * search that is still InProgress as Failed. setState emits stateChanged only when the state
 * really changes.
 */
#include "x500_kit/ldap/impl/ldap_search_results_impl.h"

#include "x500_kit/ldap/impl/ldap_client_impl.h"
#include "x500_kit/ldap/impl/ldap_message_result_responses.h"
#include "x500_kit/ldap/impl/ldap_message_search_result_entry.h"

#include <QtCore/QDebug>
#include <QtCore/QTimer>

#include <algorithm>

namespace ldap_impl {

LDAPSearchResultsImpl::LDAPSearchResultsImpl(LDAPClientImpl *client, qint32 messageId,
                                             const LdapSearchParameters &parameters)
    : LdapSearchResults(parameters, client)
    , m_client(client)
    , m_messageId(messageId)
    , m_timer(new QTimer(this))
{
    QObject::connect(client, &LdapClient::stateChanged, this, &LDAPSearchResultsImpl::onClientStateChanged,
                     Qt::DirectConnection);
    QObject::connect(client, &LDAPClientImpl::newLDAPMessage, this, &LDAPSearchResultsImpl::onNewLDAPMessage,
                     Qt::DirectConnection);
    // The server's own time limit plus the grace of every request.
    const qint64 timeoutMs = qint64(parameters.timeLimit()) * 1000 + client->responseTimeoutMs();
    m_timer->setSingleShot(true);
    QObject::connect(m_timer, &QTimer::timeout, this, &LDAPSearchResultsImpl::onTimeout);
    // Clamped because QTimer::start takes an int number of milliseconds; a very large time limit
    // would not fit otherwise.
    m_timer->start(int(std::min<qint64>(timeoutMs, std::numeric_limits<int>::max())));
}

LdapClient *LDAPSearchResultsImpl::client() const
{
    return m_client;
}

void LDAPSearchResultsImpl::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void LDAPSearchResultsImpl::onClientStateChanged()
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

void LDAPSearchResultsImpl::onNewLDAPMessage(const LDAPMessage &message)
{
    if (message.messageId() != m_messageId)
        return;
    // Entries are taken without any state check; a message of this type that is not an
    // LDAPMessageSearchResultEntry object is skipped.
    if (message.type() == LDAPMessage::SearchResultEntry) {
        if (const auto *entry = dynamic_cast<const LDAPMessageSearchResultEntry *>(&message))
            m_entries.append(entry->entry());
        return;
    }
    // A second SearchResultDone after Done is ignored, and any other message type with this id is
    // too.
    if (message.type() != LDAPMessage::SearchResultDone || m_state == Done)
        return;
    const auto *done = dynamic_cast<const LDAPMessageSearchResultDone *>(&message);
    if (done == nullptr)
        return;
    // Stopped before the state changes, so a late timeout finds the search no longer InProgress.
    m_timer->stop();
    m_result = done->result();
    // Any code other than Success counts as Failed, even when entries arrived; the entries and the
    // result stay readable.
    if (m_result.code() == LdapResultCode::Success) {
        setState(Done);
    } else {
        qWarning().noquote() << "LDAP search ended with " + m_result.toString();
        setState(Failed);
    }
}

void LDAPSearchResultsImpl::onTimeout()
{
    if (m_state != InProgress)
        return;
    qWarning() << "LDAP search got no final response in time, message id:" << m_messageId;
    setState(Failed);
}

} // namespace ldap_impl
