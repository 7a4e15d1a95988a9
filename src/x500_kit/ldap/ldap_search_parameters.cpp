/*
 * Stores the search arguments as given, with two exceptions. A negative size or time limit is
 * raised to 0 by std::max: -5 becomes 0, which means no limit. The filter pointer is moved in
 * rather than copied.
 */
#include "x500_kit/ldap/ldap_search_parameters.h"

#include <algorithm>

LdapSearchParameters::LdapSearchParameters(const QString &baseObject, qint32 scope, qint32 derefAliases,
                                           qint32 sizeLimit, qint32 timeLimit, bool typesOnly,
                                           std::shared_ptr<const LdapSearchFilter> filter,
                                           const QStringList &attributes)
    : m_baseObject(baseObject)
    , m_scope(scope)
    , m_derefAliases(derefAliases)
    , m_sizeLimit(std::max(sizeLimit, 0))
    , m_timeLimit(std::max(timeLimit, 0))
    , m_typesOnly(typesOnly)
    , m_filter(std::move(filter))
    , m_attributes(attributes)
{
}
