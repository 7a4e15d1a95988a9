#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Deletes a text message. Answered by DeleteTextMessageResponse.
//
// Arguments: Int32 request id, Int64 text message id.
class DeleteTextMessageRequest : public Request
{
public:
    // The null request: message 0.
    DeleteTextMessageRequest();
    DeleteTextMessageRequest(qint32 requestId, qint64 textMessageId);

    qint64 textMessageId() const { return m_textMessageId; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null request. Further arguments are ignored.
    static DeleteTextMessageRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The text message id, without the request id.
    QString toString() const override;

private:
    qint64 m_textMessageId;
};

class DeleteTextMessageResponse
    : public FieldlessResponse<DeleteTextMessageResponse, NetworkMessageType::DeleteTextMessageResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
