/*
 * Cuts an id-to-last-modified map into pages and hashes them with SHA-1.
 * fromEntityIdToLastModifiedMap walks the map once in ascending key order. It closes a page after
 * entitiesPerPage entries or at the map's end. checksum then hashes the page digests together into
 * one value for the whole list.
 */
#include "persistent_data_entities/entity_ids/entity_page_list.h"

#include "persistent_data_entities/entity_ids/entity_id_to_last_modified_map.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QtEndian>

namespace {

void addInt64(QCryptographicHash &hash, qint64 value)
{
    // Fixing the byte order to little-endian makes the digests the same on every host, so they can
    // be compared with a client's copy.
    const qint64 littleEndian = qToLittleEndian(value);
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(&littleEndian), sizeof(littleEndian)));
}

} // namespace

EntityPageList::EntityPageList(const QList<EntityPage> &pages)
    : m_pages(pages)
{
}

EntityPageList EntityPageList::fromEntityIdToLastModifiedMap(const EntityIdToLastModifiedMap &map,
                                                             int entitiesPerPage)
{
    EntityPageList result;
    auto it = map.cbegin();
    const auto end = map.cend();
    // An empty map never enters the loop and gives no pages. For example, five entries with 2 per
    // page give pages of 2, 2 and 1 entries.
    while (it != end) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        const qint64 firstEntityId = it.key();
        qint64 lastEntityId = firstEntityId;
        int count = 0;
        // The count is tested after each entry, so every page takes at least one.
        do {
            addInt64(hash, it.key());
            addInt64(hash, it.value());
            lastEntityId = it.key();
            ++count;
            ++it;
        } while (it != end && count < entitiesPerPage);
        result.m_pages.append(EntityPage(firstEntityId, lastEntityId, hash.result()));
    }
    return result;
}

QByteArray EntityPageList::checksum() const
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const EntityPage &page : m_pages) {
        hash.addData(page.checksum());
    }
    return hash.result();
}

QString EntityPageList::toString() const
{
    QString text = QStringLiteral("EntityPageList[");
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        const EntityPage &page = m_pages.at(i);
        if (i > 0) {
            text += QLatin1String(", ");
        }
        // toHex writes each checksum as lowercase hex, two characters per byte.
        text += QLatin1Char('{') + QString::number(page.firstEntityId()) + QLatin1Char('-')
                + QString::number(page.lastEntityId()) + QLatin1Char(':')
                + QString::fromLatin1(page.checksum().toHex()) + QLatin1Char('}');
    }
    text += QLatin1Char(']');
    return text;
}
