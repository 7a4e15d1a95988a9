/*
 * Converts the request that replaces the basic global permissions layer to and from a positional
 * argument list, and prints it for debugging. fromArgs reads by index and rejects the whole
 * request when either argument or the layer fails to decode. toArgs writes the same two arguments
 * in the order fromArgs reads them.
 */
#include "client_server_protocol/src/set_basic_global_permissions_request.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

namespace client_server_protocol {

SetBasicGlobalPermissionsRequest::SetBasicGlobalPermissionsRequest()
    : Request(NetworkMessageType::SetBasicGlobalPermissionsRequest)
{
}

SetBasicGlobalPermissionsRequest::SetBasicGlobalPermissionsRequest(
    qint32 requestId, const GlobalPermissions &basicGlobalPermissions)
    : Request(NetworkMessageType::SetBasicGlobalPermissionsRequest, requestId)
    , m_basicGlobalPermissions(basicGlobalPermissions)
{
}

SetBasicGlobalPermissionsRequest SetBasicGlobalPermissionsRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    QByteArray layerBytes;
    GlobalPermissions basicGlobalPermissions;
    // The || chain stops at the first failure, so the layer bytes are decoded only after both
    // arguments were read.
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &layerBytes)
        || !GlobalPermissions::fromByteArray(layerBytes, &basicGlobalPermissions)) {
        qCritical() << "Wrong args:" << args.toString();
        // The default-constructed request is returned rather than one built from the partly filled
        // locals, so no half-read layer reaches a handler.
        return SetBasicGlobalPermissionsRequest();
    }
    return SetBasicGlobalPermissionsRequest(requestId, basicGlobalPermissions);
}

ArgList SetBasicGlobalPermissionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_basicGlobalPermissions.toByteArray());
    return args;
}

QString SetBasicGlobalPermissionsRequest::toString() const
{
    // Prints the null state instead of the request id.
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_basicGlobalPermissions.toString()"), m_basicGlobalPermissions.toString());
    return builder.toString();
}

} // namespace client_server_protocol
