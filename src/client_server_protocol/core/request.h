#pragma once

#include <QtCore/QtGlobal>

#include "client_server_protocol/core/network_message.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"

namespace client_server_protocol {

// The base of the messages that a client sends to be answered: the response
// carries the same request id.
class Request : public NetworkMessage
{
public:
    bool isRequest() const override;

    qint32 requestId() const { return m_requestId; }

    // A process-wide counter for the requests the server builds itself: the
    // first call returns 1, every call one more. Safe from any thread.
    static qint32 nextRequestId();

protected:
    // A null request with request id 0.
    explicit Request(NetworkMessageType type);
    Request(NetworkMessageType type, qint32 requestId);

    // The argument list of a request without fields of its own: the request id.
    ArgList requestIdArgs() const;
    // A debug text builder named after the class, with "m_isNull" and
    // "requestId()" already added.
    DebugStringBuilder debugStringBuilder() const;
    // The list's text for a "Wrong args:" log, without the element at
    // secretIndex (a password or a session id), which never reaches a log.
    static QString argsTextWithoutSecret(const ArgList &args, qsizetype secretIndex);

private:
    // Gives an unreadable request read from bytes its request id.
    friend class NetworkMessage;

    qint32 m_requestId;
};

} // namespace client_server_protocol
