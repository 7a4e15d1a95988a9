#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QLatin1String>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/network_message_util.h"
#include "persistent_data_entities/entity_ids/entity_page_list.h"

namespace client_server_protocol {

// The whole of a response that carries the page list of one room. No error
// travels; the response read has NoError. A class derives from it with its
// own name, type and label:
//
//   class AttachmentPagesResponse
//       : public EntitySyncPagesResponse<AttachmentPagesResponse, NetworkMessageType::AttachmentPagesResponse>
//   {
//   public:
//       static constexpr char kPagesLabel[] = "m_attachmentPages.toString()";
//       using EntitySyncPagesResponse::EntitySyncPagesResponse;
//       const EntityPageList &attachmentPages() const { return pages(); }
//   };
//
// Arguments: Int32 request id, Int64 room id, ByteArray page list.
template<typename Derived, NetworkMessageType::Value kType>
class EntitySyncPagesResponse : public Response
{
public:
    // The null response: room 0, no pages.
    EntitySyncPagesResponse() : Response(kType), m_roomId(0) {}
    EntitySyncPagesResponse(qint32 requestId, qint64 roomId, const EntityPageList &pages)
        : Response(kType, requestId, ResponseError())
        , m_roomId(roomId)
        , m_pages(pages)
    {
    }

    qint64 roomId() const { return m_roomId; }

    // By index. A missing or mistyped element, or a page list that does not
    // decode (after the list reader's own log), logs "Wrong args:" at critical
    // level and gives the null response. Further arguments are ignored.
    static Derived fromArgs(const ArgList &args)
    {
        qint32 requestId = 0;
        qint64 roomId = 0;
        QByteArray pagesBytes;
        EntityPageList pages;
        if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId) || !args.getByteArray(2, &pagesBytes)
            || !client_server_protocol_impl::NetworkMessageUtil::fromByteArray(pagesBytes, &pages)) {
            qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        return Derived(requestId, roomId, pages);
    }

    ArgList toArgs() const override
    {
        ArgList args;
        args.appendInt32(requestId());
        args.appendInt64(m_roomId);
        args.appendByteArray(client_server_protocol_impl::NetworkMessageUtil::toByteArray(m_pages));
        return args;
    }

    QString toString() const override
    {
        DebugStringBuilder builder = debugStringBuilder();
        builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
        builder.add(QLatin1String(Derived::kPagesLabel), m_pages.toString());
        return builder.toString();
    }

protected:
    const EntityPageList &pages() const { return m_pages; }

private:
    qint64 m_roomId;
    EntityPageList m_pages;
};

} // namespace client_server_protocol
