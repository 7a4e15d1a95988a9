#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

// How the sending of one mail ended. Travels in queued and direct signals
// under the meta-type name "SmtpClientError".
class SmtpClientError
{
public:
    enum Value : int {
        NoError = 0,
        ConnectionError = 1,
        AuthError = 2,
        SmtpServerError = 3,
        InconsistentStateError = 4,
    };

    SmtpClientError() = default;
    SmtpClientError(Value value) : m_value(value) {}
    // Keeps any number; name() and errorText() report one outside the enumeration.
    static SmtpClientError fromRawValue(int value);

    int value() const { return m_value; }

    // "NoError", "ConnectionError", ...; a value outside the enumeration logs
    // "Unexpected SmtpClientError::m_value:" at critical level and gives "Unknown(<n>)".
    QString name() const;
    // The user-facing text: empty for NoError, "Unhandled case: <n>" outside the enumeration.
    QString errorText() const;

    friend bool operator==(SmtpClientError a, SmtpClientError b) { return a.m_value == b.m_value; }
    friend bool operator==(SmtpClientError a, Value b) { return a.m_value == b; }

private:
    int m_value = NoError;
};

Q_DECLARE_METATYPE(SmtpClientError)
