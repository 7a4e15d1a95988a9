#pragma once

#include <QtCore/QtGlobal>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/core/response_error.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"

namespace client_server_protocol {

// The base of the answers to requests: the request id of the request answered
// and the outcome.
class Response : public NetworkMessage
{
public:
    bool isResponse() const override;
    // "m_isNull", "m_requestId" and "m_error"; each response class prints it first.
    QString toString() const override;

    qint32 requestId() const { return m_requestId; }
    const ResponseError &error() const { return m_error; }

protected:
    // A null response with request id 0 and no error.
    explicit Response(NetworkMessageType type);
    Response(NetworkMessageType type, qint32 requestId, const ResponseError &error);

    // The argument list of a response without fields of its own: the request id
    // and the error's byte form.
    ArgList requestIdAndErrorArgs() const;
    // A debug text builder named after the class, with this class's text first.
    DebugStringBuilder debugStringBuilder() const;

private:
    qint32 m_requestId;
    ResponseError m_error;
};

} // namespace client_server_protocol
