#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/response.h"
#include "persistent_data_entities/src/attachment/attachment_set.h"

namespace client_server_protocol {

// Answers AttachmentsRequest with the attachment records found, all of them:
// records are small, so no budget applies. No error travels; the response
// read has NoError.
//
// Arguments: Int32 request id, ByteArray attachment set.
class AttachmentsResponse : public Response
{
public:
    // The null response: no records.
    AttachmentsResponse();
    AttachmentsResponse(qint32 requestId, const AttachmentSet &attachments);

    const AttachmentSet &attachments() const { return m_attachments; }

    // By index; a missing or mistyped element, or a set that does not decode,
    // logs "Wrong args:" at critical level and gives the null response.
    // Further arguments are ignored.
    static AttachmentsResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    AttachmentSet m_attachments;
};

} // namespace client_server_protocol
