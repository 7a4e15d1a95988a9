#pragma once

#include "x500_kit/ldap/ldap_search_filter.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

// The arguments of a search. Limits are in entries and seconds, 0 meaning
// none; a negative limit is stored as 0. A search without a filter is sent
// without any contents, which directories refuse.
class LdapSearchParameters
{
public:
    enum Scope : qint32 {
        BaseObject = 0,
        SingleLevel = 1,
        WholeSubtree = 2,
    };

    enum DerefAliases : qint32 {
        NeverDerefAliases = 0,
        DerefInSearching = 1,
        DerefFindingBaseObj = 2,
        DerefAlways = 3,
    };

    LdapSearchParameters() = default;
    LdapSearchParameters(const QString &baseObject, qint32 scope, qint32 derefAliases, qint32 sizeLimit,
                         qint32 timeLimit, bool typesOnly, std::shared_ptr<const LdapSearchFilter> filter,
                         const QStringList &attributes);

    const QString &baseObject() const { return m_baseObject; }
    qint32 scope() const { return m_scope; }
    qint32 derefAliases() const { return m_derefAliases; }
    qint32 sizeLimit() const { return m_sizeLimit; }
    qint32 timeLimit() const { return m_timeLimit; }
    bool typesOnly() const { return m_typesOnly; }
    const std::shared_ptr<const LdapSearchFilter> &filter() const { return m_filter; }
    const QStringList &attributes() const { return m_attributes; }

private:
    QString m_baseObject;
    qint32 m_scope = BaseObject;
    qint32 m_derefAliases = NeverDerefAliases;
    qint32 m_sizeLimit = 0;
    qint32 m_timeLimit = 0;
    bool m_typesOnly = false;
    std::shared_ptr<const LdapSearchFilter> m_filter;
    QStringList m_attributes;
};
