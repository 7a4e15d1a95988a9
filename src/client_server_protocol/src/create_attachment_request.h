#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Attaches a new file record to a text message. Answered by
// CreateAttachmentResponse. The web API builds it in-process with request id 0.
//
// Arguments: Int32 request id, Int64 room id, Int64 text message id, String
// file name, Int64 file size. A text message id of -1 stands for the
// requesting user's latest text message in the room; the room id is used only
// then.
class CreateAttachmentRequest : public Request
{
public:
    // The null request: ids 0, empty name, size 0.
    CreateAttachmentRequest();
    CreateAttachmentRequest(qint32 requestId, qint64 roomId, qint64 textMessageId, const QString &fileName,
                            qint64 fileSize);

    qint64 roomId() const { return m_roomId; }
    qint64 textMessageId() const { return m_textMessageId; }
    const QString &fileName() const { return m_fileName; }
    qint64 fileSize() const { return m_fileSize; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null request. Further arguments are ignored.
    static CreateAttachmentRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The text message id before the room id.
    QString toString() const override;

private:
    qint64 m_roomId;
    qint64 m_textMessageId;
    QString m_fileName;
    qint64 m_fileSize;
};

} // namespace client_server_protocol
