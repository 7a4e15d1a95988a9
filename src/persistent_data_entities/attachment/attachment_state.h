#pragma once

#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <compare>

// The members of AttachmentState, one row each: X(number, Name).
#define KESTRO_ATTACHMENT_STATE_MEMBERS(X) \
    X(1, Initial) \
    X(5, ChecksumCalculationOnClientSideInProgress) \
    X(7, ChecksumCalculationOnClientSideFailed) \
    X(8, UploadFromClientToServerInProgress) \
    X(9, UploadFromClientToServerFailed) \
    X(12, ChecksumVerificationOnServerSideInProgress) \
    X(13, ChecksumVerificationOnServerSideMismatch) \
    X(14, ChecksumVerificationOnServerSideFailed) \
    X(15, ReadyForDownloadFromServerToClient)

// How far the file of an attachment has got on its way from the uploading
// client to the server. The numbers are sparse (2, 3, 4, 6, 10 and 11 are not
// members); they are stored in the database and sent on the wire.
class AttachmentState
{
public:
    enum Value : qint8 { KESTRO_ATTACHMENT_STATE_MEMBERS(QTAUX_CLOSED_SET_ENUMERATOR) };

    constexpr AttachmentState(Value value)
        : m_value(value)
    {
    }

    // A stored or received number, taken without a check: name() reports a
    // number outside the enumeration.
    constexpr explicit AttachmentState(qint8 value)
        : m_value(value)
    {
    }

    // The value of that number. Any other number logs "Unexpected intValue:" and the
    // number at critical level and gives Initial.
    static AttachmentState fromInt(int value);

    constexpr qint8 value() const { return m_value; }

    // The enumerator's name. A value outside the enumeration logs
    // "Unexpected m_value:" and the number at critical level and is named by
    // its number in decimal.
    QString name() const;

    friend constexpr bool operator==(AttachmentState a, AttachmentState b) = default;
    friend constexpr auto operator<=>(AttachmentState a, AttachmentState b) = default;

private:
    qint8 m_value;
};
