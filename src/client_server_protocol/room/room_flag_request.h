#pragma once

#include <QtCore/QDebug>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"

namespace client_server_protocol {

// How a room flag request reads its flag.
enum class RoomFlagReading {
    // The flag is read only when the list holds exactly three arguments; with
    // two, or four and more, it is false and the request is valid.
    OnlyFromExactlyThreeArgs,
    // The flag must be there.
    Required,
};

// The whole of a request that sets one flag of a room, or of the sender's
// membership of it. Arguments: Int32 request id, Int64 room id, Bool flag,
// always written all three. Its text has no request id: "m_isNull", "m_roomId"
// and the flag under the class's label. A class derives from it with its own
// name, type, reading rule, label and accessor:
//
//   class SetRoomPinnedRequest
//       : public RoomFlagRequest<SetRoomPinnedRequest, NetworkMessageType::SetRoomPinnedRequest,
//                                RoomFlagReading::OnlyFromExactlyThreeArgs>
//   {
//   public:
//       static constexpr char kFlagLabel[] = "m_isRoomPinned";
//       using RoomFlagRequest::RoomFlagRequest;
//       bool isRoomPinned() const { return flag(); }
//   };
template<typename Derived, NetworkMessageType::Value kType, RoomFlagReading kReading>
class RoomFlagRequest : public Request
{
public:
    // The null request: room 0, flag false.
    RoomFlagRequest() : Request(kType) {}
    RoomFlagRequest(qint32 requestId, qint64 roomId, bool flag)
        : Request(kType, requestId)
        , m_roomId(roomId)
        , m_flag(flag)
    {
    }

    qint64 roomId() const { return m_roomId; }

    // By index: an Int32 and an Int64, then the Bool as the reading rule says.
    // A missing or mistyped argument that is read logs "Wrong args:" at
    // critical level and gives the null request.
    static Derived fromArgs(const ArgList &args)
    {
        qint32 requestId = 0;
        qint64 roomId = 0;
        bool flag = false;
        bool isRead = args.getInt32(0, &requestId) && args.getInt64(1, &roomId);
        if (isRead && (kReading == RoomFlagReading::Required || args.count() == 3))
            isRead = args.getBool(2, &flag);
        if (!isRead) {
            qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        return Derived(requestId, roomId, flag);
    }

    ArgList toArgs() const override
    {
        ArgList args;
        args.appendInt32(requestId());
        args.appendInt64(m_roomId);
        args.appendBool(m_flag);
        return args;
    }

    QString toString() const override
    {
        DebugStringBuilder builder(type().name());
        builder.addBool(QStringLiteral("m_isNull"), isNull());
        builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
        builder.addBool(QLatin1String(Derived::kFlagLabel), m_flag);
        return builder.toString();
    }

protected:
    bool flag() const { return m_flag; }

private:
    qint64 m_roomId = 0;
    bool m_flag = false;
};

} // namespace client_server_protocol
