#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QString>

#include "client_server_protocol/core/response.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"

namespace client_server_protocol {

// The whole of a response that carries nothing but the outcome: its argument
// list is the request id and the error's byte form. A class derives from it
// with its own name and type:
//
//   class LogoutResponse : public FieldlessResponse<LogoutResponse, NetworkMessageType::LogoutResponse>
//   {
//   public:
//       using FieldlessResponse::FieldlessResponse;
//   };
template<typename Derived, NetworkMessageType::Value kType>
class FieldlessResponse : public Response
{
public:
    // The null response, without an error.
    FieldlessResponse() : Response(kType) {}
    // Also the error constructor.
    FieldlessResponse(qint32 requestId, const ResponseError &error) : Response(kType, requestId, error) {}

    // An Int32 and a ByteArray (read with ResponseError::fromByteArray, so a
    // damaged error reads as success); anything else logs "Wrong args:" at
    // critical level and gives the null response. Further arguments are ignored.
    static Derived fromArgs(const ArgList &args)
    {
        ArgReader reader(args);
        const qint32 requestId = reader.readInt32();
        const QByteArray errorBytes = reader.readByteArray();
        if (reader.hasError()) {
            qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        return Derived(requestId, ResponseError::fromByteArray(errorBytes));
    }

    ArgList toArgs() const override { return requestIdAndErrorArgs(); }
    QString toString() const override { return debugStringBuilder().toString(); }
};

} // namespace client_server_protocol
