#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Creates a public room under a name. Answered by CreatePublicRoomResponse.
//
// Arguments: Int32 request id, String room name.
class CreatePublicRoomRequest : public Request
{
public:
    // The null request: empty name.
    CreatePublicRoomRequest();
    CreatePublicRoomRequest(qint32 requestId, const QString &roomName);

    const QString &roomName() const { return m_roomName; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null request. Further arguments are ignored.
    static CreatePublicRoomRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // Without the request id.
    QString toString() const override;

private:
    QString m_roomName;
};

} // namespace client_server_protocol
