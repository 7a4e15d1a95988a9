#pragma once

#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/attachment/attachment_state.h"

namespace client_server_protocol {

// Sets the state of an attachment that is not yet ready for download.
// Answered by UpdateAttachmentStateResponse.
//
// Arguments: Int32 request id, Int64 attachment id, Int8 state.
class UpdateAttachmentStateRequest : public Request
{
public:
    // The null request: attachment 0, state Initial.
    UpdateAttachmentStateRequest();
    UpdateAttachmentStateRequest(qint32 requestId, qint64 attachmentId, AttachmentState attachmentState);

    qint64 attachmentId() const { return m_attachmentId; }
    AttachmentState attachmentState() const { return m_attachmentState; }

    // In sequence; a missing or mistyped argument logs "Wrong args:" at
    // critical level and gives the null request. A byte that is no state reads
    // as Initial (with the enumeration's own log) and the request is accepted.
    static UpdateAttachmentStateRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_attachmentId;
    AttachmentState m_attachmentState;
};

class UpdateAttachmentStateResponse
    : public FieldlessResponse<UpdateAttachmentStateResponse, NetworkMessageType::UpdateAttachmentStateResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
