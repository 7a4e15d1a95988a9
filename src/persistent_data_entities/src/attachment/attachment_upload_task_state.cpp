/*
 * Checks numbers against the two upload task states, Active and Paused, and names them. Any other
 * number logs at critical level and gives Active from fromInt() and its decimal text from name().
 */
#include "persistent_data_entities/src/attachment/attachment_upload_task_state.h"

#include <QtCore/QDebug>

AttachmentUploadTaskState AttachmentUploadTaskState::fromInt(int value)
{
    switch (value) {
    case Active:
    case Paused:
        return AttachmentUploadTaskState(static_cast<qint8>(value));
    default:
        break;
    }
    qCritical() << "Unexpected value:" << value;
    return Active;
}

QString AttachmentUploadTaskState::name() const
{
    switch (m_value) {
    case Active:
        return QStringLiteral("Active");
    case Paused:
        return QStringLiteral("Paused");
    default:
        break;
    }
    qCritical() << "Unexpected m_value:" << int(m_value);
    return QString::number(int(m_value));
}
