#pragma once

#include "x500_kit/ldap/ldap_result.h"
#include "x500_kit/ldap/ldap_search_parameters.h"
#include "x500_kit/ldap/ldap_search_result_entry.h"

#include <QtCore/QList>
#include <QtCore/QObject>

class LdapClient;

// The outcome of one search: the entries as they arrive and, at the end, the
// server's result. InProgress until SearchResultDone arrives: Done when its
// code is Success, Failed for any other code (the entries received are kept,
// but they are not the whole answer). Also Failed when the client drops to
// Disconnected, BindFailed or Error, or when no SearchResultDone arrives
// within the search's time limit plus 30 s. A Failed search still becomes
// Done if a successful SearchResultDone arrives later.
class LdapSearchResults : public QObject
{
    Q_OBJECT

public:
    enum State {
        InProgress = 0,
        Done = 1,
        Failed = 2,
    };
    Q_ENUM(State)

    const LdapSearchParameters &parameters() const { return m_parameters; }

    virtual LdapClient *client() const = 0;
    virtual const State &state() const = 0;
    virtual const QList<LdapSearchResultEntry> &entries() const = 0;
    // The SearchResultDone's result; null until it arrives.
    virtual const LdapResult &result() const = 0;

signals:
    void stateChanged();

protected:
    LdapSearchResults(const LdapSearchParameters &parameters, QObject *parent)
        : QObject(parent)
        , m_parameters(parameters)
    {
    }

private:
    LdapSearchParameters m_parameters;
};
