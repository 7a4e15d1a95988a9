#pragma once

#include <QtCore/QString>

// How hard a password is to guess, from Unacceptable (0) to VeryStrong (5).
class PasswordStrength
{
public:
    enum Value : int {
        Unacceptable = 0,
        VeryWeak = 1,
        Weak = 2,
        Reasonable = 3,
        Strong = 4,
        VeryStrong = 5,
    };

    // Takes the number unchecked; use fromInt() for numbers from outside.
    constexpr PasswordStrength(int value = Unacceptable) : m_value(value) {}

    // 0 to 5 give their strength; any other number logs "Unexpected value:" at
    // critical level and gives Unacceptable.
    static PasswordStrength fromInt(int value);

    // Scores the password by its entropy: runs of one repeated character count
    // once, the alphabet is the sum of the character classes used (digits 10,
    // upper-case 26, lower-case 26, printable ASCII specials 32), and every
    // 15 bits make one step, from VeryWeak up to VeryStrong. Never gives
    // Unacceptable.
    static PasswordStrength fromPassword(const QString &password);

    int value() const { return m_value; }

    // "Unacceptable", "VeryWeak", ...; the decimal number (logged as
    // "Unexpected m_value:") for a value outside the enumeration.
    QString name() const;
    // "#rrggbb" from red (Unacceptable) to green (VeryStrong); "" outside.
    QString color() const;
    // The name to show a person, in the validators' language ("Very weak").
    QString displayName() const;

    friend constexpr bool operator==(PasswordStrength a, PasswordStrength b) { return a.m_value == b.m_value; }

private:
    int m_value;
};
