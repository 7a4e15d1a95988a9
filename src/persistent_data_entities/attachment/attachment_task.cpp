/*
 * Defines toString for the shared attachment-task template and emits its two instantiations here,
 * so the upload and download kinds link against this unit's code.
 */
#include "persistent_data_entities/attachment/attachment_download_task.h"
#include "persistent_data_entities/attachment/attachment_upload_task.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"

template<typename State, const char *name>
QString AttachmentTask<State, name>::toString() const
{
    DebugStringBuilder builder(QString::fromLatin1(name));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.add(QStringLiteral("m_attachmentId"), QString::number(m_attachmentId));
    builder.add(QStringLiteral("m_filePathName"), m_filePathName);
    builder.add(QStringLiteral("m_state.name()"), m_state.name());
    return builder.toString();
}

// toString is defined only in this unit, so each kind needs its instantiation emitted here.
template class AttachmentTask<AttachmentUploadTaskState, kAttachmentUploadTaskName>;
template class AttachmentTask<AttachmentDownloadTaskState, kAttachmentDownloadTaskName>;
