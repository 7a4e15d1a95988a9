#pragma once

#include "client_server_protocol/room/rooms_by_room_ids_request.h"
#include "engine/events/engine_event.h"
#include "network_message_processor/impl/pooled_list_request_handler.h"
#include "persistent_data_entities/entity_ids/flat_set.h"

#include <QtCore/QtGlobal>

namespace network_message_processor_impl {

// Answers the requested rooms that the requester belongs to, with every
// membership of them; the lowest room ids first, as many as one frame holds.
class RoomsByRoomIdsRequestHandler : public PooledListRequestHandler<client_server_protocol::RoomsByRoomIdsRequest>
{
public:
    using PooledListRequestHandler::PooledListRequestHandler;

protected:
    PooledList list() override;
    bool mayChange(const EngineEvent &event) const override;

private:
    // The rooms read for the answer.
    FlatSet<qint64> m_readRoomIds;
};

} // namespace network_message_processor_impl
