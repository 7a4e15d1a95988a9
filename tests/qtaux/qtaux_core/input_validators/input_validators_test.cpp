/*
 * Table-driven tests of the input validators. Each case feeds text to validate() and checks all
 * four fields of the result: the valid flag, the returned input, the message and the color.
 * UserNameInputValidator lower-cases and drops rejected characters from the input it returns.
 * PasswordInputValidator returns the input unchanged and, at level 1, puts a strength report in
 * the message and color of a valid result. AbstractInputValidator checks lengths only. The
 * PasswordStrength tests fix its value/name/color table, its handling of out-of-range values and
 * its scoring by estimated bits.
 */
#include "qtaux/qtaux_core/input_validators/password_input_validator.h"
#include "qtaux/qtaux_core/input_validators/password_strength.h"
#include "qtaux/qtaux_core/input_validators/user_name_input_validator.h"

#include "log_capture.h"

#include <gtest/gtest.h>

namespace {

// The color of every result that is not a strength report, whether valid or not.
const QString kRed = QStringLiteral("#ff0000");

struct ValidationCase
{
    const char *name;
    QString text;
    bool isValid;
    QString input;
    QString message;
    QString color;
};

// Each field is checked on its own, tagged with the case name, so a failure points at both the row
// and the field.
void expectResult(const InputValidationResult &result, const ValidationCase &c)
{
    EXPECT_EQ(result.isValid(), c.isValid) << c.name;
    EXPECT_EQ(result.input(), c.input) << c.name;
    EXPECT_EQ(result.message(), c.message) << c.name;
    EXPECT_EQ(result.color(), c.color) << c.name;
}

QString latin1(const char *text)
{
    return QString::fromLatin1(text);
}

TEST(InputValidatorsTest, UserNames)
{
    const QString name128(128, QLatin1Char('A'));
    // Already lower-case, so the expected unchanged input holds whether or not a too-long name is
    // lower-cased.
    const QString name129(129, QLatin1Char('a'));
    // All 94 printable ASCII characters from '!' to '~'; the space is excluded.
    const QString allPrintable = [] {
        QString s;
        for (char16_t c = 0x21; c <= 0x7E; ++c)
            s += QChar(c);
        return s;
    }();
    // When the text holds both a space and another bad character, the space message is the one
    // reported. Rejected names still come back lower-cased with their bad characters removed, so "
    // " returns an empty input.
    const ValidationCase cases[] = {
        {"mixed case comes back lower-cased", latin1("John.Doe"), true, latin1("john.doe"), QString(), kRed},
        {"all printable ASCII", allPrintable, true, allPrintable.toLower(), QString(), kRed},
        {"one character", latin1("X"), true, latin1("x"), QString(), kRed},
        {"128 characters", name128, true, name128.toLower(), QString(), kRed},
        {"empty", QString(), false, QString(), latin1("Must be min 1 character(s) long"), kRed},
        {"129 characters", name129, false, name129, latin1("Must be max 128 character(s) long"), kRed},
        // A space is printable: the message says that it is the problem.
        {"two words", latin1("John Doe"), false, latin1("johndoe"), latin1("A user name may not contain spaces"), kRed},
        {"only a blank", latin1(" "), false, QString(), latin1("A user name may not contain spaces"), kRed},
        {"space and beyond ASCII", QString::fromUtf8("J\xC3\xBC rgen"), false, latin1("jrgen"),
         latin1("A user name may not contain spaces"), kRed},
        {"tab and DEL", latin1("a\tb\x7F"), false, latin1("ab"), latin1("A user name may contain printable ASCII characters only"), kRed},
        {"beyond ASCII", QString::fromUtf8("J\xC3\xBCrgen"), false, latin1("jrgen"),
         latin1("A user name may contain printable ASCII characters only"), kRed},
        // Non-ASCII capitals are dropped, not lower-cased by Unicode rules.
        {"Kelvin sign", QString::fromUtf8("\xE2\x84\xAA" "a"), false, latin1("a"),
         latin1("A user name may contain printable ASCII characters only"), kRed},
    };
    UserNameInputValidator validator;
    for (const ValidationCase &c : cases)
        expectResult(validator.validate(c.text), c);

    EXPECT_EQ(validator.hintText(),
              latin1("Username must be unique, from 1 to 128 characters long and contain printable ASCII characters "
                     "only, without spaces."));
}

TEST(InputValidatorsTest, Passwords)
{
    const QString strengthPrefix = latin1("Strength: ");
    const QString password128(128, QLatin1Char('p'));
    const ValidationCase cases[] = {
        {"empty", QString(), false, QString(), latin1("Must be min 1 character(s) long"), kRed},
        {"129 characters", QString(129, QLatin1Char('p')), false, QString(129, QLatin1Char('p')),
         latin1("Must be max 128 character(s) long"), kRed},
        {"blank", latin1("pass word"), false, latin1("pass word"), latin1("A password may not contain spaces"), kRed},
        {"tab", latin1("pass\tword"), false, latin1("pass\tword"),
         latin1("A password may contain only Latin letters, digits and printable ASCII symbols"), kRed},
        {"beyond ASCII", QString::fromUtf8("pa\xC3\x9F"), false, QString::fromUtf8("pa\xC3\x9F"),
         latin1("A password may contain only Latin letters, digits and printable ASCII symbols"), kRed},
        // The strength reports, but never refuses.
        {"twelve equal letters", latin1("aaaaaaaaaaaa"), true, latin1("aaaaaaaaaaaa"), strengthPrefix + latin1("Very weak"),
         latin1("#ff8000")},
        {"128 equal letters", password128, true, password128, strengthPrefix + latin1("Very weak"), latin1("#ff8000")},
        {"8 of lower and digits", latin1("abcd1234"), true, latin1("abcd1234"), strengthPrefix + latin1("Weak"),
         latin1("#ffb000")},
        {"12 of lower and digits", latin1("abcdef123456"), true, latin1("abcdef123456"),
         strengthPrefix + latin1("Strong"), latin1("#a8f000")},
        {"8 of all classes", latin1("aB3$eF7&"), true, latin1("aB3$eF7&"), strengthPrefix + latin1("Reasonable"),
         latin1("#d8d800")},
        {"12 of all classes", latin1("aB3$eF7&hJ9!"), true, latin1("aB3$eF7&hJ9!"),
         strengthPrefix + latin1("Very strong"), latin1("#00e000")},
    };
    // Level 1 applies the character rules and reports strength on success.
    PasswordInputValidator validator(1);
    for (const ValidationCase &c : cases)
        expectResult(validator.validate(c.text), c);

    EXPECT_EQ(validator.hintText(),
              latin1("Password must be from 1 to 128 characters long and contain only Latin letters, digits and "
                     "printable ASCII symbols, without spaces."));

    // Level 0: lengths only, any characters, no strength report.
    PasswordInputValidator lengthsOnly(0);
    // At level 0 even a space passes, and a valid result has an empty message.
    expectResult(lengthsOnly.validate(latin1("pass word")),
                 {"level 0", QString(), true, latin1("pass word"), QString(), kRed});
    expectResult(lengthsOnly.validate(QString()),
                 {"level 0 empty", QString(), false, QString(), latin1("Must be min 1 character(s) long"), kRed});
}

TEST(InputValidatorsTest, LengthCheckAlone)
{
    // Lengths 2 to 3 with no character rules, so " \t " is valid because whitespace counts like
    // any other character.
    AbstractInputValidator validator(2, 3);
    expectResult(validator.validate(latin1("ab c")), {"", {}, false, latin1("ab c"), latin1("Must be max 3 character(s) long"), kRed});
    expectResult(validator.validate(latin1("a")), {"", {}, false, latin1("a"), latin1("Must be min 2 character(s) long"), kRed});
    expectResult(validator.validate(latin1(" \t ")), {"", {}, true, latin1(" \t "), QString(), kRed});
    // Lengths count UTF-16 code units: one emoji is two.
    expectResult(validator.validate(QString::fromUtf8("\xF0\x9F\x98\x80")),
                 {"", {}, true, QString::fromUtf8("\xF0\x9F\x98\x80"), QString(), kRed});
    EXPECT_EQ(validator.hintText(), latin1("The field must be from 2 to 3 characters long."));
}

TEST(InputValidatorsTest, PasswordStrengthTable)
{
    struct Row
    {
        int value;
        const char *name;
        const char *color;
        const char *displayName;
    };
    // Values 0 to 5 with their enum name, color and display text; fromInt must map each one
    // without logging.
    const Row rows[] = {
        {0, "Unacceptable", "#ff0000", "Unacceptable"}, {1, "VeryWeak", "#ff8000", "Very weak"},
        {2, "Weak", "#ffb000", "Weak"},                  {3, "Reasonable", "#d8d800", "Reasonable"},
        {4, "Strong", "#a8f000", "Strong"},              {5, "VeryStrong", "#00e000", "Very strong"},
    };
    for (const Row &row : rows) {
        LogCapture log;
        const PasswordStrength strength = PasswordStrength::fromInt(row.value);
        EXPECT_EQ(strength.value(), row.value);
        EXPECT_EQ(strength.name(), latin1(row.name));
        EXPECT_EQ(strength.color(), latin1(row.color));
        EXPECT_EQ(strength.displayName(), latin1(row.displayName));
        EXPECT_TRUE(log.entries().isEmpty());
    }

    // Out of range, fromInt falls back to Unacceptable and logs "Unexpected value". A
    // PasswordStrength constructed directly keeps the raw value: its name and display name become
    // the number, its color is empty, and a critical "Unexpected m_value" line is logged.
    for (int outside : {6, -1, 1000}) {
        LogCapture log;
        const PasswordStrength fallback = PasswordStrength::fromInt(outside);
        EXPECT_EQ(fallback, PasswordStrength(PasswordStrength::Unacceptable));
        EXPECT_EQ(fallback.color(), kRed);
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected value: %1").arg(outside)));

        const PasswordStrength raw(outside);
        EXPECT_EQ(raw.name(), QString::number(outside));
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected m_value: %1").arg(outside)));
        EXPECT_TRUE(raw.color().isEmpty());
        EXPECT_EQ(raw.displayName(), QString::number(outside));
    }
}

TEST(InputValidatorsTest, StrengthScoring)
{
    struct Case
    {
        const char *password;
        PasswordStrength::Value expected;
    };
    // bits = collapsed length x log2(alphabet); every 15 bits one step.
    const Case cases[] = {
        {"", PasswordStrength::VeryWeak},
        {"a", PasswordStrength::VeryWeak},
        {"aaaaaaaaaaaa", PasswordStrength::VeryWeak},     // collapses to "a"
        {"abcdef", PasswordStrength::VeryWeak},           // 6 x 4.70 = 28.2
        {"abcdefg", PasswordStrength::Weak},              // 7 x 4.70 = 32.9
        {"aabbccddeeffgg", PasswordStrength::Weak},       // collapses to "abcdefg"
        {"abababababab", PasswordStrength::Reasonable},   // only neighbours collapse: 12 x 4.70 = 56.4
        {"abcd1234", PasswordStrength::Weak},             // 8 x log2(36) = 41.4
        {"abcdef123456", PasswordStrength::Strong},       // 12 x log2(36) = 62.0
        {"1234", PasswordStrength::VeryWeak},             // 4 x log2(10) = 13.3
        {"!!!!@@@@", PasswordStrength::VeryWeak},         // "!@": 2 x 5 = 10
        {"aB3$eF7&", PasswordStrength::Reasonable},       // 8 x log2(94) = 52.4
        {"aB3$eF7&hJ9!", PasswordStrength::VeryStrong},   // 12 x 6.55 = 78.7
    };
    // The class sizes behind the examples are lower 26, digits 10, symbols 32 and all four
    // together 94. The steps are VeryWeak below 30 bits, Weak from 30, Reasonable from 45, Strong
    // from 60 and VeryStrong from 75; so "abcdef" at 28.2 is VeryWeak and "abcdefg" at 32.9 is
    // Weak. Even the empty password scores VeryWeak, not Unacceptable.
    for (const Case &c : cases)
        EXPECT_EQ(PasswordStrength::fromPassword(latin1(c.password)).value(), int(c.expected)) << c.password;

    // Characters outside the four classes lengthen the text but add no alphabet.
    EXPECT_EQ(PasswordStrength::fromPassword(QString::fromUtf8("\xC3\xA9\xC3\xA8")).value(), int(PasswordStrength::VeryWeak));
    // A long run counts once: "aB1!" scores 4 x log2(94) = 26.2.
    EXPECT_EQ(PasswordStrength::fromPassword(QString(100000, QLatin1Char('a')) + latin1("B1!")).value(),
              int(PasswordStrength::VeryWeak));
}

} // namespace
