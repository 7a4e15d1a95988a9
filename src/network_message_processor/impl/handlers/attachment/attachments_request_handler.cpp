#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/attachment/attachments_response.h"
#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/frame_fitted_answer.h"
#include "persistent_data_entities/attachment/attachment_set.h"

namespace network_message_processor_impl {

// The stored attachments among the requested ids.
client_server_protocol::Response *AttachmentsRequestHandler::handle()
{
    const AttachmentSet attachments =
        server()->engine()->attachmentEngine()->selectAttachmentsByAttachmentIds(m_request.attachmentIds());
    const auto build = [this, &attachments](qsizetype count) -> client_server_protocol::Response * {
        return new client_server_protocol::AttachmentsResponse(
            m_request.requestId(),
            count >= attachments.size() ? attachments : AttachmentSet(attachments.attachments().first(count)));
    };
    // The lowest ids travel first; the client asks again for the ones it lacks.
    return FrameFittedAnswer::build(*this, attachments.size(), build);
}

} // namespace network_message_processor_impl
