/*
 * Carries the server's answer about an attachment's stored file as four fixed arguments: toArgs
 * writes them in the order fromArgs reads them by index, and toString adds the three fields to the
 * base's debug text. Only the request id of the Response base travels, and the full constructor
 * always builds the error as ResponseError().
 */
#include "client_server_protocol/src/attachment_file_info_response.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

AttachmentFileInfoResponse::AttachmentFileInfoResponse()
    : Response(NetworkMessageType::AttachmentFileInfoResponse)
    , m_attachmentId(0)
    , m_isFileExistOnServer(false)
    , m_uploadedPartSize(0)
{
}

AttachmentFileInfoResponse::AttachmentFileInfoResponse(qint32 requestId, qint64 attachmentId,
                                                       bool isFileExistOnServer, qint64 uploadedPartSize)
    : Response(NetworkMessageType::AttachmentFileInfoResponse, requestId, ResponseError())
    , m_attachmentId(attachmentId)
    , m_isFileExistOnServer(isFileExistOnServer)
    , m_uploadedPartSize(uploadedPartSize)
{
}

AttachmentFileInfoResponse AttachmentFileInfoResponse::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 attachmentId = 0;
    bool isFileExistOnServer = false;
    qint64 uploadedPartSize = 0;
    // The || chain stops at the first failed get. For example, arguments (7, 42, true) fail at
    // index 3 and give the null response, not a response that reports 0 stored bytes.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &attachmentId)
        || !args.getBool(2, &isFileExistOnServer) || !args.getInt64(3, &uploadedPartSize)) {
        qCritical() << "Wrong args:" << args.toString();
        return AttachmentFileInfoResponse();
    }
    return AttachmentFileInfoResponse(requestId, attachmentId, isFileExistOnServer, uploadedPartSize);
}

// The order must match the indexes in fromArgs: (7, 42, true, 1024) is written as Int32, Int64,
// Bool, Int64 at indexes 0 to 3.
ArgList AttachmentFileInfoResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_attachmentId);
    args.appendBool(m_isFileExistOnServer);
    args.appendInt64(m_uploadedPartSize);
    return args;
}

// The request id and other base fields come from debugStringBuilder(); only this type's fields are
// added here.
QString AttachmentFileInfoResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_attachmentId"), QString::number(m_attachmentId));
    builder.addBool(QStringLiteral("m_isFileExistOnServer"), m_isFileExistOnServer);
    builder.add(QStringLiteral("m_uploadedPartSize"), QString::number(m_uploadedPartSize));
    return builder.toString();
}

} // namespace client_server_protocol
