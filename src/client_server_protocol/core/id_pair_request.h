#pragma once

#include <QtCore/QDebug>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"

namespace client_server_protocol {

// Whether an IdPairRequest prints its request id.
enum class RequestIdInText { No, Yes };

// The whole of a request whose fields are two ids. Arguments: Int32 request
// id, Int64 first id, Int64 second id, read by index; further arguments are
// ignored. Its text: "m_isNull", "requestId()" when the class prints it, then
// the two ids under the class's labels. A class derives from it with its own
// name, type, labels and accessors:
//
//   class AcceptInviteRequest
//       : public IdPairRequest<AcceptInviteRequest, NetworkMessageType::AcceptInviteRequest, RequestIdInText::Yes>
//   {
//   public:
//       static constexpr char kFirstIdLabel[] = "m_roomId";
//       static constexpr char kSecondIdLabel[] = "m_senderUserId";
//       using IdPairRequest::IdPairRequest;
//       qint64 roomId() const { return firstId(); }
//       qint64 senderUserId() const { return secondId(); }
//   };
template<typename Derived, NetworkMessageType::Value kType, RequestIdInText kRequestIdInText>
class IdPairRequest : public Request
{
public:
    // The null request: both ids 0.
    IdPairRequest() : Request(kType) {}
    IdPairRequest(qint32 requestId, qint64 firstId, qint64 secondId)
        : Request(kType, requestId)
        , m_firstId(firstId)
        , m_secondId(secondId)
    {
    }

    // A missing or mistyped argument logs "Wrong args:" at critical level and
    // gives the null request.
    static Derived fromArgs(const ArgList &args)
    {
        qint32 requestId = 0;
        qint64 firstId = 0;
        qint64 secondId = 0;
        if (!args.getInt32(0, &requestId) || !args.getInt64(1, &firstId) || !args.getInt64(2, &secondId)) {
            qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        return Derived(requestId, firstId, secondId);
    }

    ArgList toArgs() const override
    {
        ArgList args;
        args.appendInt32(requestId());
        args.appendInt64(m_firstId);
        args.appendInt64(m_secondId);
        return args;
    }

    QString toString() const override
    {
        DebugStringBuilder builder(type().name());
        builder.addBool(QStringLiteral("m_isNull"), isNull());
        if constexpr (kRequestIdInText == RequestIdInText::Yes)
            builder.add(QStringLiteral("requestId()"), QString::number(requestId()));
        builder.add(QLatin1String(Derived::kFirstIdLabel), QString::number(m_firstId));
        builder.add(QLatin1String(Derived::kSecondIdLabel), QString::number(m_secondId));
        return builder.toString();
    }

protected:
    qint64 firstId() const { return m_firstId; }
    qint64 secondId() const { return m_secondId; }

private:
    qint64 m_firstId = 0;
    qint64 m_secondId = 0;
};

} // namespace client_server_protocol
