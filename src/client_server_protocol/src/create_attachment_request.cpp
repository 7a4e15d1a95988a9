/*
 * Maps an attachment-creation request to and from an argument list indexed 0 to 4, and renders it
 * for logs. fromArgs looks each argument up by its index instead of reading a stream, and toArgs
 * appends in that same index order.
 */
#include "client_server_protocol/src/create_attachment_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

CreateAttachmentRequest::CreateAttachmentRequest()
    : Request(NetworkMessageType::CreateAttachmentRequest)
    , m_roomId(0)
    , m_textMessageId(0)
    , m_fileSize(0)
{
}

CreateAttachmentRequest::CreateAttachmentRequest(qint32 requestId, qint64 roomId, qint64 textMessageId,
                                                 const QString &fileName, qint64 fileSize)
    : Request(NetworkMessageType::CreateAttachmentRequest, requestId)
    , m_roomId(roomId)
    , m_textMessageId(textMessageId)
    , m_fileName(fileName)
    , m_fileSize(fileSize)
{
}

CreateAttachmentRequest CreateAttachmentRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    qint64 textMessageId = 0;
    QString fileName;
    qint64 fileSize = 0;
    // The || chain stops at the first failing getter, so later indices are not looked up. For
    // example, a list whose index 2 is a String fails there and returns the null request, with ids
    // 0 and size 0.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId) || !args.getInt64(2, &textMessageId)
        || !args.getString(3, &fileName) || !args.getInt64(4, &fileSize)) {
        qCritical() << "Wrong args:" << args.toString();
        return CreateAttachmentRequest();
    }
    return CreateAttachmentRequest(requestId, roomId, textMessageId, fileName, fileSize);
}

ArgList CreateAttachmentRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendInt64(m_textMessageId);
    args.appendString(m_fileName);
    args.appendInt64(m_fileSize);
    return args;
}

QString CreateAttachmentRequest::toString() const
{
    // These fields follow the base builder's entries, in the order listed here.
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_textMessageId"), QString::number(m_textMessageId));
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.add(QStringLiteral("m_fileName"), m_fileName);
    builder.add(QStringLiteral("m_fileSize"), QString::number(m_fileSize));
    return builder.toString();
}

} // namespace client_server_protocol
