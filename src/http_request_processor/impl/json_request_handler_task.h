#pragma once

#include "http_request_processor/impl/json_response.h"

#include <QtCore/QObject>

namespace client_server_protocol {
class Request;
class Response;
} // namespace client_server_protocol

namespace http_request_processor_impl {

class JsonRequestHandler;

// One step of a web request that needs several protocol requests in a row.
// A task is a child of the route handler that runs it, so it dies with the
// handler at the latest. start() begins the step and answers 200 when the
// step is under way; a task whose start fails deletes itself later. A
// started task ends with exactly one finished() and then deletes itself
// later. Main thread only; the signals are connected directly, so a whole
// chain may complete inside the first start().
class JsonRequestHandlerTask : public QObject
{
    Q_OBJECT

public:
    explicit JsonRequestHandlerTask(JsonRequestHandler *jsonRequestHandler);

    virtual JsonResponse start() = 0;

signals:
    void finished(const http_request_processor_impl::JsonResponse &result);
    // A file was written into the attachment file storage for the
    // attachment: whoever runs the task removes it again when the writes of
    // the share are rolled back.
    void attachmentFileStored(qint64 attachmentId);

protected:
    // The response of the request this task started; the base deletes it
    // after this call. By default nothing happens.
    virtual void onResponseCreated(const client_server_protocol::Response &response);

    // Runs the request through the permission check and the protocol
    // handlers as the web user; false when no handler may take it
    // (*isRefused then tells whether the permission check refused it). The
    // caller keeps the request. A protocol handler that ends without a
    // response finishes the task with a 500, so the client is answered.
    bool startRequest(const client_server_protocol::Request &request, bool *isRefused = nullptr);
    // Emits finished once, then deletes the task later.
    void finish(const JsonResponse &result);

    JsonRequestHandler *m_jsonRequestHandler;

private:
    bool m_isResponseReceived = false;
    bool m_isFinished = false;
};

} // namespace http_request_processor_impl
