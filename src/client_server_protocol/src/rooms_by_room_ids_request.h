#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/entity_ids/flat_set.h"

namespace client_server_protocol {

// Asks for rooms by id. Answered by RoomsByRoomIdsResponse.
//
// Arguments: Int32 request id, Int64List room ids (written ascending).
class RoomsByRoomIdsRequest : public Request
{
public:
    // The null request: no ids.
    RoomsByRoomIdsRequest();
    RoomsByRoomIdsRequest(qint32 requestId, const FlatSet<qint64> &roomIds);

    const FlatSet<qint64> &roomIds() const { return m_roomIds; }

    // In sequence; the ids are sorted and rid of repeats. A failed read logs
    // "Wrong args:" at critical level and gives the null request. Further
    // arguments are ignored.
    static RoomsByRoomIdsRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    FlatSet<qint64> m_roomIds;
};

} // namespace client_server_protocol
