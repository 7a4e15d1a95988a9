#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/entity_ids/flat_set.h"

namespace client_server_protocol {

// Makes a user a member of several public rooms at once. Answered by
// AddUserToPublicRoomsResponse.
//
// Arguments: Int32 request id, Int64 user id, Int64List room ids (written
// ascending).
class AddUserToPublicRoomsRequest : public Request
{
public:
    // The null request: user 0, no rooms.
    AddUserToPublicRoomsRequest();
    AddUserToPublicRoomsRequest(qint32 requestId, qint64 userId, const FlatSet<qint64> &roomIds);

    qint64 userId() const { return m_userId; }
    const FlatSet<qint64> &roomIds() const { return m_roomIds; }

    // In sequence; the room ids are sorted and rid of repeats. A failed read
    // logs "Wrong args:" at critical level and gives the null request.
    // Further arguments are ignored.
    static AddUserToPublicRoomsRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // Without the request id.
    QString toString() const override;

private:
    qint64 m_userId;
    FlatSet<qint64> m_roomIds;
};

} // namespace client_server_protocol
