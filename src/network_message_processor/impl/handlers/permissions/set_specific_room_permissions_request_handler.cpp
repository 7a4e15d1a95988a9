/*
 * Finds the room and replaces the specific permissions in a copy of its properties. It then writes
 * back a Room rebuilt from the old id, type, name and creation time. A refusal caught by the
 * EngineRefusalWatch during the write is answered with its text.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/engine_refusal_watch.h"
#include "engine/room_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/room/room.h"

#include <QtCore/QDateTime>

namespace network_message_processor_impl {

// Replaces the specific permissions of one room, keeping every other field;
// an unknown room answers the engine's not-found text and changes nothing.
client_server_protocol::Response *SetSpecificRoomPermissionsRequestHandler::handle()
{
    Engine *engine = server()->engine();
    // This lookup decides the not-found answer before any watch starts.
    const Room room = engine->roomEngine()->findRoomByRoomId(m_request.roomId());
    if (room.isNull()) {
        return new client_server_protocol::SetSpecificRoomPermissionsResponse(
            m_request.requestId(), client_server_protocol::ResponseError(EngineError::roomNotFound(m_request.roomId())));
    }
    RoomProperties properties = room.properties();
    properties.setSpecificRoomPermissions(m_request.specificRoomPermissions());
    const EngineRefusalWatch refusals;
    // The update time is set to the current epoch milliseconds, so each successful call changes it
    // even when the permissions are the same.
    engine->roomEngine()->updateRoom(Room(room.roomId(), room.roomType(), room.roomName(), properties,
                                          room.createdUtcMillis(), QDateTime::currentMSecsSinceEpoch()));
    if (refusals.isRefused()) {
        return new client_server_protocol::SetSpecificRoomPermissionsResponse(
            m_request.requestId(), client_server_protocol::ResponseError(refusals.text()));
    }
    return new client_server_protocol::SetSpecificRoomPermissionsResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
