/*
 * Decodes and encodes the control server's request for initial information. The argument list
 * holds only the request id, and fromArgs reads it from the same single Int32 slot that toArgs
 * appends, so the two must change together.
 */
#include "kestro_server_control_executor/control_protocol/server_initial_info_request.h"

#include "qtaux/qtaux_core/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace kestro_server_control_protocol {

ServerInitialInfoRequest::ServerInitialInfoRequest()
    : Request(NetworkMessageType::ServerInitialInfoRequest)
{
}

ServerInitialInfoRequest::ServerInitialInfoRequest(qint32 requestId)
    : Request(NetworkMessageType::ServerInitialInfoRequest, requestId)
{
}

ServerInitialInfoRequest ServerInitialInfoRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    // The reader's error is checked once, after the read. On failure the whole list is logged and
    // the null request is returned in place of any id.
    if (reader.hasError()) {
        qCritical().noquote() << "Wrong args:" << args.toString();
        return ServerInitialInfoRequest();
    }
    return ServerInitialInfoRequest(requestId);
}

ArgList ServerInitialInfoRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    return args;
}

QString ServerInitialInfoRequest::toString() const
{
    return debugText(QStringLiteral("m_requestId=%1").arg(requestId()));
}

} // namespace kestro_server_control_protocol
