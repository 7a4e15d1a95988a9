#pragma once

#include "http_request_processor/impl/handlers/share_files_request_body.h"
#include "http_request_processor/impl/json_request_handler.h"

class FileHashCalculator;

namespace http_request_processor_impl {

// POST share-files?roomId=..: posts the JSON part's text with the uploaded
// files into every listed room, each room getting its own message and its
// own attachments (CreateTextMessageTask). All or nothing: first every file
// is checked against its declared SHA-1, on the file-hash thread; then all
// rooms are served inside one engine operation, so a share refused or failed
// anywhere leaves no message, attachment or stored file behind. Answers
// {"httpStatusCode": 200} once everything is made, or the first failure. A
// body that does not parse creates nothing.
class ShareFilesJsonRequestHandler : public JsonRequestHandler
{
public:
    void process() override;

    // The "roomId" values of the query, or the "rid" values when there is no
    // "roomId" item; values that are no 64-bit number are skipped, repeats kept.
    static QList<qint64> roomIds(const HttpRequest &request);

private:
    // Checks the file at the index and the ones after it, then shares.
    void verifyFiles(qsizetype fileIndex);
    void onFileHashed(FileHashCalculator *calculator, qsizetype fileIndex);
    void shareToAllRooms();
    // The message and attachments of one room, made before this returns.
    JsonResponse shareToRoom(qint64 roomId);

    QList<qint64> m_roomIds;
    ShareFilesRequestBody m_requestBody;
    // Files written for attachments of this share, removed when its writes
    // are rolled back.
    QList<qint64> m_storedAttachmentIds;
};

} // namespace http_request_processor_impl
