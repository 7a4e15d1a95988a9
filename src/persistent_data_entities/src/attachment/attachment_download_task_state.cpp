/*
 * Maps numbers to download task states and states to names, with two switches listing the same
 * enumerators. A new state needs a case in both.
 */
#include "persistent_data_entities/src/attachment/attachment_download_task_state.h"

#include <QtCore/QDebug>

AttachmentDownloadTaskState AttachmentDownloadTaskState::fromInt(int value)
{
    // Only 1, 2 and 3 pass. For example, 0 or 4 falls through to the log and gives Active.
    switch (value) {
    case Active:
    case Paused:
    case Completed:
        return AttachmentDownloadTaskState(static_cast<qint8>(value));
    default:
        break;
    }
    qCritical() << "Unexpected value:" << value;
    return Active;
}

QString AttachmentDownloadTaskState::name() const
{
    switch (m_value) {
    case Active:
        return QStringLiteral("Active");
    case Paused:
        return QStringLiteral("Paused");
    case Completed:
        return QStringLiteral("Completed");
    default:
        break;
    }
    qCritical() << "Unexpected m_value:" << int(m_value);
    return QString::number(int(m_value));
}
