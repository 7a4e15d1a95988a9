/*
 * Implements the created, updated and deleted events of both attachment task kinds once, as
 * templates over the kind, and explicitly instantiates them here for upload and download to match
 * the header's extern declarations. Each event takes its type from the kind's constants. Its
 * toString labels fields with names built from the kind's taskName.
 */
#include "engine/events/attachment_task_engine_events.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"

// An empty prefix lower-cases the first letter: "" with "AttachmentUploadTask" gives
// "m_attachmentUploadTask.toString()", while "old" gives "m_oldAttachmentUploadTask.toString()".
// taskName must not be empty, since name[0] is written.
QString attachmentTaskEventLabel(const char *prefix, const char *taskName)
{
    QString name = QString::fromLatin1(taskName);
    if (*prefix == '\0') {
        name[0] = name.at(0).toLower();
    }
    return QLatin1String("m_") + QLatin1String(prefix) + name + QLatin1String(".toString()");
}

template<typename Kind>
AttachmentTaskCreatedEngineEvent<Kind>::AttachmentTaskCreatedEngineEvent(const Task &task,
                                                                         const Attachment &attachment)
    : EngineEvent(Kind::created)
    , m_task(task)
    , m_attachment(attachment)
{
}

template<typename Kind>
AttachmentTaskCreatedEngineEvent<Kind>::~AttachmentTaskCreatedEngineEvent() = default;

template<typename Kind>
QString AttachmentTaskCreatedEngineEvent<Kind>::toString() const
{
    // The builder is headed by the event type's name, so each kind's events print under their own
    // name although the code is shared.
    DebugStringBuilder builder(type().name());
    builder.add(attachmentTaskEventLabel("", Kind::taskName), m_task.toString());
    builder.add(QStringLiteral("m_attachment.toString()"), m_attachment.toString());
    return builder.toString();
}

template<typename Kind>
AttachmentTaskUpdatedEngineEvent<Kind>::AttachmentTaskUpdatedEngineEvent(const Task &task, const Task &oldTask)
    : EngineEvent(Kind::updated)
    , m_task(task)
    , m_oldTask(oldTask)
{
}

template<typename Kind>
AttachmentTaskUpdatedEngineEvent<Kind>::~AttachmentTaskUpdatedEngineEvent() = default;

template<typename Kind>
QString AttachmentTaskUpdatedEngineEvent<Kind>::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.add(attachmentTaskEventLabel("", Kind::taskName), m_task.toString());
    builder.add(attachmentTaskEventLabel("old", Kind::taskName), m_oldTask.toString());
    return builder.toString();
}

template<typename Kind>
AttachmentTaskDeletedEngineEvent<Kind>::AttachmentTaskDeletedEngineEvent(const Task &deletedTask)
    : EngineEvent(Kind::deleted)
    , m_deletedTask(deletedTask)
{
}

template<typename Kind>
AttachmentTaskDeletedEngineEvent<Kind>::~AttachmentTaskDeletedEngineEvent() = default;

template<typename Kind>
QString AttachmentTaskDeletedEngineEvent<Kind>::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.add(attachmentTaskEventLabel("deleted", Kind::taskName), m_deletedTask.toString());
    return builder.toString();
}

// These six instantiations are the only definitions of the template members, so a new kind needs
// its own three lines here or linking fails against the header's extern declarations.
template class AttachmentTaskCreatedEngineEvent<AttachmentUploadTaskEventKind>;
template class AttachmentTaskCreatedEngineEvent<AttachmentDownloadTaskEventKind>;
template class AttachmentTaskUpdatedEngineEvent<AttachmentUploadTaskEventKind>;
template class AttachmentTaskUpdatedEngineEvent<AttachmentDownloadTaskEventKind>;
template class AttachmentTaskDeletedEngineEvent<AttachmentUploadTaskEventKind>;
template class AttachmentTaskDeletedEngineEvent<AttachmentDownloadTaskEventKind>;
