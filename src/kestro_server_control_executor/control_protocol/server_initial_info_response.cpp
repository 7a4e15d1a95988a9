/*
 * Converts this server's answer (process id, working directory and listener address) to and from
 * an argument list. fromArgs reads the five slots in exactly the order toArgs appends them: Int32,
 * Int64, String, String, UInt16. A change to one side must be mirrored in the other, or every
 * later slot is misread. toString builds its debug text field by field.
 */
#include "kestro_server_control_executor/control_protocol/server_initial_info_response.h"

#include "qtaux/qtaux_core/serialization/arg_reader.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"

#include <QtCore/QDebug>

namespace kestro_server_control_protocol {

ServerInitialInfoResponse::ServerInitialInfoResponse()
    : Response(NetworkMessageType::ServerInitialInfoResponse)
{
}

ServerInitialInfoResponse::ServerInitialInfoResponse(qint32 requestId, qint64 processId,
                                                     const QString &workingDirectory, const QString &host,
                                                     quint16 port)
    : Response(NetworkMessageType::ServerInitialInfoResponse, requestId)
    , m_processId(processId)
    , m_workingDirectory(workingDirectory)
    , m_host(host)
    , m_port(port)
{
}

ServerInitialInfoResponse ServerInitialInfoResponse::fromArgs(const ArgList &args)
{
    // The reads run one after another without checks, and the error is tested only once at the
    // end. If any slot fails, every value read is thrown away together and the null response is
    // returned.
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const qint64 processId = reader.readInt64();
    const QString workingDirectory = reader.readString();
    const QString host = reader.readString();
    const quint16 port = reader.readUInt16();
    if (reader.hasError()) {
        qCritical().noquote() << "Wrong args:" << args.toString();
        return ServerInitialInfoResponse();
    }
    return ServerInitialInfoResponse(requestId, processId, workingDirectory, host, port);
}

ArgList ServerInitialInfoResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_processId);
    args.appendString(m_workingDirectory);
    args.appendString(m_host);
    args.appendUInt16(m_port);
    return args;
}

QString ServerInitialInfoResponse::toString() const
{
    // Unlike the request's text, this one is built with DebugStringBuilder and also reports
    // isNull().
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("isNull()"), isNull());
    builder.add(QStringLiteral("requestId()"), QString::number(requestId()));
    builder.add(QStringLiteral("m_processId"), QString::number(m_processId));
    builder.add(QStringLiteral("m_workingDirectory"), m_workingDirectory);
    builder.add(QStringLiteral("m_host"), m_host);
    builder.add(QStringLiteral("m_port"), QString::number(m_port));
    return builder.toString();
}

} // namespace kestro_server_control_protocol
