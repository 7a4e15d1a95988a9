#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "persistent_data_entities/text_message/text_message_set.h"

namespace client_server_protocol {

// Answers TextMessagesRequest with the messages found. No error travels; the
// response read has NoError.
//
// Arguments: Int32 request id, ByteArray text message set written within the
// frame budget (the highest ids are left out when the set is too large, with
// a warning), ByteArray always empty and never read.
class TextMessagesResponse : public Response
{
public:
    // The null response: no messages.
    TextMessagesResponse();
    TextMessagesResponse(qint32 requestId, const TextMessageSet &textMessages);

    const TextMessageSet &textMessages() const { return m_textMessages; }

    // By index, the first two elements; a missing or mistyped element, or a
    // set that does not decode, logs "Wrong args:" at critical level and gives
    // the null response.
    static TextMessagesResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    TextMessageSet m_textMessages;
};

} // namespace client_server_protocol
