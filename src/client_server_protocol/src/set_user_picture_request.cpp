/*
 * Moves a user picture request through the argument list: request id, user id, raw image bytes,
 * then the properties serialized as bytes. fromArgs keeps the properties as raw bytes until every
 * read has succeeded, and only then parses them into UserPictureProperties. toArgs reverses this
 * with toByteArray.
 */
#include "client_server_protocol/src/set_user_picture_request.h"

#include "client_server_protocol/src/impl/args_text_without_secrets.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

SetUserPictureRequest::SetUserPictureRequest()
    : Request(NetworkMessageType::SetUserPictureRequest)
    , m_userId(0)
{
}

SetUserPictureRequest::SetUserPictureRequest(qint32 requestId, qint64 userId, const QByteArray &userPictureData,
                                             const UserPictureProperties &userPictureProperties)
    : Request(NetworkMessageType::SetUserPictureRequest, requestId)
    , m_userId(userId)
    , m_userPictureData(userPictureData)
    , m_userPictureProperties(userPictureProperties)
{
}

SetUserPictureRequest SetUserPictureRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const qint64 userId = reader.readInt64();
    const QByteArray userPictureData = reader.readByteArray();
    // Kept raw here. Parsing waits until the reader reports no error, so a short list never
    // reaches UserPictureProperties::fromByteArray.
    const QByteArray propertiesBytes = reader.readByteArray();
    if (reader.hasError()) {
        // The image may be large: the line names its element instead of
        // printing it byte by byte.
        qCritical() << "Wrong args:" << client_server_protocol_impl::argsTextWithoutSecrets(args, {2});
        return SetUserPictureRequest();
    }
    // The image bytes pass through unchanged. Empty data is accepted here like any other size.
    return SetUserPictureRequest(requestId, userId, userPictureData,
                                 UserPictureProperties::fromByteArray(propertiesBytes));
}

ArgList SetUserPictureRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_userId);
    // The image bytes are appended as they are, with no size limit or conversion applied here.
    args.appendByteArray(m_userPictureData);
    // Appended last, to match the fourth read in fromArgs.
    args.appendByteArray(m_userPictureProperties.toByteArray());
    return args;
}

QString SetUserPictureRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    builder.add(QStringLiteral("m_userPictureData.size()"), QString::number(m_userPictureData.size()));
    builder.add(QStringLiteral("m_userPictureProperties.toString()"), m_userPictureProperties.toString());
    return builder.toString();
}

} // namespace client_server_protocol
