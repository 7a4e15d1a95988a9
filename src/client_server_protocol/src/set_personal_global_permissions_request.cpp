/*
 * Converts the request that replaces one user's personal global permissions layer to and from an
 * argument list, and prints it for debugging. fromArgs reads the request id, the user id and the
 * layer bytes in sequence through ArgReader, then decodes the bytes as GlobalPermissions. A read
 * failure or a decoding failure gives the null request. toArgs writes the three arguments in the
 * same order.
 */
#include "client_server_protocol/src/set_personal_global_permissions_request.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

namespace client_server_protocol {

SetPersonalGlobalPermissionsRequest::SetPersonalGlobalPermissionsRequest()
    : Request(NetworkMessageType::SetPersonalGlobalPermissionsRequest)
    , m_userId(0)
{
}

SetPersonalGlobalPermissionsRequest::SetPersonalGlobalPermissionsRequest(
    qint32 requestId, qint64 userId, const GlobalPermissions &personalGlobalPermissions)
    : Request(NetworkMessageType::SetPersonalGlobalPermissionsRequest, requestId)
    , m_userId(userId)
    , m_personalGlobalPermissions(personalGlobalPermissions)
{
}

SetPersonalGlobalPermissionsRequest SetPersonalGlobalPermissionsRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const qint64 userId = reader.readInt64();
    const QByteArray layerBytes = reader.readByteArray();
    GlobalPermissions personalGlobalPermissions;
    // The || stops at a read error, so the layer is decoded only from bytes that were actually
    // read.
    if (reader.hasError() || !GlobalPermissions::fromByteArray(layerBytes, &personalGlobalPermissions)) {
        qCritical() << "Wrong args:" << args.toString();
        // The user id read before a failure is dropped too; the null request carries user 0.
        return SetPersonalGlobalPermissionsRequest();
    }
    return SetPersonalGlobalPermissionsRequest(requestId, userId, personalGlobalPermissions);
}

ArgList SetPersonalGlobalPermissionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // The user id must come before the layer to match the read order in fromArgs.
    args.appendInt64(m_userId);
    args.appendByteArray(m_personalGlobalPermissions.toByteArray());
    return args;
}

QString SetPersonalGlobalPermissionsRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    // The user id is printed beside the null state; the request id is left out.
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    builder.add(QStringLiteral("m_personalGlobalPermissions.toString()"), m_personalGlobalPermissions.toString());
    return builder.toString();
}

} // namespace client_server_protocol
