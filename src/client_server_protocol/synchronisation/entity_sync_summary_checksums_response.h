#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/network_message_util.h"

namespace client_server_protocol {

// The whole of a response that carries one summary checksum per room. No
// error travels; the response read has NoError. A class derives from it with
// its own name and type:
//
//   class AttachmentSummaryChecksumsResponse
//       : public EntitySyncSummaryChecksumsResponse<AttachmentSummaryChecksumsResponse,
//                                                   NetworkMessageType::AttachmentSummaryChecksumsResponse>
//   {
//   public:
//       using EntitySyncSummaryChecksumsResponse::EntitySyncSummaryChecksumsResponse;
//   };
//
// Arguments: Int32 request id, ByteArray room id to checksum map (an ArgList of
// Int64 room id and ByteArray checksum per room, ascending room id).
template<typename Derived, NetworkMessageType::Value kType>
class EntitySyncSummaryChecksumsResponse : public Response
{
public:
    // The null response: no rooms.
    EntitySyncSummaryChecksumsResponse() : Response(kType) {}
    EntitySyncSummaryChecksumsResponse(qint32 requestId, const QMap<qint64, QByteArray> &roomIdToChecksumMap)
        : Response(kType, requestId, ResponseError())
        , m_roomIdToChecksumMap(roomIdToChecksumMap)
    {
    }

    const QMap<qint64, QByteArray> &roomIdToChecksumMap() const { return m_roomIdToChecksumMap; }

    // By index. A missing or mistyped element, or a map that does not decode
    // (after the map reader's own log), logs "Wrong args:" at critical level
    // and gives the null response. Further arguments are ignored.
    static Derived fromArgs(const ArgList &args)
    {
        qint32 requestId = 0;
        QByteArray mapBytes;
        QMap<qint64, QByteArray> roomIdToChecksumMap;
        if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &mapBytes)
            || !client_server_protocol_impl::NetworkMessageUtil::fromByteArray(mapBytes, &roomIdToChecksumMap)) {
            qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        return Derived(requestId, roomIdToChecksumMap);
    }

    ArgList toArgs() const override
    {
        ArgList args;
        args.appendInt32(requestId());
        args.appendByteArray(client_server_protocol_impl::NetworkMessageUtil::toByteArray(m_roomIdToChecksumMap));
        return args;
    }

    // The map as "{3:<hex>, 9:<hex>}".
    QString toString() const override
    {
        QStringList items;
        items.reserve(m_roomIdToChecksumMap.size());
        for (auto it = m_roomIdToChecksumMap.cbegin(); it != m_roomIdToChecksumMap.cend(); ++it)
            items.append(QString::number(it.key()) + QLatin1Char(':') + QString::fromLatin1(it.value().toHex()));
        DebugStringBuilder builder = debugStringBuilder();
        builder.add(QStringLiteral("m_roomIdToChecksumMap"),
                    QLatin1Char('{') + items.join(QStringLiteral(", ")) + QLatin1Char('}'));
        return builder.toString();
    }

private:
    QMap<qint64, QByteArray> m_roomIdToChecksumMap;
};

} // namespace client_server_protocol
