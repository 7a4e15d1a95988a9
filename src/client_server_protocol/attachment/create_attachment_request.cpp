/*
 * Defines CreateAttachmentRequest's reading and writing from its field list, and its debug text by
 * hand.
 */
#include "client_server_protocol/attachment/create_attachment_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

// Fields are added by hand because the order the debug text wants departs from the order of the
// field list.
QString CreateAttachmentRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_textMessageId"), QString::number(m_textMessageId));
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.add(QStringLiteral("m_fileName"), m_fileName);
    builder.add(QStringLiteral("m_fileSize"), QString::number(m_fileSize));
    return builder.toString();
}

// Reading and writing both follow the field list, so the room id comes before the text message id
// on the wire.
CLIENT_SERVER_PROTOCOL_DEFINE_FROM_ARGS(CreateAttachmentRequest, Request,
                                        CLIENT_SERVER_PROTOCOL_CREATE_ATTACHMENT_REQUEST_FIELDS)

CLIENT_SERVER_PROTOCOL_DEFINE_TO_ARGS(CreateAttachmentRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_CREATE_ATTACHMENT_REQUEST_FIELDS)

} // namespace client_server_protocol
