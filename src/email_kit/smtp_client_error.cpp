/*
 * Maps an SmtpClientError's number to its name and user text through one table indexed by that
 * number and checked at compile time; numbers outside the table get formatted fallback texts.
 */
#include "email_kit/smtp_client_error.h"

#include <QtCore/QDebug>

#include <array>

namespace {

struct SmtpClientErrorEntry
{
    SmtpClientError::Value value;
    const char *name;
    const char *text;
};

// Each entry's position must equal its value, so a new enumerator needs an entry at the matching
// index, or the static_assert below fails the build.
constexpr std::array<SmtpClientErrorEntry, 5> SmtpClientErrorTable{{
    {SmtpClientError::NoError, "NoError", ""},
    {SmtpClientError::ConnectionError, "ConnectionError", "Connection to SMTP server failed"},
    {SmtpClientError::AuthError, "AuthError", "Authentication to SMTP server failed"},
    {SmtpClientError::SmtpServerError, "SmtpServerError", "SMTP server internal error occurred"},
    {SmtpClientError::InconsistentStateError, "InconsistentStateError", "Inconsistent state error"},
}};

constexpr bool smtpClientErrorTableIsInOrder()
{
    for (size_t i = 0; i < SmtpClientErrorTable.size(); ++i) {
        if (static_cast<size_t>(SmtpClientErrorTable[i].value) != i)
            return false;
    }
    return true;
}
static_assert(smtpClientErrorTableIsInOrder(), "SmtpClientErrorTable is indexed by value");

const SmtpClientErrorEntry *findSmtpClientErrorEntry(int value)
{
    // Negative or too-large numbers give null and the caller's fallback text; for example, 5 is
    // out of range with five entries.
    if (value < 0 || static_cast<size_t>(value) >= SmtpClientErrorTable.size())
        return nullptr;
    return &SmtpClientErrorTable[static_cast<size_t>(value)];
}

} // namespace

SmtpClientError SmtpClientError::fromRawValue(int value)
{
    SmtpClientError error;
    error.m_value = value;
    return error;
}

QString SmtpClientError::name() const
{
    if (const SmtpClientErrorEntry *entry = findSmtpClientErrorEntry(m_value))
        return QString::fromLatin1(entry->name);
    // Only name() logs an unknown number; errorText() returns its fallback silently.
    qCritical() << "Unexpected SmtpClientError::m_value:" << m_value;
    return QStringLiteral("Unknown(%1)").arg(m_value);
}

QString SmtpClientError::errorText() const
{
    if (const SmtpClientErrorEntry *entry = findSmtpClientErrorEntry(m_value))
        return QString::fromLatin1(entry->text);
    return QStringLiteral("Unhandled case: %1").arg(m_value);
}
