#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Makes the server run its crash path, to test crash reporting; administrators
// only. Crash thread type 0 is the main thread, 1 a worker thread started for
// it; any other value crashes nothing.
//
// Arguments: Int32 request id, then optionally Int8 crash thread type.
class SimulateServerCrashRequest : public Request
{
public:
    // The null request: id 0, type 0.
    SimulateServerCrashRequest();
    SimulateServerCrashRequest(qint32 requestId, qint8 crashThreadType);

    qint8 crashThreadType() const { return m_crashThreadType; }

    // Never fails and never logs: a missing or mistyped argument reads as 0.
    static SimulateServerCrashRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    qint8 m_crashThreadType;
};

class SimulateServerCrashResponse
    : public FieldlessResponse<SimulateServerCrashResponse, NetworkMessageType::SimulateServerCrashResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
