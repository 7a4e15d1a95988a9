// The parts of a share-files upload as a client may send them, read into the
// share's body: the rooms of the query, the JSON message part, the file parts
// with their file names and declared SHA-1. The input is split at NUL bytes:
// the request target, then a header block ("Name: value" lines) and a content
// for every part. A body that parses holds only usable files; one that does
// not comes with a 400 and its text; no temporary file outlives the request.
// The same parts are also sent through the HTTP kit as a form framed by its
// Content-Length, its close delimiter followed by nothing, by CRLF, or by an
// epilogue holding a request: the kit gives back the parts sent (unless a
// content holds the delimiter), then only the request after the body.
#include "http_request_processor/impl/handlers/share_files_json_request_handler.h"
#include "http_request_processor/impl/handlers/share_files_request_body.h"
#include "web_server_kit/http_server_core/http_request.h"
#include "web_server_kit/http_server_core/impl/http_request_stream_reader.h"

#include "feed_device.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTemporaryFile>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using http_request_processor_impl::ShareFilesJsonRequestHandler;
using http_request_processor_impl::ShareFilesRequestBody;
using http_request_processor_impl::SharedFile;

void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

HttpHeaders headersOf(const QByteArray &block)
{
    HttpHeaders headers;
    for (const QByteArray &line : block.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            headers.addHeader(QString::fromUtf8(line.left(colon)), QString::fromUtf8(line.mid(colon + 1)).trimmed());
    }
    return headers;
}

QList<HttpMultipartFormPart> partsOf(const QList<QByteArray> &pieces)
{
    QList<HttpMultipartFormPart> parts;
    for (qsizetype i = 1; i + 1 < pieces.size() && parts.size() < 16; i += 2) {
        HttpMultipartFormPart part;
        part.headers = headersOf(pieces.at(i));
        auto *file = new QTemporaryFile;
        if (!file->open() || file->write(pieces.at(i + 1)) != pieces.at(i + 1).size() || !file->seek(0))
            std::abort();
        part.content = QSharedPointer<QIODevice>(file);
        parts.append(part);
    }
    return parts;
}

void checkBody(const HttpRequest &request)
{
    const QList<qint64> roomIds = ShareFilesJsonRequestHandler::roomIds(request);
    if (roomIds.size() > request.queryItems().size())
        std::abort();

    http_request_processor_impl::JsonResponse outcome;
    const ShareFilesRequestBody body = ShareFilesRequestBody::fromHttpRequest(request, &outcome);
    if (outcome.isOk() == body.isNull())
        std::abort();
    if (!outcome.isOk() && (outcome.statusCode().value() != 400 || outcome.errorText().isEmpty()))
        std::abort();
    if (body.files().size() > request.multipartFormParts().size())
        std::abort();
    for (const SharedFile &file : body.files()) {
        if (file.isNull() || file.fileName().isEmpty() || !file.file() || file.file()->size() == 0)
            std::abort();
    }
    for (const HttpMultipartFormPart &part : request.multipartFormParts())
        (void)SharedFile::fileNameOf(part.headers.contentDisposition());
}

// The parts as the body of a share-files request, then the request after it.
QByteArray wireRequests(const QList<QByteArray> &pieces, int ending)
{
    QByteArray form;
    for (qsizetype i = 1; i + 1 < pieces.size() && i < 32; i += 2) {
        form += form.isEmpty() ? "--XyZ\r\n" : "\r\n--XyZ\r\n";
        for (const QByteArray &line : pieces.at(i).split('\n')) {
            if (!line.isEmpty())
                form += line + "\r\n";
        }
        form += "\r\n" + pieces.at(i + 1);
    }
    form += "\r\n--XyZ--";
    if (ending == 1)
        form += "\r\n";
    else if (ending == 2)
        form += "\r\nGET /smuggled HTTP/1.1\r\nHost: h\r\n\r\n";
    return "POST /api/v1/share-files" + pieces.first().toPercentEncoding("?&=")
        + " HTTP/1.1\r\nHost: h\r\nContent-Type: multipart/form-data; boundary=XyZ\r\nContent-Length: "
        + QByteArray::number(form.size()) + "\r\n\r\n" + form + "GET /next HTTP/1.1\r\nHost: h\r\n\r\n";
}

// Reads the requests through the kit; those it hands over.
std::vector<std::unique_ptr<HttpRequest>> readThroughKit(const QByteArray &bytes)
{
    static FeedDevice device;
    device.clear();
    std::vector<std::unique_ptr<HttpRequest>> requests;
    bool failed = false;
    {
        http_server_core_impl::HttpRequestStreamReader reader(&device, nullptr);
        QObject::connect(&reader, &http_server_core_impl::HttpRequestStreamReader::httpRequestReady,
                         [&](HttpRequest *request) { requests.emplace_back(request); });
        QObject::connect(&reader, &http_server_core_impl::HttpRequestStreamReader::error, [&] { failed = true; });
        device.feed(bytes);
        // Each request after the first is read on a later turn.
        for (int turn = 0; turn < 4 && !failed; ++turn)
            QCoreApplication::sendPostedEvents();
    }
    return requests;
}

void checkThroughKit(const QList<QByteArray> &pieces, int ending)
{
    QList<QByteArray> contents;
    bool delimiterInContent = false;
    for (qsizetype i = 1; i + 1 < pieces.size() && i < 32; i += 2) {
        contents.append(pieces.at(i + 1));
        delimiterInContent =
            delimiterInContent || pieces.at(i + 1).startsWith("--XyZ") || pieces.at(i + 1).contains("\r\n--XyZ");
    }
    if (contents.isEmpty())
        return;
    const std::vector<std::unique_ptr<HttpRequest>> requests = readThroughKit(wireRequests(pieces, ending));
    for (const std::unique_ptr<HttpRequest> &request : requests) {
        if (request->path() == QStringLiteral("/smuggled"))
            std::abort();
    }
    // A part head the kit refuses ends the connection there.
    if (requests.empty())
        return;
    if (requests.size() != 2 || requests.back()->path() != QStringLiteral("/next"))
        std::abort();
    const HttpRequest &form = *requests.front();
    if (!delimiterInContent) {
        const QList<HttpMultipartFormPart> parts = form.multipartFormParts();
        if (parts.size() != contents.size())
            std::abort();
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (!parts.at(i).content || parts.at(i).content->readAll() != contents.at(i)
                || !parts.at(i).content->seek(0))
                std::abort();
        }
    }
    checkBody(form);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "share_files_body_fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = (qInstallMessageHandler(silence), new QCoreApplication(argc, argv));
    static QTemporaryDir *temporaryDir = [] {
        auto *dir = new QTemporaryDir();
        qputenv("TMPDIR", dir->path().toLocal8Bit());
        return dir;
    }();
    (void)app;

    const QList<QByteArray> pieces = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\0');
    {
        const HttpRequest request(nullptr, HttpRequestMethod::Post,
                                  QStringLiteral("/api/v1/share-files") + QString::fromUtf8(pieces.first()),
                                  HttpHeaders(), QByteArray(), QStringLiteral("XyZ"), partsOf(pieces));
        checkBody(request);
    }
    checkThroughKit(pieces, int(size % 3));
    if (!QDir(temporaryDir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty())
        std::abort();
    return 0;
}
