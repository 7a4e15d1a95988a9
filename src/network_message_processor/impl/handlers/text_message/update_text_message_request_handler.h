#pragma once

#include "client_server_protocol/text_message/update_text_message_request.h"
#include "client_server_protocol/text_message/update_text_message_response.h"
#include "network_message_processor/impl/handlers/text_message/text_message_edit_request_handler.h"
#include "permission_watchers/permission.h"
#include "persistent_data_entities/text_message/text_message_properties.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

class Engine;

namespace network_message_processor_impl {

// Edits a text message: type, markup, text and the client-editable
// properties (priority, issue fields, meeting time, replied-to message) are
// replaced; the stored reactions stay, whatever the request carries. Answers
// the message's id, or -1 with the not-found text. A properties blob that
// cannot be read whole is refused and changes nothing.
class UpdateTextMessageRequestHandler
    : public TextMessageEditRequestHandler<client_server_protocol::UpdateTextMessageRequest,
                                           client_server_protocol::UpdateTextMessageResponse>
{
public:
    using TextMessageEditRequestHandler::TextMessageEditRequestHandler;

    // Changing the message, and its type when the request changes that.
    static Permission checkPermission(const client_server_protocol::UpdateTextMessageRequest &request,
                                      qint64 userId, Engine *engine);

protected:
    QString refusalOfRequest() override;
    void applyChange(TextMessage *textMessage, qint64 now) override;
    client_server_protocol::Response *createSuccessResponse(const TextMessage &textMessage) const override;

private:
    // The request's properties, read by refusalOfRequest before any change.
    TextMessageProperties m_givenProperties;
};

} // namespace network_message_processor_impl
