/*
 * Sends AttachmentUploadProgressEvent to every connection of the room of the attachment's text
 * message, throttled per attachment. m_lastSentUtcMillis holds the time of the last send for each
 * attachment still inside its interval. The sweep at the end of each call drops every entry older
 * than kMinIntervalMs, for any attachment, and the next chunk of an attachment without an entry is
 * sent. The chunk that completes the file is always sent.
 */
#include "attachment_file_storage/impl/attachment_upload_progress_event_sender.h"

#include "client_server_protocol/attachment/attachment_upload_progress_event.h"
#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "engine/text_message_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/tcp_connection_finder.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "qtaux/qtaux_core/text/string_util.h"
#include "tcp_connection/tcp_connection_list.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>

namespace attachment_file_storage_impl {

AttachmentUploadProgressEventSender *AttachmentUploadProgressEventSender::instance(KestroServer *server)
{
    static const QString name = StringUtil::fullClassNameFromFullMethodName(
        QStringLiteral("attachment_file_storage_impl::AttachmentUploadProgressEventSender::instance"));
    // Only direct children with the derived name count, so every caller with the same server gets
    // the one object created below.
    auto *found = server->findChild<AttachmentUploadProgressEventSender *>(name, Qt::FindDirectChildrenOnly);
    if (found) {
        return found;
    }
    auto *sender = new AttachmentUploadProgressEventSender(server);
    sender->setObjectName(name);
    return sender;
}

AttachmentUploadProgressEventSender::AttachmentUploadProgressEventSender(KestroServer *server)
    : QObject(server)
    , m_server(server)
{
}

void AttachmentUploadProgressEventSender::onAttachmentChunkAppended(qint64 attachmentId,
                                                                    qint64 numberOfUploadedBytes)
{
    const Attachment attachment = m_server->engine()->attachmentEngine()->findAttachmentByAttachmentId(attachmentId);
    if (attachment.isNull()) {
        qCritical() << "Attachment not found by attachmentId=" << attachmentId;
        return;
    }
    // A byte count above the declared size is logged, and nothing is sent.
    if (attachment.fileSize() < numberOfUploadedBytes) {
        qCritical() << "attachment.fileSize() < numberOfUploadedBytes";
        return;
    }
    if (attachment.fileSize() == numberOfUploadedBytes) {
        sendAttachmentUploadProgressEvent(attachmentId, numberOfUploadedBytes);
        // Dropped so that a later upload of the same id starts with a send.
        m_lastSentUtcMillis.remove(attachmentId);
        return;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!m_lastSentUtcMillis.contains(attachmentId)) {
        m_lastSentUtcMillis.insert(attachmentId, now);
        sendAttachmentUploadProgressEvent(attachmentId, numberOfUploadedBytes);
    }
    m_lastSentUtcMillis.removeIf(
        [now](const QHash<qint64, qint64>::iterator &it) { return it.value() + kMinIntervalMs < now; });
}

void AttachmentUploadProgressEventSender::sendAttachmentUploadProgressEvent(qint64 attachmentId,
                                                                            qint64 numberOfUploadedBytes)
{
    Engine *engine = m_server->engine();
    // Looked up again because only the id is passed in; the room comes from the text message, not
    // from the attachment.
    const Attachment attachment = engine->attachmentEngine()->findAttachmentByAttachmentId(attachmentId);
    if (attachment.isNull()) {
        qCritical() << "Attachment not found by attachmentId=" << attachmentId;
        return;
    }
    const TextMessage textMessage =
        engine->textMessageEngine()->findTextMessageByTextMessageId(attachment.textMessageId());
    if (textMessage.isNull()) {
        qCritical() << "TextMessage not found by textMessageId=" << attachment.textMessageId();
        return;
    }
    TcpConnectionFinder(m_server)
        .tcpConnectionsByRoomId(textMessage.roomId())
        .sendToAll(client_server_protocol::AttachmentUploadProgressEvent(attachmentId, numberOfUploadedBytes));
}

} // namespace attachment_file_storage_impl
