#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"

namespace client_server_protocol {

// The answer to UserThumbnailsRequest: the thumbnail bytes per user id. No
// error travels; a read message holds NoError. Never compressed.
//
// Arguments: Int32 request id, Int32 count, then per entry in ascending user
// id Int64 user id and ByteArray thumbnail.
class UserThumbnailsResponse : public Response
{
public:
    // The null response: no thumbnails.
    UserThumbnailsResponse();
    UserThumbnailsResponse(qint32 requestId, const QMap<qint64, QByteArray> &userThumbnails);

    const QMap<qint64, QByteArray> &userThumbnails() const { return m_userThumbnails; }

    // By index: the request id and the count, then as many (Int64, ByteArray)
    // pairs as the count says; a count of 0 or less reads none. A user id met
    // twice keeps its later thumbnail; elements after the counted pairs are
    // ignored. A missing or mistyped element logs "Wrong args:" at critical
    // level and gives the null response. Nothing is sized from the count: the
    // pairs are read until the first one that is not there.
    static UserThumbnailsResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The number of thumbnails, not the thumbnails.
    QString toString() const override;

private:
    QMap<qint64, QByteArray> m_userThumbnails;
};

} // namespace client_server_protocol
