#pragma once

#include "x500_kit/ldap/ldap_result_code.h"

#include <QtCore/QString>

// The LDAPResult of a directory response: result code, matched DN and
// diagnostic message. The default value is null (code Other), which stands for
// a result read from malformed input or one that has not arrived yet.
class LdapResult
{
public:
    LdapResult() = default;
    LdapResult(LdapResultCode code, const QString &dn, const QString &diagnosticMessage);

    bool isNull() const { return m_isNull; }
    LdapResultCode code() const { return m_code; }
    const QString &dn() const { return m_dn; }
    const QString &diagnosticMessage() const { return m_diagnosticMessage; }

    // "m_code=Success (0), m_dn=..., m_diagnosticMessage=..."
    QString toString() const;

    friend bool operator==(const LdapResult &a, const LdapResult &b) = default;

private:
    bool m_isNull = true;
    LdapResultCode m_code = LdapResultCode::Other;
    QString m_dn;
    QString m_diagnosticMessage;
};
