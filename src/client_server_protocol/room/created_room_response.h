#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"

namespace client_server_protocol {

// Whether the room id of a CreatedRoomResponse must be on the wire.
enum class CreatedRoomIdReading {
    Required,
    // A missing or mistyped room id reads as -1 and the response is valid.
    Optional,
};

// The whole of a response that answers a request to make a room: the outcome
// and the id of the room made, -1 when there is none. Arguments: Int32
// request id, ByteArray error, Int64 room id, always written all three. A
// class derives from it with its own name, type and reading rule:
//
//   class CreatePublicRoomResponse
//       : public CreatedRoomResponse<CreatePublicRoomResponse, NetworkMessageType::CreatePublicRoomResponse,
//                                    CreatedRoomIdReading::Required>
//   {
//   public:
//       using CreatedRoomResponse::CreatedRoomResponse;
//   };
template<typename Derived, NetworkMessageType::Value kType, CreatedRoomIdReading kReading>
class CreatedRoomResponse : public Response
{
public:
    static constexpr qint64 kNoRoomId = -1;

    // The null response: no error, room id -1.
    CreatedRoomResponse() : Response(kType) {}
    // A failure or a refusal: room id -1.
    CreatedRoomResponse(qint32 requestId, const ResponseError &error) : Response(kType, requestId, error) {}
    // Success: no error.
    CreatedRoomResponse(qint32 requestId, qint64 createdRoomId)
        : Response(kType, requestId, ResponseError())
        , m_createdRoomId(createdRoomId)
    {
    }
    // Both, as read from the wire.
    CreatedRoomResponse(qint32 requestId, const ResponseError &error, qint64 createdRoomId)
        : Response(kType, requestId, error)
        , m_createdRoomId(createdRoomId)
    {
    }

    qint64 createdRoomId() const { return m_createdRoomId; }

    // In sequence. A missing or mistyped request id or error, or a required
    // room id, logs "Wrong args:" at critical level and gives the null
    // response. Error bytes that do not read give NoError (with their own log).
    static Derived fromArgs(const ArgList &args)
    {
        ArgReader reader(args);
        const qint32 requestId = reader.readInt32();
        const QByteArray errorBytes = reader.readByteArray();
        qint64 createdRoomId = kNoRoomId;
        if (!reader.hasError()) {
            if constexpr (kReading == CreatedRoomIdReading::Required)
                createdRoomId = reader.readInt64();
            else
                // Optional: absent (or of another type) it stays kNoRoomId.
                (void)args.getInt64(2, &createdRoomId);
        }
        if (reader.hasError()) {
            qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        return Derived(requestId, ResponseError::fromByteArray(errorBytes), createdRoomId);
    }

    ArgList toArgs() const override
    {
        ArgList args = requestIdAndErrorArgs();
        args.appendInt64(m_createdRoomId);
        return args;
    }

    QString toString() const override
    {
        DebugStringBuilder builder = debugStringBuilder();
        builder.add(QStringLiteral("m_createdRoomId"), QString::number(m_createdRoomId));
        return builder.toString();
    }

private:
    qint64 m_createdRoomId = kNoRoomId;
};

} // namespace client_server_protocol
