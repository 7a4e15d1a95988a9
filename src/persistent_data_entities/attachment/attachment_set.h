#pragma once

#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/entity_ids/flat_set.h"

#include <QtCore/QList>

// Attachments in ascending attachment id order, at most one per id.
class AttachmentSet
{
public:
    AttachmentSet() = default;
    // Sorts the records by attachment id; of several records with the same id
    // the first one in the list is kept.
    AttachmentSet(const QList<Attachment> &attachments);

    // Inserts the record at its place, or replaces the record of the same id.
    // A record whose id is above every other is appended without a search.
    void insert(const Attachment &attachment);

    // The attachment ids, ascending.
    FlatSet<qint64> attachmentIds() const;

    const QList<Attachment> &attachments() const { return m_attachments; }
    qsizetype size() const { return m_attachments.size(); }
    bool isEmpty() const { return m_attachments.isEmpty(); }
    const Attachment &at(qsizetype index) const { return m_attachments.at(index); }
    QList<Attachment>::const_iterator begin() const { return m_attachments.cbegin(); }
    QList<Attachment>::const_iterator end() const { return m_attachments.cend(); }

private:
    QList<Attachment> m_attachments;
};
