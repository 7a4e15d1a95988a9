/*
 * Converts MoveAttachmentToAnotherTextMessageRequest between its fields and an ArgList, and
 * renders it for debugging. fromArgs reads in exactly the order toArgs writes, so a round trip
 * keeps the request id and both ids.
 */
#include "client_server_protocol/src/move_attachment_to_another_text_message_request.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

// Passes no request id to Request, unlike the other constructor. fromArgs returns this form on any
// read error.
MoveAttachmentToAnotherTextMessageRequest::MoveAttachmentToAnotherTextMessageRequest()
    : Request(NetworkMessageType::MoveAttachmentToAnotherTextMessageRequest)
    , m_attachmentIdToBeMoved(0)
    , m_textMessageIdToMoveInto(0)
{
}

MoveAttachmentToAnotherTextMessageRequest::MoveAttachmentToAnotherTextMessageRequest(
    qint32 requestId, qint64 attachmentIdToBeMoved, qint64 textMessageIdToMoveInto)
    : Request(NetworkMessageType::MoveAttachmentToAnotherTextMessageRequest, requestId)
    , m_attachmentIdToBeMoved(attachmentIdToBeMoved)
    , m_textMessageIdToMoveInto(textMessageIdToMoveInto)
{
}

MoveAttachmentToAnotherTextMessageRequest MoveAttachmentToAnotherTextMessageRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const qint64 attachmentIdToBeMoved = reader.readInt64();
    const qint64 textMessageIdToMoveInto = reader.readInt64();
    // Checked once, after all three reads. A short list, say a request id and one Int64, fails on
    // the third read, and the values read so far are dropped in favour of the null request.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return MoveAttachmentToAnotherTextMessageRequest();
    }
    return MoveAttachmentToAnotherTextMessageRequest(requestId, attachmentIdToBeMoved, textMessageIdToMoveInto);
}

ArgList MoveAttachmentToAnotherTextMessageRequest::toArgs() const
{
    // requestIdArgs starts the list with the request id, giving Int32, Int64, Int64 as fromArgs
    // expects.
    ArgList args = requestIdArgs();
    args.appendInt64(m_attachmentIdToBeMoved);
    args.appendInt64(m_textMessageIdToMoveInto);
    return args;
}

QString MoveAttachmentToAnotherTextMessageRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_attachmentIdToBeMoved"), QString::number(m_attachmentIdToBeMoved));
    builder.add(QStringLiteral("m_textMessageIdToMoveInto"), QString::number(m_textMessageIdToMoveInto));
    return builder.toString();
}

} // namespace client_server_protocol
