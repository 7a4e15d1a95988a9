#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// One piece of an attachment's file on its way to the server, to be stored
// where the stored file ends. Answered by AppendAttachmentChunkResponse.
//
// Arguments: Int32 request id, Int64 attachment id, Int64 offset of the chunk
// in the file, ByteArray the chunk's bytes.
class AppendAttachmentChunkRequest : public Request
{
public:
    // The null request: attachment 0, offset 0, no bytes.
    AppendAttachmentChunkRequest();
    AppendAttachmentChunkRequest(qint32 requestId, qint64 attachmentId, qint64 chunkOffset,
                                 const QByteArray &chunkData);

    qint64 attachmentId() const { return m_attachmentId; }
    qint64 chunkOffset() const { return m_chunkOffset; }
    const QByteArray &chunkData() const { return m_chunkData; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null request. Further arguments are ignored.
    static AppendAttachmentChunkRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The chunk only as its size.
    QString toString() const override;

private:
    qint64 m_attachmentId;
    qint64 m_chunkOffset;
    QByteArray m_chunkData;
};

} // namespace client_server_protocol
