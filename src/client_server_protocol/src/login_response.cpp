/*
 * Converts a LoginResponse between its object form and an argument list, and formats it for
 * debugging. toArgs writes five fields: request id, status byte, session id, user id and
 * cloud-mode flag. fromArgs reads them in order through an ArgReader and treats the last two as
 * optional. The error constructor sets status UnknownError and user id 0, while the other filled
 * constructor pairs an empty ResponseError with a real status.
 */
#include "client_server_protocol/src/login_response.h"

#include "client_server_protocol/src/impl/message_field_text.h"
#include "client_server_protocol/src/impl/args_text_without_secrets.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

namespace login_response {
// Where the session id stands in the argument list.
constexpr qsizetype kUserSessionIdIndex = 2;
} // namespace login_response

// Holds the same field values as the error constructor; fromArgs returns this after a failed read.
LoginResponse::LoginResponse()
    : Response(NetworkMessageType::LoginResponse)
    , m_status(LoginResponseStatus::UnknownError)
    , m_userId(0)
    , m_isCloudModeEnabled(false)
{
}

LoginResponse::LoginResponse(qint32 requestId, LoginResponseStatus status, const QByteArray &userSessionId,
                             qint64 userId, bool isCloudModeEnabled)
    : Response(NetworkMessageType::LoginResponse, requestId, ResponseError())
    , m_status(status)
    , m_userSessionId(userSessionId)
    , m_userId(userId)
    , m_isCloudModeEnabled(isCloudModeEnabled)
{
}

LoginResponse::LoginResponse(qint32 requestId, const ResponseError &error)
    : Response(NetworkMessageType::LoginResponse, requestId, error)
    , m_status(LoginResponseStatus::UnknownError)
    , m_userId(0)
    , m_isCloudModeEnabled(false)
{
}

LoginResponse LoginResponse::fromArgs(const ArgList &args)
{
    // The first three fields are read without guards, so their absence is caught by the single
    // hasError check below.
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const qint8 statusValue = reader.readInt8();
    const QByteArray userSessionId = reader.readByteArray();
    // A three-element list yields user id -1 here, which differs from the 0 in the null and error
    // responses.
    const qint64 userId = reader.hasNext() ? reader.readInt64() : -1;
    // The hasNext guards are what make the last two fields optional; with four elements, the flag
    // is false.
    const bool isCloudModeEnabled = reader.hasNext() ? reader.readBool() : false;
    if (reader.hasError()) {
        qCritical() << "Wrong args:"
                    << client_server_protocol_impl::argsTextWithoutSecrets(args, {login_response::kUserSessionIdIndex});
        return LoginResponse();
    }
    // Status comes from fromInt on the raw byte, only after all reads passed.
    return LoginResponse(requestId, LoginResponseStatus::fromInt(statusValue), userSessionId, userId,
                         isCloudModeEnabled);
}

ArgList LoginResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt8(qint8(m_status.toInt()));
    args.appendByteArray(m_userSessionId);
    // Always written, so a list from toArgs has five elements and fromArgs takes both optional
    // reads.
    args.appendInt64(m_userId);
    args.appendBool(m_isCloudModeEnabled);
    return args;
}

QString LoginResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_status.name()"), m_status.name());
    // Unlike InitConnectionRequest, which prints only a hash, this prints the session id itself as
    // hex of its bytes.
    builder.add(QStringLiteral("m_userSessionId"), client_server_protocol_impl::MessageFieldText::hex(m_userSessionId));
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    builder.addBool(QStringLiteral("m_isCloudModeEnabled"), m_isCloudModeEnabled);
    return builder.toString();
}

} // namespace client_server_protocol
