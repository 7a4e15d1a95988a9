#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "persistent_data_entities/user/user_picture.h"

namespace client_server_protocol {

// The answer to UserPictureRequest: whether the user has a picture, whether
// the client's copy is current, and otherwise the picture. No error travels;
// a read message holds NoError. Never compressed.
//
// Arguments: Int32 request id, Int8 status, Int64 user id, ByteArray the
// picture (UserPictureSerializer form; empty for a null picture).
class UserPictureResponse : public Response
{
public:
    enum Status : qint8 {
        // The user has no picture; the picture is null.
        StatusNotFound = 0,
        // The client's copy has the same last-modified time; the picture is null.
        StatusNotModified = 1,
        // The picture is the current one.
        CreatedOrUpdated = 2,
    };

    // The null response: StatusNotModified, user 0, a null picture.
    UserPictureResponse();
    UserPictureResponse(qint32 requestId, Status status, qint64 userId, const UserPicture &userPicture);

    Status status() const { return m_status; }
    qint64 userId() const { return m_userId; }
    const UserPicture &userPicture() const { return m_userPicture; }

    // 0, 1 and 2 as their enumerators; any other value logs "Unexpected
    // statusValue:" with the value at critical level and gives
    // StatusNotModified.
    static Status castToStatus(qint8 statusValue);
    // The enumerator's name; any other value logs "Unexpected status:" with
    // the value at critical level and gives the value in decimal.
    static QString displayName(Status status);

    // In sequence, all four required; then the picture is decoded. A failed
    // read or picture bytes that do not decode (after the decoder's own log)
    // log "Wrong args:" at critical level and give the null response. An
    // unknown status is no failure (see castToStatus).
    static UserPictureResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The picture's own text, which gives the image's length, not the image.
    QString toString() const override;

private:
    Status m_status;
    qint64 m_userId;
    UserPicture m_userPicture;
};

} // namespace client_server_protocol
