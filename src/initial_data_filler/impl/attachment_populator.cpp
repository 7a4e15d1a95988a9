/*
 * Attaches files from the attachment folders to random existing text messages, one per
 * createNextItem call, until the progress meter's count reaches the configured total. prepare sets
 * up the meter and takes a snapshot of all room ids. randomTextMessageId drops rooms it finds
 * without messages. createAttachment reads the file, creates the attachment, stores the bytes and
 * only then updates the attachment to ready, with its SHA-1.
 */
#include "initial_data_filler/impl/attachment_populator.h"

#include "attachment_file_storage/attachment_file_storage.h"
#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "engine/room_engine.h"
#include "engine/text_message_engine.h"
#include "initial_data_filler/impl/test_data_filler_context.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/entity_ids/entity_id_to_last_modified_map.h"
#include "persistent_data_entities/room/room_set.h"
#include "qtaux/qtaux_core/files/file_util.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QRandomGenerator>

#include <algorithm>

namespace initial_data_filler_impl {

AttachmentPopulator::AttachmentPopulator(TestDataFillerContext *context)
    : TestDataPopulator(context, QStringLiteral("### Creating attachments..."), 0, true)
    , m_attachmentFileList(context->config().m_attachmentsDirs)
{
}

void AttachmentPopulator::prepare()
{
    m_progressMeter = ProgressMeter(QStringLiteral("attachments"), m_context->config().m_totalNumberOfAttachments);
    // Taken once here: rooms that gain messages later are not added, and dropped rooms stay
    // dropped for the rest of the run.
    m_roomIds = engine()->roomEngine()->selectAllRooms().roomIds().values();
}

bool AttachmentPopulator::isDone() const
{
    // Zero configured attachments makes this true at once, so nothing is created.
    return m_progressMeter.count() >= m_progressMeter.total();
}

void AttachmentPopulator::createNextItem()
{
    // The id may be -1 when no room has messages; it is passed on as is.
    createAttachment(randomTextMessageId());
}

qint64 AttachmentPopulator::randomTextMessageId()
{
    while (!m_roomIds.isEmpty()) {
        const qint64 roomId = m_roomIds.at(QRandomGenerator::global()->bounded(m_roomIds.size()));
        const QList<qint64> textMessageIds =
            engine()->textMessageEngine()->textMessageIdToLastModifiedMap(roomId).keys();
        if (!textMessageIds.isEmpty()) {
            return textMessageIds.at(QRandomGenerator::global()->bounded(textMessageIds.size()));
        }
        // A room with no messages is dropped so it is not drawn again; the binary search needs
        // m_roomIds to be ascending.
        m_roomIds.erase(std::lower_bound(m_roomIds.begin(), m_roomIds.end(), roomId));
    }
    qCritical() << "No rooms containing text messages";
    return -1;
}

void AttachmentPopulator::createAttachment(qint64 textMessageId)
{
    const QFileInfo entry = m_attachmentFileList.next();
    const QString path = entry.absoluteFilePath();
    QByteArray data;
    if (!FileUtil::readAll(path, &data)) {
        qCritical() << "Cannot read file:" << path;
        return;
    }
    // The hash is taken over the bytes just read, so the checksum matches what is written to
    // storage.
    const QByteArray checksum = QCryptographicHash::hash(data, QCryptographicHash::Sha1);

    AttachmentEngine *attachmentEngine = engine()->attachmentEngine();
    const Attachment created = attachmentEngine->createNewAttachment(textMessageId, entry.fileName(), data.size());
    // A null attachment means the engine created nothing, so no file is stored.
    if (created.isNull()) {
        return;
    }
    // The file first: an attachment is announced ready only with its file in
    // place.
    if (!AttachmentFileStorage::instance(m_context->server())->writeAttachmentFile(created.attachmentId(), data)) {
        qCritical() << "Cannot write attachment file for attachmentId:" << created.attachmentId();
        return;
    }
    // The replacement keeps every field of the created attachment except the state, the checksum
    // and the last timestamp, which is set to now.
    attachmentEngine->updateAttachment(Attachment(created.attachmentId(), created.textMessageId(), created.roomId(),
                                                  AttachmentState::ReadyForDownloadFromServerToClient,
                                                  created.fileName(), created.fileSize(), checksum,
                                                  created.properties(), created.createdUtcMillis(),
                                                  QDateTime::currentMSecsSinceEpoch()));
}

} // namespace initial_data_filler_impl
