/*
 * Packs a multimap of per-user ping scores into a single byte-array argument made of fixed-size
 * records, and unpacks it again. fromArgs and toArgs wrap these two helpers around the request id.
 * toString lists the entries in the multimap's iteration order.
 */
#include "client_server_protocol/session/ping_scores_response.h"

#include "qtaux/qtaux_core/serialization/byte_array_reader.h"
#include "qtaux/qtaux_core/serialization/byte_array_util.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

namespace ping_scores_response {
// 8 bytes of user id plus 2 each for latency and jitter. Both the reserve and the read loop depend
// on this matching the three appends.
constexpr qint64 kRecordSize = 12;
} // namespace ping_scores_response

PingScoresResponse::PingScoresResponse()
    : Response(NetworkMessageType::PingScoresResponse)
{
}

PingScoresResponse::PingScoresResponse(qint32 requestId, const QMultiMap<qint64, PingScore> &pingScores)
    : Response(NetworkMessageType::PingScoresResponse, requestId, ResponseError())
    , m_pingScores(pingScores)
{
}

PingScoresResponse PingScoresResponse::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    QByteArray records;
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &records)) {
        qCritical() << "Wrong args:" << args.toString();
        return PingScoresResponse();
    }
    return PingScoresResponse(requestId, fromByteArray(records));
}

ArgList PingScoresResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(toByteArray(m_pingScores));
    return args;
}

QString PingScoresResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    for (auto it = m_pingScores.cbegin(); it != m_pingScores.cend(); ++it)
        builder.add(QString::number(it.key()), it.value().toString());
    return builder.toString();
}

QByteArray PingScoresResponse::toByteArray(const QMultiMap<qint64, PingScore> &pingScores)
{
    QByteArray records;
    // Three users give a reservation of 36 bytes, so the buffer is sized once.
    records.reserve(pingScores.size() * ping_scores_response::kRecordSize);
    for (auto it = pingScores.cbegin(); it != pingScores.cend(); ++it) {
        ByteArrayUtil::appendInt64(&records, it.key());
        ByteArrayUtil::appendInt16(&records, it.value().latencyInMillis());
        ByteArrayUtil::appendInt16(&records, it.value().jitterInMillis());
    }
    return records;
}

QMultiMap<qint64, PingScore> PingScoresResponse::fromByteArray(const QByteArray &records)
{
    QMultiMap<qint64, PingScore> pingScores;
    ByteArrayReader reader(&records);
    // The loop stops once fewer than 12 bytes remain: 30 bytes give two records and drop the last
    // 6.
    while (reader.bytesAvailable() >= ping_scores_response::kRecordSize) {
        const qint64 userId = reader.readInt64();
        // The 16-bit values are read unsigned and then narrowed to qint16, so their bit patterns
        // pass through unchanged.
        const quint16 latencyInMillis = reader.readUInt16();
        const quint16 jitterInMillis = reader.readUInt16();
        pingScores.insert(userId, PingScore(qint16(latencyInMillis), qint16(jitterInMillis)));
    }
    return pingScores;
}

} // namespace client_server_protocol
