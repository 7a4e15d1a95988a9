/*
 * Holds the validators' message tables, one static LocalizedText per message, built on first use
 * and keyed by language number. Every table goes through withEmptyLanguages, and
 * localized_text::choose then maps an empty or missing entry to the English text. strengthName
 * builds a fresh table on each call from one row of its name array, so the strength numbers 0 to 5
 * pick the row directly.
 */
#include "qtaux/qtaux_core/input_validators/input_validator_texts.h"

#include <iterator>

namespace input_validator_texts {

namespace {

// Languages without texts of their own are listed with empty texts, so they
// fall back to English.
LocalizedText withEmptyLanguages(LocalizedText text)
{
    // insert replaces any existing entry, so a table that listed 2, 4 or 8 would lose that text
    // here; none of the tables below do.
    for (int language : {2, 4, 8})
        text.insert(language, QString());
    return text;
}

} // namespace

const LocalizedText &lengthHint()
{
    // Built once on first call and returned by reference, so callers share one table. Each text
    // keeps its %1 and %2 for QString::arg.
    static const LocalizedText text = withEmptyLanguages({
        {0, QStringLiteral("Das Feld muss zwischen %1 und %2 Zeichen lang sein.")},
        {1, QStringLiteral("The field must be from %1 to %2 characters long.")},
        {3, QStringLiteral("Le champ doit contenir entre %1 et %2 \u200B\u200Bcaractères.")},
        {6, QStringLiteral("Поле должно иметь длину от %1 до %2 символов.")},
        {7, QStringLiteral("Alan %1 ile %2 karakter uzunluğunda olmalıdır.")},
        {9, QStringLiteral("该字段的长度必须为 %1 到 %2 个字符。")},
    });
    return text;
}

const LocalizedText &tooShort()
{
    static const LocalizedText text = withEmptyLanguages({
        {0, QStringLiteral("Muss mindestens %1 Zeichen lang sein")},
        {1, QStringLiteral("Must be min %1 character(s) long")},
        {3, QStringLiteral("Doit comporter au moins %1 caractères")},
        {6, QStringLiteral("Должно быть не менее %1 символов")},
        {7, QStringLiteral("En az %1 karakter uzunluğunda olmalıdır")},
        {9, QStringLiteral("长度必须至少为 %1 个字符")},
    });
    return text;
}

const LocalizedText &tooLong()
{
    static const LocalizedText text = withEmptyLanguages({
        {0, QStringLiteral("Darf maximal %1 Zeichen lang sein")},
        {1, QStringLiteral("Must be max %1 character(s) long")},
        {3, QStringLiteral("Doit contenir au maximum %1 caractère(s)")},
        {6, QStringLiteral("Должно быть не более %1 символов")},
        {7, QStringLiteral("En fazla %1 karakter uzunluğunda olmalıdır")},
        {9, QStringLiteral("长度不得超过 %1 个字符")},
    });
    return text;
}

// Only English, Russian and Turkish are given; a missing language returns "" from QHash::value,
// which choose treats like the empty entries and so falls back to English.
const LocalizedText &userNameHint()
{
    static const LocalizedText text = withEmptyLanguages({
        {1, QStringLiteral("Username must be unique, from %1 to %2 characters long and contain printable ASCII "
                           "characters only, without spaces.")},
        {6, QStringLiteral("Имя пользователя должно быть уникальным, длиной от %1 до %2 символов и содержать "
                           "только печатные символы ASCII, без пробелов.")},
        {7, QStringLiteral("Kullanıcı adı benzersiz olmalı, %1 ile %2 karakter uzunluğunda olmalı ve yalnızca "
                           "ASCII yazdırılabilir karakterler içermeli, boşluk içermemelidir.")},
    });
    return text;
}

const LocalizedText &userNameSpaces()
{
    static const LocalizedText text = withEmptyLanguages({
        {1, QStringLiteral("A user name may not contain spaces")},
        {6, QStringLiteral("Имя пользователя не может содержать пробелы")},
        {7, QStringLiteral("Kullanıcı adı boşluk içeremez")},
    });
    return text;
}

const LocalizedText &userNameCharacters()
{
    static const LocalizedText text = withEmptyLanguages({
        {1, QStringLiteral("A user name may contain printable ASCII characters only")},
        {6, QStringLiteral("Имя пользователя может содержать только печатные символы ASCII")},
        {7, QStringLiteral("Kullanıcı adı yalnızca ASCII yazdırılabilir karakterler içerebilir")},
    });
    return text;
}

const LocalizedText &passwordHint()
{
    static const LocalizedText text = withEmptyLanguages({
        {1, QStringLiteral("Password must be from %1 to %2 characters long and contain only Latin letters, digits "
                           "and printable ASCII symbols, without spaces.")},
        {6, QStringLiteral("Пароль должен быть длиной от %1 до %2 символов и содержать только латинские буквы, "
                           "цифры и печатные символы ASCII, без пробелов.")},
        {7, QStringLiteral("Şifre %1 ile %2 karakter uzunluğunda olmalı ve yalnızca Latin harfleri, rakamlar ve "
                           "ASCII yazdırılabilir simgeler içermeli, boşluk içermemelidir.")},
    });
    return text;
}

const LocalizedText &passwordSpaces()
{
    static const LocalizedText text = withEmptyLanguages({
        {1, QStringLiteral("A password may not contain spaces")},
        {6, QStringLiteral("Пароль не может содержать пробелы")},
        {7, QStringLiteral("Şifre boşluk içeremez")},
    });
    return text;
}

const LocalizedText &passwordCharacters()
{
    static const LocalizedText text = withEmptyLanguages({
        {1, QStringLiteral("A password may contain only Latin letters, digits and printable ASCII symbols")},
        {6, QStringLiteral("Пароль может содержать только латинские буквы, цифры и печатные символы ASCII")},
        {7, QStringLiteral("Şifre yalnızca Latin harfleri, rakamlar ve ASCII yazdırılabilir simgeler içerebilir")},
    });
    return text;
}

const LocalizedText &strengthLabel()
{
    static const LocalizedText text = withEmptyLanguages({
        {1, QStringLiteral("Strength")},
        {6, QStringLiteral("Надежность")},
        {7, QStringLiteral("Dayanıklılık")},
    });
    return text;
}

// Returns by value because each call builds its table from the requested row.
LocalizedText strengthName(int strength)
{
    struct Names
    {
        const char16_t *english;
        const char16_t *russian;
        const char16_t *turkish;
    };
    // The row order follows the PasswordStrength values 0 to 5, so kNames[3] is the Reasonable
    // row.
    static constexpr Names kNames[] = {
        {u"Unacceptable", u"Неприемлемый", u"Kabul edilemez"},
        {u"Very weak", u"Очень слабый", u"Çok zayıf"},
        {u"Weak", u"Слабый", u"Zayıf"},
        {u"Reasonable", u"Средний", u"Makul"},
        {u"Strong", u"Сильный", u"Güçlü"},
        {u"Very strong", u"Очень сильный", u"Çok güçlü"},
    };
    // Out-of-range numbers give an empty table, and choose then returns "".
    if (strength < 0 || strength >= static_cast<int>(std::size(kNames)))
        return LocalizedText();
    const Names &names = kNames[strength];
    // The char16_t literals are converted here, giving the same three languages as the other
    // user-name and password texts.
    return withEmptyLanguages({
        {1, QString::fromUtf16(names.english)},
        {6, QString::fromUtf16(names.russian)},
        {7, QString::fromUtf16(names.turkish)},
    });
}

} // namespace input_validator_texts
