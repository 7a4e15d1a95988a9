#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QLatin1String>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/network_message_util.h"
#include "persistent_data_entities/entity_ids/entity_id_range.h"
#include "persistent_data_entities/entity_ids/entity_id_to_last_modified_map.h"

namespace client_server_protocol {

// The whole of a response that carries the id to last-modified map of one
// room within the requested range. No error travels; the response read has
// NoError and a non-null range built from the two bounds. A class derives
// from it with its own name, type and labels:
//
//   class AttachmentIdToLastModifiedResponse
//       : public EntitySyncIdToLastModifiedResponse<AttachmentIdToLastModifiedResponse,
//                                                   NetworkMessageType::AttachmentIdToLastModifiedResponse>
//   {
//   public:
//       static constexpr char kRangeLabel[] = "m_requestedAttachmentIdRange.toString()";
//       static constexpr char kMapLabel[] = "m_attachmentIdToLastModifiedMap.toString()";
//       using EntitySyncIdToLastModifiedResponse::EntitySyncIdToLastModifiedResponse;
//   };
//
// Arguments: Int32 request id, Int64 room id, Int64 first id, Int64 last id,
// ByteArray map (raw 16-byte records of id and time, ascending id).
template<typename Derived, NetworkMessageType::Value kType>
class EntitySyncIdToLastModifiedResponse : public Response
{
public:
    // The null response: room 0, the null range, an empty map.
    EntitySyncIdToLastModifiedResponse() : Response(kType), m_roomId(0) {}
    EntitySyncIdToLastModifiedResponse(qint32 requestId, qint64 roomId, const EntityIdRange &requestedIdRange,
                                       const EntityIdToLastModifiedMap &idToLastModifiedMap)
        : Response(kType, requestId, ResponseError())
        , m_roomId(roomId)
        , m_requestedIdRange(requestedIdRange)
        , m_idToLastModifiedMap(idToLastModifiedMap)
    {
    }

    qint64 roomId() const { return m_roomId; }

    // By index. A missing or mistyped element, or a map that does not decode
    // (after the map reader's own log), logs "Wrong args:" at critical level
    // and gives the null response. Further arguments are ignored.
    static Derived fromArgs(const ArgList &args)
    {
        qint32 requestId = 0;
        qint64 roomId = 0;
        qint64 firstId = 0;
        qint64 lastId = 0;
        QByteArray mapBytes;
        QMap<qint64, qint64> map;
        if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId) || !args.getInt64(2, &firstId)
            || !args.getInt64(3, &lastId) || !args.getByteArray(4, &mapBytes)
            || !client_server_protocol_impl::NetworkMessageUtil::fromByteArray(mapBytes, &map)) {
            qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        return Derived(requestId, roomId, EntityIdRange(firstId, lastId), EntityIdToLastModifiedMap(map));
    }

    ArgList toArgs() const override
    {
        ArgList args;
        args.appendInt32(requestId());
        args.appendInt64(m_roomId);
        args.appendInt64(m_requestedIdRange.firstEntityId());
        args.appendInt64(m_requestedIdRange.lastEntityId());
        args.appendByteArray(client_server_protocol_impl::NetworkMessageUtil::toByteArray(m_idToLastModifiedMap));
        return args;
    }

    QString toString() const override
    {
        DebugStringBuilder builder = debugStringBuilder();
        builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
        builder.add(QLatin1String(Derived::kRangeLabel), m_requestedIdRange.toString());
        builder.add(QLatin1String(Derived::kMapLabel), m_idToLastModifiedMap.toString());
        return builder.toString();
    }

protected:
    const EntityIdRange &requestedIdRange() const { return m_requestedIdRange; }
    const EntityIdToLastModifiedMap &idToLastModifiedMap() const { return m_idToLastModifiedMap; }

private:
    qint64 m_roomId;
    EntityIdRange m_requestedIdRange;
    EntityIdToLastModifiedMap m_idToLastModifiedMap;
};

} // namespace client_server_protocol
