/*
 * Reads a text file's lines as UTF-8 for the populators' name and text lists. Empty lines are
 * dropped; lines holding only whitespace are kept.
 */
#include "initial_data_filler/impl/test_data_text_util.h"

#include "qtaux/qtaux_core/files/file_util.h"
#include "qtaux/qtaux_core/text/string_util.h"

namespace initial_data_filler_impl {

QStringList readNonEmptyLines(const QString &path)
{
    QByteArray bytes;
    if (!FileUtil::readAll(path, &bytes)) {
        return {};
    }
    QStringList lines = StringUtil::splitLines(QString::fromUtf8(bytes));
    // Null and empty QStrings compare equal, so this removes every empty line.
    lines.removeAll(QString());
    return lines;
}

} // namespace initial_data_filler_impl
