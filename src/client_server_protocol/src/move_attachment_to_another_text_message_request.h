#pragma once

#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Moves an attachment to another text message. Answered by
// MoveAttachmentToAnotherTextMessageResponse, which the server always sends
// with NoError.
//
// Arguments: Int32 request id, Int64 attachment id, Int64 id of the text
// message that receives it.
class MoveAttachmentToAnotherTextMessageRequest : public Request
{
public:
    // The null request: both ids 0.
    MoveAttachmentToAnotherTextMessageRequest();
    MoveAttachmentToAnotherTextMessageRequest(qint32 requestId, qint64 attachmentIdToBeMoved,
                                              qint64 textMessageIdToMoveInto);

    qint64 attachmentIdToBeMoved() const { return m_attachmentIdToBeMoved; }
    qint64 textMessageIdToMoveInto() const { return m_textMessageIdToMoveInto; }

    // In sequence; a missing or mistyped argument logs "Wrong args:" at
    // critical level and gives the null request. Further arguments are ignored.
    static MoveAttachmentToAnotherTextMessageRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // Without the request id.
    QString toString() const override;

private:
    qint64 m_attachmentIdToBeMoved;
    qint64 m_textMessageIdToMoveInto;
};

class MoveAttachmentToAnotherTextMessageResponse
    : public FieldlessResponse<MoveAttachmentToAnotherTextMessageResponse,
                               NetworkMessageType::MoveAttachmentToAnotherTextMessageResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
