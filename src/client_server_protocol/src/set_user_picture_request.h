#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/user/user_picture_properties.h"

namespace client_server_protocol {

// Sets a user's picture, or removes it when the image data is empty. Answered
// by SetUserPictureResponse, also when refused. Never compressed.
//
// Arguments: Int32 request id, Int64 user id, ByteArray image data, ByteArray
// picture properties (written empty; any bytes are accepted).
class SetUserPictureRequest : public Request
{
public:
    // The null request: user 0, no image.
    SetUserPictureRequest();
    SetUserPictureRequest(qint32 requestId, qint64 userId, const QByteArray &userPictureData,
                          const UserPictureProperties &userPictureProperties);

    qint64 userId() const { return m_userId; }
    const QByteArray &userPictureData() const { return m_userPictureData; }
    const UserPictureProperties &userPictureProperties() const { return m_userPictureProperties; }

    // In sequence, all four required; a failed read logs "Wrong args:" at
    // critical level, without the image, and gives the null request.
    static SetUserPictureRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The image's size, neither the image nor the request id.
    QString toString() const override;

private:
    qint64 m_userId;
    QByteArray m_userPictureData;
    UserPictureProperties m_userPictureProperties;
};

class SetUserPictureResponse
    : public FieldlessResponse<SetUserPictureResponse, NetworkMessageType::SetUserPictureResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
