#pragma once

#include "http_request_processor/src/impl/handlers/share_files_request_body.h"
#include "http_request_processor/src/impl/json_request_handler.h"

#include <QtCore/QList>

namespace http_request_processor_impl {

// POST share-files?roomId=..: posts the JSON part's text with the uploaded
// files into every listed room, one room after another, each room getting
// its own message and its own attachments (CreateTextMessageTask). Answers
// {"httpStatusCode": 200} after the last room, or the first failure; what
// earlier rooms and files created stays. A body that does not parse creates
// nothing.
class ShareFilesJsonRequestHandler : public JsonRequestHandler
{
public:
    void process() override;

    // The "roomId" values of the query, or the "rid" values when there is no
    // "roomId" item; values that are no 64-bit number are skipped, repeats kept.
    static QList<qint64> roomIds(const HttpRequest &request);

private:
    JsonResponse shareToRoom(qint64 roomId);
    void onTaskFinished(const JsonResponse &result);

    QList<qint64> m_roomIds;
    ShareFilesRequestBody m_requestBody;
    qsizetype m_roomIndex = 0;
};

} // namespace http_request_processor_impl
