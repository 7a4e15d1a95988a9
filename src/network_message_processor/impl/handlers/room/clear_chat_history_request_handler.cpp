#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/core/response_error.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/room_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"

#include <QtCore/QTimer>

namespace network_message_processor_impl {

namespace {

constexpr int kClearChatHistoryDelayMillis = 100;

} // namespace

// Clears the top-level messages of a room created within a time range (or
// older than an age), with their discussions and attachments. Answers at
// once; the clearing follows 100 ms later on the server's timer.
client_server_protocol::Response *ClearChatHistoryRequestHandler::handle()
{
    const TimeRange timeRange = m_request.toLocalTimeTopLevelTextMessageCreatedTimeRange();
    if (timeRange.isNull()) {
        return new client_server_protocol::ClearChatHistoryResponse(
            m_request.requestId(),
            client_server_protocol::ResponseError(
                QStringLiteral("Give either the age or the time range of the messages to clear.")));
    }
    KestroServer *kestroServer = server();
    const qint64 roomId = m_request.roomId();
    // The clearing itself runs after the answer; what it would refuse is
    // refused here.
    if (kestroServer->engine()->roomEngine()->findRoomByRoomId(roomId).isNull()) {
        return new client_server_protocol::ClearChatHistoryResponse(
            m_request.requestId(), client_server_protocol::ResponseError(EngineError::roomNotFound(roomId)));
    }
    QTimer::singleShot(kClearChatHistoryDelayMillis, Qt::PreciseTimer, kestroServer, [kestroServer, roomId, timeRange] {
        kestroServer->engine()->roomEngine()->clearChatHistory(roomId, timeRange);
    });
    return new client_server_protocol::ClearChatHistoryResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
