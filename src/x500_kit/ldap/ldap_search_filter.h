#pragma once

#include <QtCore/QtGlobal>

// The base of the search filters; the choice number is the context-specific
// tag number of the filter's alternative in the protocol (3 equality match,
// 7 present). Only the subclasses below are written to the wire.
class LdapSearchFilter
{
public:
    virtual ~LdapSearchFilter() = default;

    qint32 choiceNumber() const { return m_choiceNumber; }

protected:
    explicit LdapSearchFilter(qint32 choiceNumber) : m_choiceNumber(choiceNumber) {}

private:
    qint32 m_choiceNumber;
};
