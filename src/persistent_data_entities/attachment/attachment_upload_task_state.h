#pragma once

#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <compare>

// The members of AttachmentUploadTaskState, one row each: X(number, Name).
#define KESTRO_ATTACHMENT_UPLOAD_TASK_STATE_MEMBERS(X) \
    X(1, Active) \
    X(2, Paused)

// The state of an attachment upload task.
class AttachmentUploadTaskState
{
public:
    enum Value : qint8 { KESTRO_ATTACHMENT_UPLOAD_TASK_STATE_MEMBERS(QTAUX_CLOSED_SET_ENUMERATOR) };

    constexpr AttachmentUploadTaskState(Value value)
        : m_value(value)
    {
    }

    // A stored or received number, taken without a check: name() reports a
    // number outside the enumeration.
    constexpr explicit AttachmentUploadTaskState(qint8 value)
        : m_value(value)
    {
    }

    // The value of that number. Any other number logs "Unexpected value:" and the
    // number at critical level and gives Active.
    static AttachmentUploadTaskState fromInt(int value);

    constexpr qint8 value() const { return m_value; }

    // The enumerator's name. A value outside the enumeration logs
    // "Unexpected m_value:" and the number at critical level and is named by
    // its number in decimal.
    QString name() const;

    friend constexpr bool operator==(AttachmentUploadTaskState a, AttachmentUploadTaskState b) = default;
    friend constexpr auto operator<=>(AttachmentUploadTaskState a, AttachmentUploadTaskState b) = default;

private:
    qint8 m_value;
};
