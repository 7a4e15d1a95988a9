/*
 * Defines SetPersonalRoomPermissionsRequest with reading and writing built from the header's field
 * list, while the debug text is written by hand.
 */
#include "client_server_protocol/permissions/set_personal_room_permissions_request.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

// Written by hand so the text can list the room before the user; the wire order still follows the
// field list, user first.
QString SetPersonalRoomPermissionsRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    // The layer's own text form is nested in this one.
    builder.add(QStringLiteral("m_personalRoomPermissions.toString()"), m_personalRoomPermissions.toString());
    return builder.toString();
}

// These two macros replace the single whole-message macro because toString is defined above.
CLIENT_SERVER_PROTOCOL_DEFINE_FROM_ARGS(SetPersonalRoomPermissionsRequest, RequestWithoutIdInText,
                                        CLIENT_SERVER_PROTOCOL_SET_PERSONAL_ROOM_PERMISSIONS_REQUEST_FIELDS)

CLIENT_SERVER_PROTOCOL_DEFINE_TO_ARGS(SetPersonalRoomPermissionsRequest, RequestWithoutIdInText,
                                      CLIENT_SERVER_PROTOCOL_SET_PERSONAL_ROOM_PERMISSIONS_REQUEST_FIELDS)

} // namespace client_server_protocol
