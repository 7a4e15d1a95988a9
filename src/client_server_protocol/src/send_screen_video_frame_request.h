#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// One coded screen frame that the sharing client sends to a room. Needs the
// room's screen-sharing permission; answered by SendScreenVideoFrameResponse,
// and the room's members get ScreenVideoFrameEvent. Never compressed.
//
// Arguments: Int32 request id, Int64 room id, ByteArray frame (coded by the
// clients; the server never reads it).
class SendScreenVideoFrameRequest : public Request
{
public:
    // The null request: id 0, room -1, no frame.
    SendScreenVideoFrameRequest();
    SendScreenVideoFrameRequest(qint32 requestId, qint64 roomId, const QByteArray &screenVideoFrameData);

    qint64 roomId() const { return m_roomId; }
    const QByteArray &screenVideoFrameData() const { return m_screenVideoFrameData; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null request. Further arguments are ignored.
    static SendScreenVideoFrameRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The frame's byte count, never its bytes.
    QString toString() const override;

private:
    qint64 m_roomId;
    QByteArray m_screenVideoFrameData;
};

class SendScreenVideoFrameResponse
    : public FieldlessResponse<SendScreenVideoFrameResponse, NetworkMessageType::SendScreenVideoFrameResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
