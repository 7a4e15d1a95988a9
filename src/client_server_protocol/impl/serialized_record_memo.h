#pragma once

#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/text_message/text_message.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QtGlobal>

namespace client_server_protocol {

// The byte forms of one fixed set of records (a window of messages and their
// attachments), each serialised on first use and kept, so that an answer that
// is measured, cut and written several times over serialises each record once.
// Records are known by id: a memo serves the records of one set only, and
// those must not change while it lives.
//
// Thread-safe: a set is measured on one thread while another holds it.
class SerializedRecordMemo
{
public:
    SerializedRecordMemo() = default;
    SerializedRecordMemo(const SerializedRecordMemo &) = delete;
    SerializedRecordMemo &operator=(const SerializedRecordMemo &) = delete;

    QByteArray textMessage(const TextMessage &textMessage) const;
    QByteArray attachment(const Attachment &attachment) const;

private:
    mutable QMutex m_mutex;
    mutable QHash<qint64, QByteArray> m_textMessages;
    mutable QHash<qint64, QByteArray> m_attachments;
};

} // namespace client_server_protocol
