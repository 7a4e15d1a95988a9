/*
 * Picks a message from a language table, treating a missing or empty entry as absent so that the
 * English text is used instead.
 */
#include "qtaux/qtaux_core/input_validators/localized_text.h"

namespace localized_text {

int currentLanguage()
{
    return kEnglish;
}

QString choose(const LocalizedText &text)
{
    const QString current = text.value(currentLanguage());
    if (!current.isEmpty())
        return current;
    return text.value(kEnglish);
}

} // namespace localized_text
