/*
 * Turns a password into a strength from its estimated entropy, and maps a strength number to its
 * name, its display colour and its localized display name. Numbers enter either unchecked through
 * the constructor or checked through fromInt. name, color and displayName each cope with values
 * outside 0 to 5.
 */
#include "qtaux/qtaux_core/input_validators/password_strength.h"

#include "qtaux/qtaux_core/input_validators/input_validator_texts.h"

#include <QtCore/QDebug>

#include <cmath>

namespace {

// Printable ASCII (0x21 to 0x7E) that is neither a letter nor a digit: 32 characters.
bool isSpecialCharacter(char16_t c)
{
    // Letters and digits are excluded, so only punctuation and symbols count as special.
    return c >= 0x21 && c <= 0x7E && !(c >= u'0' && c <= u'9') && !(c >= u'A' && c <= u'Z')
        && !(c >= u'a' && c <= u'z');
}

} // namespace

PasswordStrength PasswordStrength::fromInt(int value)
{
    // Out-of-range numbers are logged and mapped to Unacceptable rather than kept.
    if (value >= Unacceptable && value <= VeryStrong)
        return PasswordStrength(value);
    qCritical() << "Unexpected value:" << value;
    return PasswordStrength(Unacceptable);
}

PasswordStrength PasswordStrength::fromPassword(const QString &password)
{
    // Collapse runs of one repeated character: "aaab" counts as "ab".
    qsizetype n = 0;
    bool hasDigit = false;
    bool hasUpper = false;
    bool hasLower = false;
    bool hasSpecial = false;
    char16_t previous = 0;
    for (qsizetype i = 0; i < password.size(); ++i) {
        const char16_t c = password.at(i).unicode();
        // Only counted characters update previous, and a skipped repeat equals previous anyway, so
        // one comparison covers the whole run.
        if (i > 0 && c == previous)
            continue;
        previous = c;
        ++n;
        // A character outside ASCII still counts toward n but adds no class; "éé" alone has an
        // empty alphabet and scores 0 bits.
        if (c >= u'0' && c <= u'9')
            hasDigit = true;
        else if (c >= u'A' && c <= u'Z')
            hasUpper = true;
        else if (c >= u'a' && c <= u'z')
            hasLower = true;
        else if (isSpecialCharacter(c))
            hasSpecial = true;
    }

    // "Passw0rd!" collapses "ss" to 8 characters and uses all four classes, giving alphabet 94.
    const int alphabetSize = (hasDigit ? 10 : 0) + (hasUpper ? 26 : 0) + (hasLower ? 26 : 0) + (hasSpecial ? 32 : 0);
    // log2(alphabet^n) without forming the power; an empty alphabet scores lowest.
    const double bits = alphabetSize > 0 ? static_cast<double>(n) * std::log2(static_cast<double>(alphabetSize)) : 0.0;
    // Every 15 bits make one step: "Passw0rd!" has 8 × log2(94) ≈ 52.4 bits, so 52.4 / 15 ≈ 3.5,
    // which truncates to 3, Reasonable.
    const double steps = std::trunc(bits / 15.0);
    int strength = VeryStrong;
    // Steps of 5 or more cap at VeryStrong, for example 12 distinct all-class characters at about
    // 78.7 bits. Step 0, as in "abc" at about 14.1 bits or an empty password, is raised to
    // VeryWeak.
    if (steps < static_cast<double>(VeryStrong))
        strength = steps < static_cast<double>(VeryWeak) ? int(VeryWeak) : static_cast<int>(steps);
    return fromInt(strength);
}

// The switch has no default, so values outside the enumeration fall through to the log and the
// number.
QString PasswordStrength::name() const
{
    switch (m_value) {
    case Unacceptable: return QStringLiteral("Unacceptable");
    case VeryWeak: return QStringLiteral("VeryWeak");
    case Weak: return QStringLiteral("Weak");
    case Reasonable: return QStringLiteral("Reasonable");
    case Strong: return QStringLiteral("Strong");
    case VeryStrong: return QStringLiteral("VeryStrong");
    }
    qCritical() << "Unexpected m_value:" << m_value;
    return QString::number(m_value);
}

QString PasswordStrength::color() const
{
    switch (m_value) {
    case Unacceptable: return QStringLiteral("#ff0000");
    case VeryWeak: return QStringLiteral("#ff8000");
    case Weak: return QStringLiteral("#ffb000");
    case Reasonable: return QStringLiteral("#d8d800");
    case Strong: return QStringLiteral("#a8f000");
    case VeryStrong: return QStringLiteral("#00e000");
    }
    // Values outside 0 to 5 get no colour.
    return QString();
}

QString PasswordStrength::displayName() const
{
    // A value from the unchecked constructor may lie outside 0 to 5; it is shown by name(), i.e.
    // as its number, because strengthName would give an empty table.
    if (m_value < Unacceptable || m_value > VeryStrong)
        return name();
    return localized_text::choose(input_validator_texts::strengthName(m_value));
}
