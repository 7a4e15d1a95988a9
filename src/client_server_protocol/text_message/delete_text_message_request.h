/*
 * Declares the request that deletes one text message, whose members come from a one-field list,
 * and its fieldless response.
 */
#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"

// A single Int64 field; the same list feeds the declaration below and the definition in
// delete_text_message_request.cpp.
#define CLIENT_SERVER_PROTOCOL_DELETE_TEXT_MESSAGE_REQUEST_FIELDS(F) \
    F(textMessageId, Int64)

namespace client_server_protocol {

// Deletes a text message. Answered by DeleteTextMessageResponse.
//
// Arguments: Int32 request id, Int64 text message id.
class DeleteTextMessageRequest : public Request
{
    // The base argument here is RequestWithoutIdInText, not the class's own base Request; the
    // definition passes the same one.
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(DeleteTextMessageRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_DELETE_TEXT_MESSAGE_REQUEST_FIELDS)
};

// Adds no fields; its constructors come from FieldlessResponse for this message type.
class DeleteTextMessageResponse
    : public FieldlessResponse<DeleteTextMessageResponse, NetworkMessageType::DeleteTextMessageResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
