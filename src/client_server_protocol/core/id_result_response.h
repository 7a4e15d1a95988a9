#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"

namespace client_server_protocol {

// The whole of a response that carries the outcome and the id of the entity
// that the request made or changed; -1 stands for no id, in an error response
// and in the null response. Arguments: Int32 request id, ByteArray error,
// Int64 id. A class derives from it with its own name, type, label and
// accessor:
//
//   class CreateTextMessageResponse
//       : public IdResultResponse<CreateTextMessageResponse, NetworkMessageType::CreateTextMessageResponse>
//   {
//   public:
//       static constexpr char kIdLabel[] = "m_createdTextMessageId";
//       using IdResultResponse::IdResultResponse;
//       qint64 createdTextMessageId() const { return resultId(); }
//   };
template<typename Derived, NetworkMessageType::Value kType>
class IdResultResponse : public Response
{
public:
    static constexpr qint64 kNoId = -1;

    // The null response: no error, id -1.
    IdResultResponse() : Response(kType), m_resultId(kNoId) {}
    // The error response (also the error-response factory's): id -1.
    IdResultResponse(qint32 requestId, const ResponseError &error)
        : Response(kType, requestId, error)
        , m_resultId(kNoId)
    {
    }
    // Success.
    IdResultResponse(qint32 requestId, qint64 resultId)
        : Response(kType, requestId, ResponseError())
        , m_resultId(resultId)
    {
    }
    // Both as read from the wire.
    IdResultResponse(qint32 requestId, const ResponseError &error, qint64 resultId)
        : Response(kType, requestId, error)
        , m_resultId(resultId)
    {
    }

    // Read in sequence; a failed read logs "Wrong args:" at critical level and
    // gives the null response. Error bytes that do not read give NoError.
    // Further arguments are ignored.
    static Derived fromArgs(const ArgList &args)
    {
        ArgReader reader(args);
        const qint32 requestId = reader.readInt32();
        const QByteArray errorBytes = reader.readByteArray();
        const qint64 resultId = reader.readInt64();
        if (reader.hasError()) {
            qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        return Derived(requestId, ResponseError::fromByteArray(errorBytes), resultId);
    }

    ArgList toArgs() const override
    {
        ArgList args = requestIdAndErrorArgs();
        args.appendInt64(m_resultId);
        return args;
    }

    QString toString() const override
    {
        DebugStringBuilder builder = debugStringBuilder();
        builder.add(QLatin1String(Derived::kIdLabel), QString::number(m_resultId));
        return builder.toString();
    }

protected:
    qint64 resultId() const { return m_resultId; }

private:
    qint64 m_resultId;
};

} // namespace client_server_protocol
