#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

// Whether clients may register new users themselves, and whether such a
// registration must prove its e-mail address.
//
// Byte form: an ArgList of two Bools in member order. The null record writes
// two false values.
class UserSelfRegistrationOptions
{
public:
    // The null record.
    UserSelfRegistrationOptions() = default;
    UserSelfRegistrationOptions(bool isUserSelfRegistrationEnabled, bool isEmailVerificationRequired);

    // Both off; built once, shared by all callers.
    static const UserSelfRegistrationOptions &defaultOptions();

    // Bytes that cannot be read log the reader's error at critical level and
    // give the null record.
    [[nodiscard]] static UserSelfRegistrationOptions fromByteArray(const QByteArray &bytes);
    QByteArray toByteArray() const;

    QString toString() const;

    bool isNull() const { return m_isNull; }
    bool isUserSelfRegistrationEnabled() const { return m_isUserSelfRegistrationEnabled; }
    bool isEmailVerificationRequired() const { return m_isEmailVerificationRequired; }

private:
    bool m_isNull = true;
    bool m_isUserSelfRegistrationEnabled = false;
    bool m_isEmailVerificationRequired = false;
};
