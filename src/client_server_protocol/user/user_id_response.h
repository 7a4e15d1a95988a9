#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"

namespace client_server_protocol {

// The whole of a response that carries the outcome and the user id of the
// request it answers. A class derives from it with its own name and type:
//
//   class SetUserNameResponse : public UserIdResponse<SetUserNameResponse, NetworkMessageType::SetUserNameResponse>
//   {
//   public:
//       using UserIdResponse::UserIdResponse;
//   };
//
// Arguments: Int32 request id, ByteArray error, Int64 user id.
template<typename Derived, NetworkMessageType::Value kType>
class UserIdResponse : public Response
{
public:
    // The null response: no error, user 0.
    UserIdResponse() : Response(kType), m_userId(0) {}
    UserIdResponse(qint32 requestId, const ResponseError &error, qint64 userId)
        : Response(kType, requestId, error)
        , m_userId(userId)
    {
    }

    qint64 userId() const { return m_userId; }

    // In sequence, all three required; anything else logs "Wrong args:" at
    // critical level and gives the null response. Error bytes that do not read
    // give NoError. Further arguments are ignored.
    static Derived fromArgs(const ArgList &args)
    {
        ArgReader reader(args);
        const qint32 requestId = reader.readInt32();
        const QByteArray errorBytes = reader.readByteArray();
        const qint64 userId = reader.readInt64();
        if (reader.hasError()) {
            qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        return Derived(requestId, ResponseError::fromByteArray(errorBytes), userId);
    }

    ArgList toArgs() const override
    {
        ArgList args = requestIdAndErrorArgs();
        args.appendInt64(m_userId);
        return args;
    }

    QString toString() const override
    {
        DebugStringBuilder builder = debugStringBuilder();
        builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
        return builder.toString();
    }

private:
    qint64 m_userId;
};

} // namespace client_server_protocol
