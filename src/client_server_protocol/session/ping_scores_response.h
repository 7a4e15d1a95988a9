#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QMultiMap>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "persistent_data_entities/ping/ping_score.h"

namespace client_server_protocol {

// The connection quality of the sessions of the users who share a room with
// the requester: one entry per scored session, under its user id. No
// ResponseError travels.
//
// Arguments: Int32 request id, ByteArray score records (12 bytes each: Int64
// user id, UInt16 latency, UInt16 jitter, little-endian).
class PingScoresResponse : public Response
{
public:
    // The null response: no scores.
    PingScoresResponse();
    PingScoresResponse(qint32 requestId, const QMultiMap<qint64, PingScore> &pingScores);

    const QMultiMap<qint64, PingScore> &pingScores() const { return m_pingScores; }

    // Both by index; otherwise "Wrong args:" at critical level and the null
    // response. The records never fail: a tail of up to 11 bytes is ignored.
    // Each record goes in front of the entries already read for its user, so
    // one user's scores come back in the reverse order of their records.
    static PingScoresResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // One pair per entry: the user id as label, the score's own text as value.
    QString toString() const override;

    // The records: users ascending, within a user the multimap's order.
    static QByteArray toByteArray(const QMultiMap<qint64, PingScore> &pingScores);
    static QMultiMap<qint64, PingScore> fromByteArray(const QByteArray &records);

private:
    QMultiMap<qint64, PingScore> m_pingScores;
};

} // namespace client_server_protocol
