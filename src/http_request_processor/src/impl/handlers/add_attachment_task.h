#pragma once

#include "http_request_processor/src/impl/handlers/share_files_request_body.h"
#include "http_request_processor/src/impl/json_request_handler_task.h"

#include <QtCore/QPointer>

class Attachment;
class AttachmentState;
class FileHashCalculator;
class KestroServer;

namespace http_request_processor_impl {

// Adds one uploaded file to a text message: creates the attachment through
// the protocol, records the declared checksum, copies the upload into the
// attachment file storage and verifies the copy against the checksum on the
// file-hash thread. Ends with 200 and the attachment ReadyForDownload-
// FromServerToClient; on a mismatch with 400 "Attachment checksum mismatch",
// the attachment in ChecksumVerificationOnServerSideMismatch and its file
// removed; when the file cannot be stored or read back with 500 "Attachment
// data read error" and the attachment UploadFromClientToServerFailed.
class AddAttachmentTask : public JsonRequestHandlerTask
{
public:
    AddAttachmentTask(JsonRequestHandler *jsonRequestHandler, qint64 roomId, qint64 textMessageId,
                      const SharedFile &file);

    JsonResponse start() override;

protected:
    void onResponseCreated(const client_server_protocol::Response &response) override;

private:
    // Records the checksum, stores the file and starts its verification; 200
    // while the verification runs, else the failure.
    JsonResponse completeAttachment(const Attachment &createdAttachment);
    bool saveFile();
    void onFileHashCalculatorFinished(FileHashCalculator *calculator);
    // Sets the state; false when the storage failed.
    bool setAttachmentState(const AttachmentState &state);
    // Ends the upload as failed: state, file removed, result.
    void failUpload(const AttachmentState &state, const JsonResponse &result);
    KestroServer *server() const;

    qint64 m_roomId;
    qint64 m_textMessageId;
    SharedFile m_file;
    qint64 m_attachmentId = 0;
    // The file hash arrives in a later turn, when the server may be gone.
    QPointer<KestroServer> m_server;
};

} // namespace http_request_processor_impl
