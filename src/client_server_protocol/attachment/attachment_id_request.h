#pragma once

#include <QtCore/QDebug>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"

namespace client_server_protocol {

// Whether the debug text of an AttachmentIdRequest lists "requestId()".
enum class AttachmentIdRequestText { WithoutRequestId, WithRequestId };

// The whole of a request that names one attachment and nothing else. A class
// derives from it with its own name and type:
//
//   class AttachmentFileInfoRequest
//       : public AttachmentIdRequest<AttachmentFileInfoRequest, NetworkMessageType::AttachmentFileInfoRequest,
//                                    AttachmentIdRequestText::WithRequestId>
//   {
//   public:
//       using AttachmentIdRequest::AttachmentIdRequest;
//   };
//
// Arguments: Int32 request id, Int64 attachment id.
template<typename Derived, NetworkMessageType::Value kType, AttachmentIdRequestText kText>
class AttachmentIdRequest : public Request
{
public:
    // The null request: request id and attachment id 0.
    AttachmentIdRequest() : Request(kType), m_attachmentId(0) {}
    AttachmentIdRequest(qint32 requestId, qint64 attachmentId)
        : Request(kType, requestId)
        , m_attachmentId(attachmentId)
    {
    }

    qint64 attachmentId() const { return m_attachmentId; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null request. Further arguments are ignored.
    static Derived fromArgs(const ArgList &args)
    {
        qint32 requestId = 0;
        qint64 attachmentId = 0;
        if (!args.getInt32(0, &requestId) || !args.getInt64(1, &attachmentId)) {
            qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        return Derived(requestId, attachmentId);
    }

    ArgList toArgs() const override
    {
        ArgList args = requestIdArgs();
        args.appendInt64(m_attachmentId);
        return args;
    }

    QString toString() const override
    {
        DebugStringBuilder builder(type().name());
        builder.addBool(QStringLiteral("m_isNull"), isNull());
        if constexpr (kText == AttachmentIdRequestText::WithRequestId)
            builder.add(QStringLiteral("requestId()"), QString::number(requestId()));
        builder.add(QStringLiteral("m_attachmentId"), QString::number(m_attachmentId));
        return builder.toString();
    }

private:
    qint64 m_attachmentId;
};

} // namespace client_server_protocol
