#pragma once

#include "x500_kit/ldap/ldap_result.h"

#include <QtCore/QObject>

class LdapClient;

// The outcome of an add, delete, compare, modify or modify-DN operation.
// Done when the response arrives, whatever its code: read the outcome from
// result() (CompareTrue or CompareFalse for a compare). Failed when the client
// drops to Disconnected, BindFailed or Error, or when no response arrives
// within 30 s; a Failed operation still becomes Done if its response arrives
// later.
class LdapOperationResult : public QObject
{
    Q_OBJECT

public:
    enum State {
        InProgress = 0,
        Done = 1,
        Failed = 2,
    };
    Q_ENUM(State)

    virtual LdapClient *client() const = 0;
    virtual const State &state() const = 0;
    // Null until the response arrives.
    virtual const LdapResult &result() const = 0;

signals:
    void stateChanged();

protected:
    explicit LdapOperationResult(QObject *parent) : QObject(parent) {}
};
