#pragma once

#include <QtCore/QDebug>
#include <QtCore/QLatin1String>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"

namespace client_server_protocol {

// The whole of a request for the page list of one room, over pages of a given
// size. A class derives from it with its own name and type and names its
// labels, as EntitySyncSummaryChecksumsRequest's do:
//
//   class AttachmentPagesRequest
//       : public EntitySyncPagesRequest<AttachmentPagesRequest, NetworkMessageType::AttachmentPagesRequest>
//   {
//   public:
//       static constexpr char kIsNullLabel[] = "m_isNull";
//       static constexpr char kPageSizeLabel[] = "m_attachmentsPerPage";
//       using EntitySyncPagesRequest::EntitySyncPagesRequest;
//       qint32 attachmentsPerPage() const { return pageSize(); }
//   };
//
// Arguments: Int32 request id, Int64 room id, Int32 page size.
template<typename Derived, NetworkMessageType::Value kType>
class EntitySyncPagesRequest : public Request
{
public:
    // What a request gives whose element count is not exactly three.
    static constexpr qint32 kDefaultPageSize = 10;

    // The null request: room 0, page size 0.
    EntitySyncPagesRequest() : Request(kType), m_roomId(0), m_pageSize(0) {}
    EntitySyncPagesRequest(qint32 requestId, qint64 roomId, qint32 pageSize)
        : Request(kType, requestId)
        , m_roomId(roomId)
        , m_pageSize(pageSize)
    {
    }

    qint64 roomId() const { return m_roomId; }

    // By index: Int32 request id, Int64 room id; the page size is read, and
    // must then be an Int32, only when the list holds exactly three elements,
    // else it is kDefaultPageSize. The value is passed on unchecked. A failed
    // read logs "Wrong args:" at critical level and gives the null request.
    static Derived fromArgs(const ArgList &args)
    {
        qint32 requestId = 0;
        qint64 roomId = 0;
        qint32 pageSize = kDefaultPageSize;
        if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId)
            || (args.count() == 3 && !args.getInt32(2, &pageSize))) {
            qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        return Derived(requestId, roomId, pageSize);
    }

    ArgList toArgs() const override
    {
        ArgList args = requestIdArgs();
        args.appendInt64(m_roomId);
        args.appendInt32(m_pageSize);
        return args;
    }

    QString toString() const override
    {
        DebugStringBuilder builder(type().name());
        builder.addBool(QLatin1String(Derived::kIsNullLabel), isNull());
        builder.add(QStringLiteral("requestId()"), QString::number(requestId()));
        builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
        builder.add(QLatin1String(Derived::kPageSizeLabel), QString::number(m_pageSize));
        return builder.toString();
    }

protected:
    qint32 pageSize() const { return m_pageSize; }

private:
    qint64 m_roomId;
    qint32 m_pageSize;
};

} // namespace client_server_protocol
