/*
 * Builds and parses the crash-simulation request: a request id plus a thread-type byte. Decoding
 * reads the id and treats the byte as optional. Nothing here checks the reader for errors or logs
 * anything.
 */
#include "client_server_protocol/src/simulate_server_crash_request.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

namespace client_server_protocol {

SimulateServerCrashRequest::SimulateServerCrashRequest()
    : Request(NetworkMessageType::SimulateServerCrashRequest)
    , m_crashThreadType(0)
{
}

SimulateServerCrashRequest::SimulateServerCrashRequest(qint32 requestId, qint8 crashThreadType)
    : Request(NetworkMessageType::SimulateServerCrashRequest, requestId)
    , m_crashThreadType(crashThreadType)
{
}

SimulateServerCrashRequest SimulateServerCrashRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    // hasNext makes the byte optional. For example, [Int32 7] decodes as id 7 and type 0, the same
    // type the default constructor sets.
    const qint8 crashThreadType = reader.hasNext() ? reader.readInt8() : qint8(0);
    // Built without checking the reader for errors, so whatever the reads returned is used.
    return SimulateServerCrashRequest(requestId, crashThreadType);
}

ArgList SimulateServerCrashRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // Always written, even when it is 0, so an encoded request always has two arguments.
    args.appendInt8(m_crashThreadType);
    return args;
}

QString SimulateServerCrashRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_crashThreadType"), QString::number(m_crashThreadType));
    return builder.toString();
}

} // namespace client_server_protocol
