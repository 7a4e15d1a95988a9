#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// A viewer asks the publisher of a room's screen sharing for a key frame; the
// publisher's sessions get KeyFrameForScreenSharingRequiredEvent. Answered by
// KeyFrameForScreenSharingRequiredResponse.
//
// Arguments: Int32 request id, Int64 room id, Int64 publisher user id.
class KeyFrameForScreenSharingRequiredRequest : public Request
{
public:
    // The null request: id 0, room and publisher -1.
    KeyFrameForScreenSharingRequiredRequest();
    KeyFrameForScreenSharingRequiredRequest(qint32 requestId, qint64 roomId, qint64 screenPublisherUserId);

    qint64 roomId() const { return m_roomId; }
    qint64 screenPublisherUserId() const { return m_screenPublisherUserId; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null request. Further arguments are ignored.
    static KeyFrameForScreenSharingRequiredRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_roomId;
    qint64 m_screenPublisherUserId;
};

class KeyFrameForScreenSharingRequiredResponse
    : public FieldlessResponse<KeyFrameForScreenSharingRequiredResponse,
                               NetworkMessageType::KeyFrameForScreenSharingRequiredResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
