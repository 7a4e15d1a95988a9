#pragma once

#include "x500_kit/ldap/ldap_operation_result.h"

class QTimer;

namespace ldap_impl {

class LDAPClientImpl;
class LDAPMessage;

// Waits for the response of one add, delete, compare, modify or modify-DN
// request by its message id (see LdapOperationResult). A child of the client.
class LDAPOperationResultImpl : public LdapOperationResult
{
    Q_OBJECT

public:
    LDAPOperationResultImpl(LDAPClientImpl *client, qint32 messageId);

    LdapClient *client() const override;
    const State &state() const override { return m_state; }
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
    LdapResult m_result;
    QTimer *m_timer;
};

} // namespace ldap_impl
