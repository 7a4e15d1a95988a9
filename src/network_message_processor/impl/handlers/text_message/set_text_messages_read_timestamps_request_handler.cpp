#include "network_message_processor/impl/request_handler_declarations.h"

#include "engine/engine.h"
#include "engine/engine_refusal_watch.h"
#include "engine/text_message_engine.h"
#include "kestro_server_core/kestro_server.h"

#include <QtCore/QDateTime>
#include <QtCore/QMap>

#include <algorithm>

namespace network_message_processor_impl {

namespace {

// No client read anything before this time (23 July 2022 21:00:00 UTC);
// earlier read times are raised to it.
constexpr qint64 kSetTextMessagesReadTimestampsEarliestUtcMillis = 1658610000000;

} // namespace

// Records when the requester read text messages: without read times all
// are read now; a read time is kept between the first possible one and now.
client_server_protocol::Response *SetTextMessagesReadTimestampsRequestHandler::handle()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QList<qint64> &ids = m_request.textMessageIds();
    const QList<qint64> &stamps = m_request.readTimestamps();
    QMap<qint64, qint64> idToReadTimestamp;
    if (stamps.isEmpty()) {
        for (const qint64 id : ids) {
            idToReadTimestamp.insert(id, now);
        }
    } else if (stamps.size() != ids.size()) {
        return new client_server_protocol::SetTextMessagesReadTimestampsResponse(
            m_request.requestId(),
            client_server_protocol::ResponseError(
                QStringLiteral("The text message ids and the read timestamps differ in number.")));
    } else {
        for (qsizetype i = 0; i < ids.size(); ++i) {
            idToReadTimestamp.insert(ids.at(i),
                                     std::max(std::min(stamps.at(i), now), kSetTextMessagesReadTimestampsEarliestUtcMillis));
        }
    }
    // The marks of the other messages are stored all the same; the client
    // learns that not all of them were.
    const EngineRefusalWatch refusals;
    server()->engine()->textMessageEngine()->setTextMessagesReadTimestamps(userId(), idToReadTimestamp);
    if (refusals.isRefused()) {
        return new client_server_protocol::SetTextMessagesReadTimestampsResponse(
            m_request.requestId(), client_server_protocol::ResponseError(refusals.text()));
    }
    return new client_server_protocol::SetTextMessagesReadTimestampsResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
