#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/attachment/append_attachment_chunk_error.h"
#include "client_server_protocol/core/response.h"

namespace client_server_protocol {

// Answers AppendAttachmentChunkRequest with the outcome of the append. The
// ResponseError of the base is always NoError and does not travel: the
// outcome is the AppendAttachmentChunkError alone.
//
// Arguments: Int32 request id, ByteArray always empty (it holds the place of
// other responses' error), Int64 attachment id, Int8 outcome.
class AppendAttachmentChunkResponse : public Response
{
public:
    // The null response: attachment 0, Ok.
    AppendAttachmentChunkResponse();
    AppendAttachmentChunkResponse(qint32 requestId, qint64 attachmentId, AppendAttachmentChunkError error);

    qint64 attachmentId() const { return m_attachmentId; }
    // The outcome of the append; hides Response::error(), which is always
    // NoError here.
    AppendAttachmentChunkError error() const { return m_error; }

    // In sequence: Int32, ByteArray (not looked at), Int64, then an Int8
    // outcome when a further argument is present (Ok without it). A missing
    // or mistyped argument logs "Wrong args:" at critical level and gives the
    // null response; an unknown outcome reads as Ok with the enumeration's own
    // log. Further arguments are ignored.
    static AppendAttachmentChunkResponse fromArgs(const ArgList &args);
    // All four arguments.
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint64 m_attachmentId;
    AppendAttachmentChunkError m_error;
};

} // namespace client_server_protocol
