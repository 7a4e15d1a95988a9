/*
 * Converts a LoginRequest between its object form and an argument list whose length tells which
 * fields are present, and formats it for debugging without secrets. toArgs always writes all six
 * fields. fromArgs accepts lists of three to six elements and fills the absent fields with
 * defaults. The password sits at index 2 and is kept out of both the error log and the debug text.
 */
#include "client_server_protocol/src/login_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

LoginRequest::LoginRequest()
    : Request(NetworkMessageType::LoginRequest)
    , m_isClientSignedByProductionCertificate(false)
{
}

LoginRequest::LoginRequest(qint32 requestId, const QString &userName, const QString &password,
                           ClientType clientType, const QString &clientDeviceToken,
                           bool isClientSignedByProductionCertificate)
    : Request(NetworkMessageType::LoginRequest, requestId)
    , m_userName(userName)
    , m_password(password)
    , m_clientType(clientType)
    , m_clientDeviceToken(clientDeviceToken)
    , m_isClientSignedByProductionCertificate(isClientSignedByProductionCertificate)
{
}

LoginRequest LoginRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    QString userName;
    QString password;
    // Stays Unknown when the list is too short to carry a client type.
    qint8 clientTypeValue = ClientType::Unknown;
    QString clientDeviceToken;
    // Defaults to true, unlike the null request's false, so a list of five or fewer elements reads
    // as signed by the production certificate.
    bool isClientSignedByProductionCertificate = true;
    // Worked cases: with four elements the client-type clause is skipped, so index 3 is never
    // read. With five, indexes 3 and 4 must both read. With six, index 5 must also be a Bool. A
    // two-element list fails at getString(2).
    const bool isRead = args.getInt32(0, &requestId) && args.getString(1, &userName)
        && args.getString(2, &password)
        && (args.count() < 5 || (args.getInt8(3, &clientTypeValue) && args.getString(4, &clientDeviceToken)))
        && (args.count() < 6 || args.getBool(5, &isClientSignedByProductionCertificate));
    if (!isRead) {
        // Index 2, the password, is the argument kept out of the logged text.
        qCritical() << "Wrong args:" << argsTextWithoutSecret(args, 2);
        return LoginRequest();
    }
    // The raw byte is turned into a ClientType only after every read has passed.
    return LoginRequest(requestId, userName, password, ClientType::fromInt(clientTypeValue), clientDeviceToken,
                        isClientSignedByProductionCertificate);
}

ArgList LoginRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendString(m_userName);
    args.appendString(m_password);
    // The client type travels as one signed byte, matching getInt8 at index 3 in fromArgs.
    args.appendInt8(qint8(m_clientType.toInt()));
    args.appendString(m_clientDeviceToken);
    args.appendBool(m_isClientSignedByProductionCertificate);
    return args;
}

QString LoginRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_userName"), m_userName);
    builder.add(QStringLiteral("m_clientType.name()"), m_clientType.name());
    // For example, a 64-character token prints as "<64 characters>", and an empty token prints as
    // empty text.
    builder.add(QStringLiteral("m_clientDeviceToken"),
                m_clientDeviceToken.isEmpty() ? QString()
                                              : QStringLiteral("<%1 characters>").arg(m_clientDeviceToken.size()));
    builder.addBool(QStringLiteral("m_isClientSignedByProductionCertificate"), m_isClientSignedByProductionCertificate);
    return builder.toString();
}

} // namespace client_server_protocol
