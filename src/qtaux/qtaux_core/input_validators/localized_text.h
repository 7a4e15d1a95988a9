#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>

// One message in several languages, keyed by language number:
// 0 German, 1 English, 3 French, 6 Russian, 7 Turkish, 9 Chinese.
using LocalizedText = QHash<int, QString>;

namespace localized_text {

constexpr int kEnglish = 1;

// The language the validators speak; fixed to English in this server.
int currentLanguage();

// The text of the current language, else the English one, else "".
QString choose(const LocalizedText &text);

} // namespace localized_text
