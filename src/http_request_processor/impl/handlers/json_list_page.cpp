/*
 * Builds one page of a listing by walking the ids above the cursor in batches. It asks the Read
 * callback for each batch and adds entries until the next one would overflow kMaxPageBytes; addTo
 * then writes the result into a reply.
 */
#include "http_request_processor/impl/handlers/json_list_page.h"

#include "http_request_processor/impl/json_written_size.h"

#include <algorithm>

namespace http_request_processor_impl {

JsonListPage::JsonListPage(const QList<qint64> &ids, qint64 cursor, const Read &read)
{
    // upper_bound finds the first id strictly above the cursor; for ids 3, 5, 9 and cursor 5 the
    // page starts at 9.
    qsizetype next = std::upper_bound(ids.cbegin(), ids.cend(), cursor) - ids.cbegin();
    while (next < ids.size()) {
        const qsizetype batchSize = std::min(kReadBatchSize, ids.size() - next);
        const QList<QPair<qint64, QJsonObject>> batch = read(ids.mid(next, batchSize));
        next += batchSize;
        for (const QPair<qint64, QJsonObject> &entry : batch) {
            const qint64 entryBytes = JsonWrittenSize::ofArrayElement(entry.second, kListDepth);
            // The first entry is always taken. A later entry stops the page once it would pass the
            // limit: with 1,000,000 bytes taken, a 60,000-byte entry stops it. Writing the limit
            // minus m_bytes also stops every entry after an oversized first one, since the
            // difference is then negative.
            if (!m_entries.isEmpty() && entryBytes > kMaxPageBytes - m_bytes) {
                m_goesOn = true;
                return;
            }
            m_bytes += entryBytes;
            m_entries.append(entry.second);
            // nextCursor follows the last entry added, so the next page begins right after it; ids
            // that Read left out are passed over.
            m_nextCursor = entry.first;
        }
    }
}

void JsonListPage::addTo(QJsonObject *reply, const QString &key) const
{
    reply->insert(key, m_entries);
    if (m_goesOn) {
        reply->insert(QStringLiteral("nextCursor"), m_nextCursor);
    }
}

} // namespace http_request_processor_impl
