#include "client_server_protocol/impl/serialized_record_memo.h"

#include "client_server_protocol/impl/attachment_serializer.h"
#include "client_server_protocol/impl/text_message_serializer.h"

#include <QtCore/QMutexLocker>

namespace client_server_protocol {

namespace serialized_record_memo {

// The kept form of the id, or the one made now (outside the lock: a record
// may be megabytes) and kept; of two threads that made it at once the first
// kept wins, so that every caller shares one buffer.
template<typename Serialize>
QByteArray lookUp(QMutex *mutex, QHash<qint64, QByteArray> *forms, qint64 id, Serialize serialize)
{
    {
        const QMutexLocker locker(mutex);
        const auto it = forms->constFind(id);
        if (it != forms->cend())
            return *it;
    }
    const QByteArray made = serialize();
    const QMutexLocker locker(mutex);
    const auto it = forms->constFind(id);
    if (it != forms->cend())
        return *it;
    forms->insert(id, made);
    return made;
}

} // namespace serialized_record_memo

QByteArray SerializedRecordMemo::textMessage(const TextMessage &textMessage) const
{
    return serialized_record_memo::lookUp(&m_mutex, &m_textMessages, textMessage.textMessageId(),
                                          [&] { return TextMessageSerializer::toByteArray(textMessage); });
}

QByteArray SerializedRecordMemo::attachment(const Attachment &attachment) const
{
    return serialized_record_memo::lookUp(&m_mutex, &m_attachments, attachment.attachmentId(),
                                          [&] { return AttachmentSerializer::toByteArray(attachment); });
}

} // namespace client_server_protocol
