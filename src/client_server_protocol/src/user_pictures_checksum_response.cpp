/*
 * Carries two opaque picture checksums in a response that sends no error element. fromArgs reads
 * the request id and the mutual-rooms checksum, then reads the all-users checksum only when an
 * element remains. toArgs always writes all three elements, and toString renders both checksums as
 * hex.
 */
#include "client_server_protocol/src/user_pictures_checksum_response.h"

#include "client_server_protocol/src/impl/message_field_text.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

UserPicturesChecksumResponse::UserPicturesChecksumResponse()
    : Response(NetworkMessageType::UserPicturesChecksumResponse)
{
}

UserPicturesChecksumResponse::UserPicturesChecksumResponse(qint32 requestId,
                                                           const QByteArray &byMutualRoomsUserPicturesChecksum,
                                                           const QByteArray &allUserPicturesChecksum)
    : Response(NetworkMessageType::UserPicturesChecksumResponse, requestId, ResponseError())
    , m_byMutualRoomsUserPicturesChecksum(byMutualRoomsUserPicturesChecksum)
    , m_allUserPicturesChecksum(allUserPicturesChecksum)
{
}

UserPicturesChecksumResponse UserPicturesChecksumResponse::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const QByteArray byMutualRoomsChecksum = reader.readByteArray();
    // hasNext() makes the third element optional: a two-element list gives an empty all-users
    // checksum instead of an error.
    const QByteArray allChecksum = reader.hasNext() ? reader.readByteArray() : QByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return UserPicturesChecksumResponse();
    }
    return UserPicturesChecksumResponse(requestId, byMutualRoomsChecksum, allChecksum);
}

ArgList UserPicturesChecksumResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_byMutualRoomsUserPicturesChecksum);
    // The second checksum is written even when it is empty, which keeps the output at three
    // elements. A reader then finds hasNext() true and reads the empty array.
    args.appendByteArray(m_allUserPicturesChecksum);
    return args;
}

QString UserPicturesChecksumResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    // Both checksums are binary, so they are rendered as hex rather than as raw text.
    builder.add(QStringLiteral("m_byMutualRoomsUserPicturesChecksum"),
                client_server_protocol_impl::MessageFieldText::hex(m_byMutualRoomsUserPicturesChecksum));
    builder.add(QStringLiteral("m_allUserPicturesChecksum"),
                client_server_protocol_impl::MessageFieldText::hex(m_allUserPicturesChecksum));
    return builder.toString();
}

} // namespace client_server_protocol
