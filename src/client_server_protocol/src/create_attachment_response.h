#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/response.h"
#include "persistent_data_entities/src/attachment/attachment.h"

namespace client_server_protocol {

// Answers CreateAttachmentRequest with the new record; the null record tells
// the client that nothing was created. Never carries an error.
//
// Arguments: Int32 request id, ByteArray error (always the empty bytes of
// NoError; kept so that the record sits where other responses carry theirs),
// ByteArray the record in AttachmentSerializer form.
class CreateAttachmentResponse : public Response
{
public:
    // The null response: the null record.
    CreateAttachmentResponse();
    CreateAttachmentResponse(qint32 requestId, const Attachment &attachment);

    const Attachment &attachment() const { return m_attachment; }

    // In sequence: Int32, ByteArray (not looked at; the response read has
    // NoError), ByteArray record. A missing or mistyped argument, or record
    // bytes that do not decode, log "Wrong args:" at critical level and give
    // the null response; empty record bytes give the null record.
    static CreateAttachmentResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    Attachment m_attachment;
};

} // namespace client_server_protocol
