#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QLatin1String>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/entity_id_array.h"
#include "persistent_data_entities/entity_ids/flat_set.h"

namespace client_server_protocol {

// The whole of a request for records by id. A class derives from it with its
// own name, type and label:
//
//   class AttachmentsRequest : public EntitySyncIdsRequest<AttachmentsRequest, NetworkMessageType::AttachmentsRequest>
//   {
//   public:
//       static constexpr char kIdsLabel[] = "m_attachmentIds.size()";
//       using EntitySyncIdsRequest::EntitySyncIdsRequest;
//       const FlatSet<qint64> &attachmentIds() const { return ids(); }
//   };
//
// Arguments: Int32 request id, ByteArray id array (8-byte little-endian ids,
// ascending, no count).
template<typename Derived, NetworkMessageType::Value kType>
class EntitySyncIdsRequest : public Request
{
public:
    // The null request: no ids.
    EntitySyncIdsRequest() : Request(kType) {}
    EntitySyncIdsRequest(qint32 requestId, const FlatSet<qint64> &ids)
        : Request(kType, requestId)
        , m_ids(ids)
    {
    }

    // By index; a missing or mistyped element logs "Wrong args:" at critical
    // level and gives the null request. The ids are sorted with repeats
    // dropped; bytes after the last whole id are ignored. Further arguments
    // are ignored.
    static Derived fromArgs(const ArgList &args)
    {
        qint32 requestId = 0;
        QByteArray idBytes;
        if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &idBytes)) {
            qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        return Derived(requestId, client_server_protocol_impl::EntityIdArray::fromByteArray(idBytes));
    }

    ArgList toArgs() const override
    {
        ArgList args = requestIdArgs();
        args.appendByteArray(client_server_protocol_impl::EntityIdArray::toByteArray(m_ids));
        return args;
    }

    QString toString() const override
    {
        DebugStringBuilder builder = debugStringBuilder();
        builder.add(QLatin1String(Derived::kIdsLabel), QString::number(m_ids.values().size()));
        return builder.toString();
    }

protected:
    const FlatSet<qint64> &ids() const { return m_ids; }

private:
    FlatSet<qint64> m_ids;
};

} // namespace client_server_protocol
