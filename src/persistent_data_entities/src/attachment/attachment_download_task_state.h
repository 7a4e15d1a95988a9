#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <compare>

// The state of an attachment download task.
class AttachmentDownloadTaskState
{
public:
    enum Value : qint8 {
        Active = 1,
        Paused = 2,
        Completed = 3,
    };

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
