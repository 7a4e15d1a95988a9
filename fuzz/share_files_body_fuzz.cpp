// The parts of a share-files upload as a client may send them, read into the
// share's body: the rooms of the query, the JSON message part, the file parts
// with their file names and declared SHA-1. The input is split at NUL bytes:
// the request target, then a header block ("Name: value" lines) and a content
// for every part. A body that parses holds only usable files; one that does
// not comes with a 400 and its text; no temporary file outlives the request.
#include "http_request_processor/impl/handlers/share_files_json_request_handler.h"
#include "http_request_processor/impl/handlers/share_files_request_body.h"
#include "web_server_kit/http_server_core/http_request.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTemporaryFile>

#include <cstdint>
#include <cstdlib>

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
    if (!QDir(temporaryDir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty())
        std::abort();
    return 0;
}
