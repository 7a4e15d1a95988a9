/*
 * Builds on EngineFixture: SetUp runs the base setup first, then puts one listener on m_events
 * that turns each delivered event into a line in m_trail and a copy in m_copies. clearTrail
 * empties the recorder, the trail and the copies together, so line i of the trail and eventAt(i)
 * always describe the same event since the last clear. The add and stored helpers go straight to
 * the storage DAOs, bypassing the engines' checks and events. withoutForeignKeys brackets such
 * writes with waits for the current pass.
 */
#pragma once

// The complete engine over a temporary database, with what the text message,
// attachment and transfer task tests need on top: a trail of the events
// delivered (a short line per event, and a copy of each for its payload) and
// shortcuts that store rows directly, without events, to set a scene.

#include "engine_fixture.h"
#include "log_capture.h"

#include "engine/attachment_download_task_engine.h"
#include "engine/attachment_engine.h"
#include "engine/attachment_upload_task_engine.h"
#include "engine/events/attachment_created_engine_event.h"
#include "engine/events/attachment_deleted_engine_event.h"
#include "engine/events/attachment_download_task_created_engine_event.h"
#include "engine/events/attachment_download_task_deleted_engine_event.h"
#include "engine/events/attachment_download_task_updated_engine_event.h"
#include "engine/events/attachment_updated_engine_event.h"
#include "engine/events/attachment_upload_task_created_engine_event.h"
#include "engine/events/attachment_upload_task_deleted_engine_event.h"
#include "engine/events/attachment_upload_task_updated_engine_event.h"
#include "engine/events/local_data_item_created_engine_event.h"
#include "engine/events/text_message_deleted_engine_event.h"
#include "engine/events/text_messages_created_engine_event.h"
#include "engine/events/text_messages_marked_as_read_engine_event.h"
#include "engine/events/text_messages_updated_engine_event.h"
#include "engine/impl/engine_event_copy.h"
#include "engine/text_message_engine.h"
#include "persistent_data_entities/entity_ids/entity_id_range.h"
#include "persistent_data_entities/entity_ids/entity_id_to_last_modified_map.h"
#include "persistent_data_entities/text_message/text_message_set.h"

#include <QtCore/QDateTime>

#include <memory>

namespace message_engine_test {

// "1,2,3" for the ids of the messages of a set.
inline QString idsOf(const TextMessageSet &textMessages)
{
    // The ids are joined in the set's iteration order; an empty set gives an empty string.
    QStringList ids;
    for (const TextMessage &textMessage : textMessages) {
        ids.append(QString::number(textMessage.textMessageId()));
    }
    return ids.join(u',');
}

// One short line per event, naming the ids that tell the events of a
// cascade apart.
inline QString describe(const EngineEvent &event)
{
    // Each line names only the ids that tell events apart; any type not listed falls back to the
    // event's own toString.
    switch (event.type().value()) {
    case EngineEventType::TextMessagesCreatedEngineEvent: {
        const auto &e = static_cast<const TextMessagesCreatedEngineEvent &>(event);
        // Created messages are tagged "new" or "imported" by isNewlyCreated, so a trail shows
        // which path stored them.
        const QString origin = e.isNewlyCreated() ? QStringLiteral("new") : QStringLiteral("imported");
        return QStringLiteral("messages created %1 %2").arg(idsOf(e.textMessages()), origin);
    }
    case EngineEventType::TextMessagesUpdatedEngineEvent: {
        const auto &e = static_cast<const TextMessagesUpdatedEngineEvent &>(event);
        // Shows both the new and the old ids, e.g. "messages updated 100 (old 100)".
        return QStringLiteral("messages updated %1 (old %2)").arg(idsOf(e.textMessages()), idsOf(e.oldTextMessages()));
    }
    case EngineEventType::TextMessageDeletedEngineEvent:
        return QStringLiteral("message deleted %1")
            .arg(static_cast<const TextMessageDeletedEngineEvent &>(event).textMessage().textMessageId());
    case EngineEventType::AttachmentCreatedEngineEvent:
        return QStringLiteral("attachment created %1")
            .arg(static_cast<const AttachmentCreatedEngineEvent &>(event).attachment().attachmentId());
    case EngineEventType::AttachmentUpdatedEngineEvent:
        return QStringLiteral("attachment updated %1")
            .arg(static_cast<const AttachmentUpdatedEngineEvent &>(event).attachment().attachmentId());
    case EngineEventType::AttachmentDeletedEngineEvent: {
        const auto &e = static_cast<const AttachmentDeletedEngineEvent &>(event);
        // Reads the two ids from the event itself, e.g. "attachment deleted 500 of 100".
        return QStringLiteral("attachment deleted %1 of %2").arg(e.attachmentId()).arg(e.textMessageId());
    }
    case EngineEventType::AttachmentUploadTaskCreatedEngineEvent:
        return QStringLiteral("upload task created %1")
            .arg(static_cast<const AttachmentUploadTaskCreatedEngineEvent &>(event)
                     .task()
                     .attachmentId());
    case EngineEventType::AttachmentUploadTaskUpdatedEngineEvent:
        return QStringLiteral("upload task updated %1")
            .arg(static_cast<const AttachmentUploadTaskUpdatedEngineEvent &>(event)
                     .task()
                     .attachmentId());
    case EngineEventType::AttachmentUploadTaskDeletedEngineEvent:
        return QStringLiteral("upload task deleted %1")
            .arg(static_cast<const AttachmentUploadTaskDeletedEngineEvent &>(event)
                     .deletedTask()
                     .attachmentId());
    case EngineEventType::AttachmentDownloadTaskCreatedEngineEvent:
        return QStringLiteral("download task created %1")
            .arg(static_cast<const AttachmentDownloadTaskCreatedEngineEvent &>(event)
                     .task()
                     .attachmentId());
    case EngineEventType::AttachmentDownloadTaskUpdatedEngineEvent:
        return QStringLiteral("download task updated %1")
            .arg(static_cast<const AttachmentDownloadTaskUpdatedEngineEvent &>(event)
                     .task()
                     .attachmentId());
    case EngineEventType::AttachmentDownloadTaskDeletedEngineEvent:
        return QStringLiteral("download task deleted %1")
            .arg(static_cast<const AttachmentDownloadTaskDeletedEngineEvent &>(event)
                     .deletedTask()
                     .attachmentId());
    case EngineEventType::LocalDataItemCreatedEngineEvent:
        // The line carries no id, so several such events read alike in the trail.
        return QStringLiteral("local data item created");
    case EngineEventType::TextMessagesMarkedAsReadEngineEvent:
        return QStringLiteral("marked as read by %1")
            .arg(static_cast<const TextMessagesMarkedAsReadEngineEvent &>(event).readerUserId());
    default:
        return event.toString();
    }
}

class MessageEngineFixture : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        m_events->setOnEvent([this](const EngineEvent &event) {
            m_trail.append(describe(event));
            // The copy is made during delivery, so tests can read an event's payload afterwards
            // through eventAt.
            m_copies.append(engine_impl::copyEngineEvent(event));
        });
    }

    TextMessageEngine *messages() { return m_engine->textMessageEngine(); }
    AttachmentEngine *attachments() { return m_engine->attachmentEngine(); }
    AttachmentUploadTaskEngine *uploadTasks() { return m_engine->attachmentUploadTaskEngine(); }
    AttachmentDownloadTaskEngine *downloadTasks() { return m_engine->attachmentDownloadTaskEngine(); }

    void clearTrail()
    {
        m_events->clear();
        m_trail.clear();
        m_copies.clear();
    }

    // The payload of the index-th event delivered since the last clearTrail().
    template<typename Event>
    const Event &eventAt(qsizetype index) const
    {
        // The reference dynamic_cast throws std::bad_cast when the event at index is of another
        // type.
        return dynamic_cast<const Event &>(*m_copies.at(index));
    }

    // Builds a regular plain-text message with fixed timestamps 1000 and 2000; a parent id of 0
    // makes it top level.
    static TextMessage message(qint64 textMessageId, qint64 userId, qint64 roomId, qint64 parentTextMessageId = 0,
                               const QString &text = QStringLiteral("text"))
    {
        return TextMessage(textMessageId, userId, roomId, parentTextMessageId, TextMessageType::Regular,
                           TextMarkupType::TextPlain, text, TextMessageProperties(), 1000, 2000);
    }

    TextMessage stored(qint64 textMessageId)
    {
        return m_storage->textMessageDao()->findTextMessageByTextMessageId(textMessageId);
    }

    // Goes through the DAO, so no event is delivered and no engine rule is checked.
    void addStoredMessage(const TextMessage &textMessage)
    {
        m_storage->textMessageDao()->insertTextMessage(textMessage);
    }

    // An attachment of the message without tasks.
    void addAttachment(qint64 attachmentId, qint64 textMessageId, qint64 roomId, qint64 fileSize = 10)
    {
        // Fixed contents apart from the ids and size, e.g. attachment 500 is named "file500.txt"
        // and holds a 20-byte value.
        m_storage->attachmentDao()->insertAttachment(
            Attachment(attachmentId, textMessageId, roomId, AttachmentState::ReadyForDownloadFromServerToClient,
                       QStringLiteral("file%1.txt").arg(attachmentId), fileSize, QByteArray(20, 'c'),
                       AttachmentProperties(true), 1500, 1600));
    }

    Attachment storedAttachment(qint64 attachmentId)
    {
        return m_storage->attachmentDao()->findAttachmentByAttachmentId(attachmentId);
    }

    // Rows that break the rules of the engines, which only a database written
    // by something else can hold: the foreign keys are off while they are
    // written.
    void withoutForeignKeys(const std::function<void()> &write)
    {
        waitUntilPassEnds();
        execSql("PRAGMA foreign_keys = OFF");
        write();
        // Ends the pass that holds the loose rows, so they are in place before the keys go back
        // on.
        waitUntilPassEnds();
        execSql("PRAGMA foreign_keys = ON");
    }

    // Wall-clock milliseconds since the epoch, for timestamps that must be current.
    static qint64 now() { return QDateTime::currentMSecsSinceEpoch(); }

    // One line from describe per delivered event, in delivery order; tests compare or join it.
    QStringList m_trail;
    // Copies of the same events, index for index with m_trail.
    QList<std::shared_ptr<const EngineEvent>> m_copies;
};

} // namespace message_engine_test
