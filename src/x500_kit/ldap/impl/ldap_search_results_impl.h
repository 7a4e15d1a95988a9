#pragma once

#include "x500_kit/ldap/ldap_search_results.h"

#include <QtCore/QList>

class QTimer;

namespace ldap_impl {

class LDAPClientImpl;
class LDAPMessage;

// Collects the entries of one search by its message id and ends with its
// SearchResultDone (see LdapSearchResults). A child of the client.
class LDAPSearchResultsImpl : public LdapSearchResults
{
    Q_OBJECT

public:
    LDAPSearchResultsImpl(LDAPClientImpl *client, qint32 messageId, const LdapSearchParameters &parameters);

    LdapClient *client() const override;
    const State &state() const override { return m_state; }
    const QList<LdapSearchResultEntry> &entries() const override { return m_entries; }
    const LdapResult &result() const override { return m_result; }

    qint32 messageId() const { return m_messageId; }

private:
    void onClientStateChanged();
    void onNewLDAPMessage(const ldap_impl::LDAPMessage &message);
    void onTimeout();
    void setState(State state);

    LDAPClientImpl *m_client;
    State m_state = InProgress;
    qint32 m_messageId;
    QList<LdapSearchResultEntry> m_entries;
    LdapResult m_result;
    QTimer *m_timer;
};

} // namespace ldap_impl
