/*
 * Gives AttachmentDownloadTask its filled constructor, which clears the null flag, and a debug
 * string of all four fields.
 */
#include "persistent_data_entities/src/attachment/attachment_download_task.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"
#include "qtaux/qtaux_core/src/prime/string_util.h"

AttachmentDownloadTask::AttachmentDownloadTask(qint64 attachmentId, const QString &filePathName,
                                               AttachmentDownloadTaskState state)
    : m_isNull(false)
    , m_attachmentId(attachmentId)
    , m_filePathName(filePathName)
    , m_state(state)
{
}

QString AttachmentDownloadTask::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("AttachmentDownloadTask::toString")));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.add(QStringLiteral("m_attachmentId"), QString::number(m_attachmentId));
    builder.add(QStringLiteral("m_filePathName"), m_filePathName);
    // The state is printed by name, so a state number outside the enumeration also logs at
    // critical level while this string is built.
    builder.add(QStringLiteral("m_state.name()"), m_state.name());
    return builder.toString();
}
