/*
 * Answers a request to delete a room. After checking that the room exists, it asks the room engine
 * to delete it and reports any refusal the engine raised during that call. It logs the deletion
 * with the requester's user name.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/core/response_error.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/engine_refusal_watch.h"
#include "engine/room_engine.h"
#include "engine/user_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"
#include "persistent_data_entities/user/user.h"

#include <QtCore/QDebug>

namespace network_message_processor_impl {

// Deletes a room with its messages, attachments and memberships.
client_server_protocol::Response *DeleteRoomRequestHandler::handle()
{
    Engine *engine = server()->engine();
    const qint64 roomId = m_request.roomId();
    // A missing room answers a not-found error before any delete is attempted.
    if (engine->roomEngine()->findRoomByRoomId(roomId).isNull()) {
        return new client_server_protocol::DeleteRoomResponse(
            m_request.requestId(), client_server_protocol::ResponseError(EngineError::roomNotFound(roomId)));
    }
    // Created just before deleteRoom so that it catches refusals raised by that call, whose text
    // becomes the error answer.
    const EngineRefusalWatch refusals;
    engine->roomEngine()->deleteRoom(roomId);
    if (refusals.isRefused()) {
        return new client_server_protocol::DeleteRoomResponse(
            m_request.requestId(), client_server_protocol::ResponseError(refusals.text()));
    }
    // Logged only after a delete the engine did not refuse.
    qDebug().noquote() << QStringLiteral("Room Deleted, room ID: '%1', user '%2'")
                              .arg(roomId)
                              .arg(engine->userEngine()->findUserByUserId(userId()).userName());
    // An empty error means success.
    return new client_server_protocol::DeleteRoomResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
