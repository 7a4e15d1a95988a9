#pragma once

#include "x500_kit/ldap/ldap_attribute.h"
#include "x500_kit/ldap/ldap_attribute_value.h"
#include "x500_kit/ldap/ldap_modify_option.h"
#include "x500_kit/ldap/ldap_search_parameters.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

class LdapOperationResult;
class LdapSearchResults;

// An asynchronous client of one directory server over one connection, plain
// or TLS from the first octet. Every call returns at once; the outcome
// arrives as stateChanged() of the client and of the returned result object.
//
// Lifecycle: Disconnected --connect()--> Connected (socket ready)
// --bind()--> Bound or BindFailed (on the BindResponse); unbind() goes back
// to Connected. A dropped connection gives Disconnected, after which
// connect() may be called again. A socket error, an unreadable or oversized
// message, or a bind without an answer within 30 s gives Error, which is
// final: discard the client and make a new one. A bind with a DN and an empty
// password is never sent (it would be an unauthenticated bind): it gives
// BindFailed at once.
//
// Operations are allowed only when Bound; otherwise they send nothing, use no
// message id and return no object. Result objects are children of the client
// and may be deleted earlier by the caller. Main thread only.
class LdapClient : public QObject
{
    Q_OBJECT

public:
    enum State {
        Disconnected = 0,
        Connected = 1,
        Bound = 2,
        BindFailed = 3,
        Error = 4,
    };
    Q_ENUM(State)

    static LdapClient *create(QObject *parent);

    virtual void connect(const QString &host, quint16 port, bool ssl) = 0;
    virtual void bind(const QString &dn, const QString &password) = 0;
    virtual void unbind() = 0;
    virtual LdapSearchResults *search(const LdapSearchParameters &parameters) = 0;
    // Refuses (no object) a list holding an attribute without values.
    virtual LdapOperationResult *add(const QString &dn, const QList<LdapAttribute> &attributes) = 0;
    virtual LdapOperationResult *deleteEntry(const QString &dn) = 0;
    virtual LdapOperationResult *compare(const QString &dn, const QString &attributeDescription,
                                         const LdapAttributeValue &assertionValue) = 0;
    virtual LdapOperationResult *modifyDN(const QString &dn, const QString &newRdn, bool deleteOldRdn,
                                          const QString &newSuperior) = 0;
    // Refuses (no object) a change whose attribute has no values.
    virtual LdapOperationResult *modify(const QString &dn, const QList<LdapModifyOption> &changes) = 0;
    virtual State state() const = 0;

signals:
    void stateChanged();

protected:
    explicit LdapClient(QObject *parent) : QObject(parent) {}
};
