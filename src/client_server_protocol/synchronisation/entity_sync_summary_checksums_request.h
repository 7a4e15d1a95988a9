#pragma once

#include <QtCore/QDebug>
#include <QtCore/QLatin1String>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"

namespace client_server_protocol {

// The whole of a request for one summary checksum per room of the sender, over
// pages of a given size. A class derives from it with its own name and type
// and names its labels (the null flag's label decides whether a null request
// prints "[Null]"):
//
//   class AttachmentSummaryChecksumsRequest
//       : public EntitySyncSummaryChecksumsRequest<AttachmentSummaryChecksumsRequest,
//                                                  NetworkMessageType::AttachmentSummaryChecksumsRequest>
//   {
//   public:
//       static constexpr char kIsNullLabel[] = "m_isNull";
//       static constexpr char kPageSizeLabel[] = "m_attachmentsPerPage";
//       using EntitySyncSummaryChecksumsRequest::EntitySyncSummaryChecksumsRequest;
//       qint32 attachmentsPerPage() const { return pageSize(); }
//   };
//
// Arguments: Int32 request id, Int32 page size.
template<typename Derived, NetworkMessageType::Value kType>
class EntitySyncSummaryChecksumsRequest : public Request
{
public:
    // What a request gives whose element count is not exactly two.
    static constexpr qint32 kDefaultPageSize = 10;

    // The null request: page size 0.
    EntitySyncSummaryChecksumsRequest() : Request(kType), m_pageSize(0) {}
    EntitySyncSummaryChecksumsRequest(qint32 requestId, qint32 pageSize)
        : Request(kType, requestId)
        , m_pageSize(pageSize)
    {
    }

    // By index: an Int32 request id; the page size is read, and must then be
    // an Int32, only when the list holds exactly two elements, else it is
    // kDefaultPageSize whatever the elements after the first are. The value
    // is passed on unchecked. A failed read logs "Wrong args:" at critical
    // level and gives the null request.
    static Derived fromArgs(const ArgList &args)
    {
        qint32 requestId = 0;
        qint32 pageSize = kDefaultPageSize;
        if (!args.getInt32(0, &requestId) || (args.count() == 2 && !args.getInt32(1, &pageSize))) {
            qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        return Derived(requestId, pageSize);
    }

    ArgList toArgs() const override
    {
        ArgList args = requestIdArgs();
        args.appendInt32(m_pageSize);
        return args;
    }

    QString toString() const override
    {
        DebugStringBuilder builder(type().name());
        builder.addBool(QLatin1String(Derived::kIsNullLabel), isNull());
        builder.add(QStringLiteral("requestId()"), QString::number(requestId()));
        builder.add(QLatin1String(Derived::kPageSizeLabel), QString::number(m_pageSize));
        return builder.toString();
    }

protected:
    qint32 pageSize() const { return m_pageSize; }

private:
    qint32 m_pageSize;
};

} // namespace client_server_protocol
