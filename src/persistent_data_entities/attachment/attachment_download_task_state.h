#pragma once

#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <compare>

// The members of AttachmentDownloadTaskState, one row each: X(number, Name).
#define KESTRO_ATTACHMENT_DOWNLOAD_TASK_STATE_MEMBERS(X) \
    X(1, Active) \
    X(2, Paused) \
    X(3, Completed)

// The state of an attachment download task.
class AttachmentDownloadTaskState
{
public:
    enum Value : qint8 { KESTRO_ATTACHMENT_DOWNLOAD_TASK_STATE_MEMBERS(QTAUX_CLOSED_SET_ENUMERATOR) };

    constexpr AttachmentDownloadTaskState(Value value)
        : m_value(value)
    {
    }

    // A stored or received number, taken without a check: name() reports a
    // number outside the enumeration.
    constexpr explicit AttachmentDownloadTaskState(qint8 value)
        : m_value(value)
    {
    }

    // The value of that number. Any other number logs "Unexpected value:" and the
    // number at critical level and gives Active.
    static AttachmentDownloadTaskState fromInt(int value);

    constexpr qint8 value() const { return m_value; }

    // The enumerator's name. A value outside the enumeration logs
    // "Unexpected m_value:" and the number at critical level and is named by
    // its number in decimal.
    QString name() const;

    friend constexpr bool operator==(AttachmentDownloadTaskState a, AttachmentDownloadTaskState b) = default;
    friend constexpr auto operator<=>(AttachmentDownloadTaskState a, AttachmentDownloadTaskState b) = default;

private:
    qint8 m_value;
};
