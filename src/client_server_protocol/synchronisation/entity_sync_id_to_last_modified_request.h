#pragma once

#include <QtCore/QDebug>
#include <QtCore/QLatin1String>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "persistent_data_entities/entity_ids/entity_id_range.h"

namespace client_server_protocol {

// The whole of a request for the id to last-modified map of one room within
// an inclusive id range. Only the two bounds travel: a request read always
// holds a non-null range (first may lie above last), and a null range is
// written as 0 and 0. A class derives from it with its own name, type and
// label:
//
//   class AttachmentIdToLastModifiedRequest
//       : public EntitySyncIdToLastModifiedRequest<AttachmentIdToLastModifiedRequest,
//                                                  NetworkMessageType::AttachmentIdToLastModifiedRequest>
//   {
//   public:
//       static constexpr char kRangeLabel[] = "m_attachmentIdRange.toString()";
//       using EntitySyncIdToLastModifiedRequest::EntitySyncIdToLastModifiedRequest;
//       const EntityIdRange &attachmentIdRange() const { return idRange(); }
//   };
//
// Arguments: Int32 request id, Int64 room id, Int64 first id, Int64 last id.
template<typename Derived, NetworkMessageType::Value kType>
class EntitySyncIdToLastModifiedRequest : public Request
{
public:
    // The null request: room 0, the null range.
    EntitySyncIdToLastModifiedRequest() : Request(kType), m_roomId(0) {}
    EntitySyncIdToLastModifiedRequest(qint32 requestId, qint64 roomId, const EntityIdRange &idRange)
        : Request(kType, requestId)
        , m_roomId(roomId)
        , m_idRange(idRange)
    {
    }

    qint64 roomId() const { return m_roomId; }

    // By index; a missing or mistyped element logs "Wrong args:" at critical
    // level and gives the null request. Further arguments are ignored.
    static Derived fromArgs(const ArgList &args)
    {
        qint32 requestId = 0;
        qint64 roomId = 0;
        qint64 firstId = 0;
        qint64 lastId = 0;
        if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId) || !args.getInt64(2, &firstId)
            || !args.getInt64(3, &lastId)) {
            qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        return Derived(requestId, roomId, EntityIdRange(firstId, lastId));
    }

    ArgList toArgs() const override
    {
        ArgList args = requestIdArgs();
        args.appendInt64(m_roomId);
        args.appendInt64(m_idRange.firstEntityId());
        args.appendInt64(m_idRange.lastEntityId());
        return args;
    }

    QString toString() const override
    {
        DebugStringBuilder builder = debugStringBuilder();
        builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
        builder.add(QLatin1String(Derived::kRangeLabel), m_idRange.toString());
        return builder.toString();
    }

protected:
    const EntityIdRange &idRange() const { return m_idRange; }

private:
    qint64 m_roomId;
    EntityIdRange m_idRange;
};

} // namespace client_server_protocol
