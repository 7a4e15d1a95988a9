#pragma once

#include <QtCore/QString>

#include "client_server_protocol/src/network_message.h"
#include "persistent_data_entities/src/user/user_picture.h"

namespace client_server_protocol {

// Announces that a user's picture was created, changed or removed. A removed
// picture travels as a record of that user with empty image data and times 0.
// Never compressed.
//
// Argument: ByteArray the picture (UserPictureSerializer form).
class UserPictureChangedEvent : public NetworkMessage
{
public:
    // The null event: a null picture.
    UserPictureChangedEvent();
    explicit UserPictureChangedEvent(const UserPicture &userPicture);

    const UserPicture &userPicture() const { return m_userPicture; }

    // A missing or mistyped element, or picture bytes that do not decode
    // (after the decoder's own log), log "Wrong args:" at critical level and
    // give the null event. Further arguments are ignored.
    static UserPictureChangedEvent fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    UserPicture m_userPicture;
};

} // namespace client_server_protocol
