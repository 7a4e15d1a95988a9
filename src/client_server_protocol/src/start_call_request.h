#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// The caller starts a call to a user in a room, under a call id of its own
// choosing. Answered by StartCallResponse; the callee's sessions get
// IncomingCallEvent.
//
// Arguments: Int32 request id, ByteArray call id, Int64 room id, Int64 callee
// user id.
class StartCallRequest : public Request
{
public:
    // The null request: id 0, empty call id, room and callee 0.
    StartCallRequest();
    StartCallRequest(qint32 requestId, const QByteArray &callId, qint64 roomId, qint64 calleeUserId);

    const QByteArray &callId() const { return m_callId; }
    qint64 roomId() const { return m_roomId; }
    qint64 calleeUserId() const { return m_calleeUserId; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null request. Further arguments are ignored; no
    // value is checked (an empty call id is valid).
    static StartCallRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    QByteArray m_callId;
    qint64 m_roomId;
    qint64 m_calleeUserId;
};

class StartCallResponse : public FieldlessResponse<StartCallResponse, NetworkMessageType::StartCallResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
