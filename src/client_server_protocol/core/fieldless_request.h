#pragma once

#include <QtCore/QDebug>
#include <QtCore/QString>

#include "client_server_protocol/core/request.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"

namespace client_server_protocol {

// The whole of a request that has no fields of its own: its argument list is
// the request id alone. A class derives from it with its own name and type:
//
//   class LogoutRequest : public FieldlessRequest<LogoutRequest, NetworkMessageType::LogoutRequest>
//   {
//   public:
//       using FieldlessRequest::FieldlessRequest;
//   };
template<typename Derived, NetworkMessageType::Value kType>
class FieldlessRequest : public Request
{
public:
    // The null request, request id 0.
    FieldlessRequest() : Request(kType) {}
    explicit FieldlessRequest(qint32 requestId) : Request(kType, requestId) {}

    // An Int32 request id; anything else logs "Wrong args:" at critical level
    // and gives the null request. Further arguments are ignored.
    static Derived fromArgs(const ArgList &args)
    {
        ArgReader reader(args);
        const qint32 requestId = reader.readInt32();
        if (reader.hasError()) {
            qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        return Derived(requestId);
    }

    ArgList toArgs() const override { return requestIdArgs(); }
    QString toString() const override { return debugStringBuilder().toString(); }
};

} // namespace client_server_protocol
