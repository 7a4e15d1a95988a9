#pragma once

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <functional>

namespace http_request_processor_impl {

// One page of a list route that lists entities in ascending id (rooms,
// users): the entities with ids above the cursor, as many as fit
// kMaxPageBytes as the reply sends them, the first whatever its size. The
// entities are read a batch of ids at a time and no further than the page,
// so a list of thousands costs no more than one page of it.
class JsonListPage
{
public:
    // The bytes a page sends for its entries after the first: thousands of
    // ordinary rooms or users, built in a few milliseconds.
    static constexpr qint64 kMaxPageBytes = 1024 * 1024;
    // Ids read at once.
    static constexpr qsizetype kReadBatchSize = 256;

    // The JSON forms of the entities of some ids (ascending), in ascending id;
    // an id without entity is left out.
    using Read = std::function<QList<QPair<qint64, QJsonObject>>(const QList<qint64> &ids)>;

    // ids: ascending.
    JsonListPage(const QList<qint64> &ids, qint64 cursor, const Read &read);

    // Adds the page to the reply as the array `key` and, when the listing
    // goes on, "nextCursor": the page's highest id, to pass as "cursor".
    void addTo(QJsonObject *reply, const QString &key) const;

    const QJsonArray &entries() const { return m_entries; }
    bool goesOn() const { return m_goesOn; }
    // The bytes the page's entries take in the reply as it is sent.
    qint64 bytes() const { return m_bytes; }

private:
    // The depth of the list in the reply.
    static constexpr int kListDepth = 1;

    QJsonArray m_entries;
    bool m_goesOn = false;
    qint64 m_nextCursor = 0;
    qint64 m_bytes = 0;
};

} // namespace http_request_processor_impl
