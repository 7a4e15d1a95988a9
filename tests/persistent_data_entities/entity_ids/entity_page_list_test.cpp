/*
 * Tests how EntityPageList cuts an id-to-time map into pages of a fixed size and gives each page
 * and the whole list a SHA-1 checksum. The expected digests are rebuilt here from the same bytes
 * the list hashes. Each entry contributes its id and then its time as 8-byte little-endian values,
 * a page digest covers its entries, and the list digest covers only the page digests. Changing one
 * entry changes its own page's digest and the list digest, but no other page's digest.
 */
#include "persistent_data_entities/entity_ids/entity_id_to_last_modified_map.h"
#include "persistent_data_entities/entity_ids/entity_page_list.h"

#include <gtest/gtest.h>

#include <QtCore/QCryptographicHash>
#include <QtCore/QtEndian>

namespace {

// Uses ids 10, 20, up to count*10 with times from 1001 upward, so page bounds read as multiples of
// ten.
EntityIdToLastModifiedMap mapOfSize(int count)
{
    EntityIdToLastModifiedMap map;
    for (int i = 1; i <= count; ++i) {
        map.insert(i * 10, 1000 + i);
    }
    return map;
}

QByteArray sha1(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// Writes the value as 8 little-endian bytes, the layout the checksum test expects for each id and
// each time.
QByteArray int64Le(qint64 value)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

TEST(EntityPageList, EmptyMap)
{
    const EntityPageList pages = EntityPageList::fromEntityIdToLastModifiedMap(EntityIdToLastModifiedMap(), 10);
    EXPECT_TRUE(pages.pages().isEmpty());
    EXPECT_EQ(pages.toString(), QStringLiteral("EntityPageList[]"));
    // An empty map gives no pages and a list digest over no page digests at all, a fixed 20-byte
    // value.
    EXPECT_EQ(pages.checksum().toHex(), QByteArray("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
}

TEST(EntityPageList, PageBoundaries)
{
    struct Case
    {
        const char *name;
        int entries;
        int pageSize;
        QList<std::pair<qint64, qint64>> expected;
    };
    // Five entries in pages of two give ids 10-20, 30-40 and a last page holding only 50; a page
    // size of zero or below behaves as one entry per page.
    const Case cases[] = {
        {"five by two", 5, 2, {{10, 20}, {30, 40}, {50, 50}}},
        {"exactly one page", 3, 3, {{10, 30}}},
        {"page larger than map", 2, 100, {{10, 20}}},
        {"page size one", 3, 1, {{10, 10}, {20, 20}, {30, 30}}},
        {"page size zero", 2, 0, {{10, 10}, {20, 20}}},
        {"negative page size", 2, -4, {{10, 10}, {20, 20}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const EntityPageList list = EntityPageList::fromEntityIdToLastModifiedMap(mapOfSize(c.entries), c.pageSize);
        QList<std::pair<qint64, qint64>> bounds;
        for (const EntityPage &page : list.pages()) {
            bounds.append({page.firstEntityId(), page.lastEntityId()});
            // Each page digest is 20 bytes, the SHA-1 length, whatever the page size.
            EXPECT_EQ(page.checksum().size(), 20);
        }
        EXPECT_EQ(bounds, c.expected);
    }
}

TEST(EntityPageList, ChecksumsFollowTheFixedInput)
{
    EntityIdToLastModifiedMap map;
    map.insert(1, 100);
    // A time of -1 is hashed as its two's-complement bytes like any other value.
    map.insert(2, -1);
    map.insert(3, 300);
    const EntityPageList list = EntityPageList::fromEntityIdToLastModifiedMap(map, 2);
    ASSERT_EQ(list.pages().size(), 2);

    const QByteArray page1 = sha1(int64Le(1) + int64Le(100) + int64Le(2) + int64Le(-1));
    const QByteArray page2 = sha1(int64Le(3) + int64Le(300));
    EXPECT_EQ(list.pages().at(0).checksum(), page1);
    EXPECT_EQ(list.pages().at(1).checksum(), page2);
    EXPECT_EQ(list.checksum(), sha1(page1 + page2));
    // Each page prints as first-last id followed by its digest in hex; the last page holds a
    // single entry, so it reads 3-3.
    EXPECT_EQ(list.toString(), QStringLiteral("EntityPageList[{1-2:") + QString::fromLatin1(page1.toHex())
                                   + QStringLiteral("}, {3-3:") + QString::fromLatin1(page2.toHex())
                                   + QStringLiteral("}]"));
}

TEST(EntityPageList, ChangingOneEntryChangesOnlyItsPage)
{
    EntityIdToLastModifiedMap map = mapOfSize(6);
    const EntityPageList before = EntityPageList::fromEntityIdToLastModifiedMap(map, 2);
    // With pages of two over ids 10 to 60, id 30 opens the second page, so only that page's digest
    // may change.
    map.insert(30, 9999); // second page
    const EntityPageList after = EntityPageList::fromEntityIdToLastModifiedMap(map, 2);
    ASSERT_EQ(after.pages().size(), 3);
    EXPECT_EQ(after.pages().at(0).checksum(), before.pages().at(0).checksum());
    EXPECT_NE(after.pages().at(1).checksum(), before.pages().at(1).checksum());
    EXPECT_EQ(after.pages().at(2).checksum(), before.pages().at(2).checksum());
    EXPECT_NE(after.checksum(), before.checksum());
}

// The two lists have pages with different id bounds but the same digest, and their list checksums
// must match because only page digests feed the list digest; for one page that is SHA-1 over its
// 20-byte digest.
TEST(EntityPageList, ListChecksumIgnoresPageIds)
{
    const QByteArray digest(20, 'x');
    const EntityPageList a(QList<EntityPage>{EntityPage(1, 2, digest)});
    const EntityPageList b(QList<EntityPage>{EntityPage(5, 9, digest)});
    EXPECT_EQ(a.checksum(), b.checksum());
    EXPECT_EQ(a.checksum(), sha1(digest));
}

} // namespace
