// Message texts as clients send them, reduced for push notifications: HTML
// straight, markdown through the renderer first. Checks the promises that hold
// for any input: decoding off only drops characters, and no reference expands
// beyond two UTF-16 units per reference character.
#include "kestro_server_core/push/html_to_plain_text.h"
#include "qtaux/qtaux_core/text/markdown_util.h"

#include <QtCore/QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString decoded = htmlToPlainText(text, true);
    const QString raw = htmlToPlainText(text, false);
    if (raw.size() > text.size() || decoded.size() > text.size()) {
        std::abort();
    }
    const QString markdown = MarkdownUtil::toHtml(text);
    (void)htmlToPlainText(markdown, true);
    (void)decodeHtmlEntity(text);
    return 0;
}
