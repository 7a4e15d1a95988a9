#pragma once

#include "qtaux/qtaux_core/input_validators/localized_text.h"

// The messages of the input validators in every language they have. Texts
// with %1 and %2 take the decimal limits through QString::arg.
namespace input_validator_texts {

const LocalizedText &lengthHint();         // %1 min, %2 max
const LocalizedText &tooShort();           // %1 min
const LocalizedText &tooLong();            // %1 max
const LocalizedText &userNameHint();       // %1 min, %2 max
const LocalizedText &userNameSpaces();
const LocalizedText &userNameCharacters();
const LocalizedText &passwordHint();       // %1 min, %2 max
const LocalizedText &passwordSpaces();
const LocalizedText &passwordCharacters();
const LocalizedText &strengthLabel();
// Display names of the strengths 0 to 5; empty for any other number.
LocalizedText strengthName(int strength);

} // namespace input_validator_texts
