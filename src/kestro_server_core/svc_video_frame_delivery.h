#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

// One scalable-video frame event forwarded to a receiver and awaiting, or
// having had, the receiver's confirmation.
struct SvcVideoFrameDelivery
{
    // The sending session's user-session id.
    QByteArray senderKey;
    qint64 frameEventId = 0;
    // The manager's clock when the event was built; only differences count.
    qint64 sentMillis = 0;
    // The receiver's UTC milliseconds from its confirmation; 0 until confirmed.
    qint64 confirmedMillis = 0;
    // The encoded bytes of the layers that were forwarded.
    qint64 bytes = 0;
};
