#pragma once

#include "persistent_data_entities/entity_ids/entity_page.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

class EntityIdToLastModifiedMap;

// A room's id-to-last-modified map cut into pages of a fixed number of
// entries, pages in ascending id order. Clients compare the checksums with
// their own copy to find the entries that changed.
class EntityPageList
{
public:
    EntityPageList() = default;
    explicit EntityPageList(const QList<EntityPage> &pages);

    // Cuts the map into pages of entitiesPerPage entries (only the last page
    // may hold fewer; a page size of 1 or less gives one entry per page). Each
    // page's checksum is the SHA-1 of its entries, each fed as the id and then
    // the last-modified time, both signed 64-bit little-endian.
    static EntityPageList fromEntityIdToLastModifiedMap(const EntityIdToLastModifiedMap &map,
                                                        int entitiesPerPage);

    // SHA-1 (20 raw bytes) over the pages' checksums in order; the pages' ids
    // are not fed. An empty list gives the digest of no input.
    QByteArray checksum() const;

    const QList<EntityPage> &pages() const { return m_pages; }

    // "EntityPageList[{1-2:<hex>}, {3-3:<hex>}]".
    QString toString() const;

private:
    QList<EntityPage> m_pages;
};
