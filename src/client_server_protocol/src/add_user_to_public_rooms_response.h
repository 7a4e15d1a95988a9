#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/response.h"

namespace client_server_protocol {

// Answers AddUserToPublicRoomsRequest: the outcome and the rooms to which the
// user was added.
//
// Arguments: Int32 request id, ByteArray error, Int64List room ids, in the
// order given (a list, not a set: it is neither sorted nor rid of repeats).
class AddUserToPublicRoomsResponse : public Response
{
public:
    // The null response: no error, no rooms.
    AddUserToPublicRoomsResponse();
    // Also the error constructor: no rooms.
    AddUserToPublicRoomsResponse(qint32 requestId, const ResponseError &error);
    AddUserToPublicRoomsResponse(qint32 requestId, const ResponseError &error,
                                 const QList<qint64> &userAddedToRoomIds);

    const QList<qint64> &userAddedToRoomIds() const { return m_userAddedToRoomIds; }

    // In sequence; all three arguments are required. A failed read logs
    // "Wrong args:" at critical level and gives the null response. Error
    // bytes that do not read give NoError (with their own log).
    static AddUserToPublicRoomsResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    QList<qint64> m_userAddedToRoomIds;
};

} // namespace client_server_protocol
