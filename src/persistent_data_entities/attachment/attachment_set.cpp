/*
 * Keeps attachments sorted by id with no duplicates. The constructor sorts and removes duplicates
 * once. insert() keeps the order by appending, replacing or inserting at the lower bound.
 * attachmentIds() copies the ids out in that order.
 */
#include "persistent_data_entities/attachment/attachment_set.h"

#include <algorithm>

namespace {

bool attachmentHasLowerId(const Attachment &a, const Attachment &b)
{
    return a.attachmentId() < b.attachmentId();
}

bool attachmentHasSameId(const Attachment &a, const Attachment &b)
{
    return a.attachmentId() == b.attachmentId();
}

} // namespace

AttachmentSet::AttachmentSet(const QList<Attachment> &attachments)
    : m_attachments(attachments)
{
    // With zero or one record, the list is already sorted and unique.
    if (m_attachments.size() < 2) {
        return;
    }
    // Stable, so that of equal ids the first one given is the one kept.
    std::stable_sort(m_attachments.begin(), m_attachments.end(), attachmentHasLowerId);
    // std::unique keeps the first record of each run of equal ids. For ids [4, 2, 4], the stable
    // sort gives [2, 4a, 4b] and 4a is kept.
    const auto last = std::unique(m_attachments.begin(), m_attachments.end(), attachmentHasSameId);
    m_attachments.erase(last, m_attachments.end());
}

void AttachmentSet::insert(const Attachment &attachment)
{
    const qint64 id = attachment.attachmentId();
    // This covers ids arriving in increasing order and avoids the binary search.
    if (m_attachments.isEmpty() || m_attachments.constLast().attachmentId() < id) {
        m_attachments.append(attachment);
        return;
    }
    // The last record shares the id, so it is replaced in place.
    if (m_attachments.constLast().attachmentId() == id) {
        m_attachments.last() = attachment;
        return;
    }
    // Reaching this line means the last id is above the new id, so lower_bound never returns
    // end().
    const auto it = std::lower_bound(m_attachments.cbegin(), m_attachments.cend(), attachment, attachmentHasLowerId);
    const qsizetype index = it - m_attachments.cbegin();
    // With ids [2, 5, 9], inserting 5 replaces index 1, while inserting 4 is placed at index 1 to
    // give [2, 4, 5, 9].
    if (it->attachmentId() == id) {
        m_attachments[index] = attachment;
    } else {
        m_attachments.insert(index, attachment);
    }
}

// The ids come out already ascending and unique, each passed to FlatSet::insert.
FlatSet<qint64> AttachmentSet::attachmentIds() const
{
    FlatSet<qint64> ids;
    for (const Attachment &attachment : m_attachments) {
        ids.insert(attachment.attachmentId());
    }
    return ids;
}
