#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QString>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_field_text.h"

namespace client_server_protocol {

// The whole of a request that names one call by the identifier its caller
// chose. A class derives from it with its own name and type:
//
//   class EndCallRequest : public CallIdRequest<EndCallRequest, NetworkMessageType::EndCallRequest>
//   {
//   public:
//       using CallIdRequest::CallIdRequest;
//   };
//
// Arguments: Int32 request id, ByteArray call id (opaque bytes, any length).
template<typename Derived, NetworkMessageType::Value kType>
class CallIdRequest : public Request
{
public:
    // The null request: id 0, empty call id.
    CallIdRequest() : Request(kType) {}
    CallIdRequest(qint32 requestId, const QByteArray &callId) : Request(kType, requestId), m_callId(callId) {}

    const QByteArray &callId() const { return m_callId; }

    // Both by index; a missing or mistyped one logs "Wrong args:" at critical
    // level and gives the null request. Further arguments are ignored.
    static Derived fromArgs(const ArgList &args)
    {
        qint32 requestId = 0;
        QByteArray callId;
        if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &callId)) {
            qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        return Derived(requestId, callId);
    }

    ArgList toArgs() const override
    {
        ArgList args = requestIdArgs();
        args.appendByteArray(m_callId);
        return args;
    }

    // "EndCallRequest[requestId()=5, m_callId=01ab]", or "EndCallRequest[Null]".
    QString toString() const override
    {
        DebugStringBuilder builder = debugStringBuilder();
        builder.add(QStringLiteral("m_callId"), client_server_protocol_impl::MessageFieldText::hex(m_callId));
        return builder.toString();
    }

private:
    QByteArray m_callId;
};

} // namespace client_server_protocol
