/*
 * Wraps a UserPicture in a one-argument event, where the picture travels as a single byte array
 * produced by UserPictureSerializer. fromArgs reads that array and decodes it, and toArgs encodes
 * it. toString shows the null flag and the picture's own text.
 */
#include "client_server_protocol/src/user_picture_changed_event.h"

#include "client_server_protocol/src/impl/user_picture_serializer.h"
#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

namespace client_server_protocol {

UserPictureChangedEvent::UserPictureChangedEvent()
    : NetworkMessage(NetworkMessageType::UserPictureChangedEvent, true)
{
}

UserPictureChangedEvent::UserPictureChangedEvent(const UserPicture &userPicture)
    : NetworkMessage(NetworkMessageType::UserPictureChangedEvent, false)
    , m_userPicture(userPicture)
{
}

UserPictureChangedEvent UserPictureChangedEvent::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const QByteArray pictureBytes = reader.readByteArray();
    UserPicture userPicture;
    // A failed read and a failed decode lead to the same log line and the null event. The decode
    // runs only when the read succeeded, because || stops at the first true operand.
    if (reader.hasError()
        || !client_server_protocol_impl::UserPictureSerializer::fromByteArray(pictureBytes, &userPicture)) {
        qCritical() << "Wrong args:" << args.toString();
        return UserPictureChangedEvent();
    }
    return UserPictureChangedEvent(userPicture);
}

ArgList UserPictureChangedEvent::toArgs() const
{
    ArgList args;
    // The serializer's bytes become index 0, the only element that fromArgs reads.
    args.appendByteArray(client_server_protocol_impl::UserPictureSerializer::toByteArray(m_userPicture));
    return args;
}

QString UserPictureChangedEvent::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_userPicture.toString()"), m_userPicture.toString());
    return builder.toString();
}

} // namespace client_server_protocol
