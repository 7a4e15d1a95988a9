// A multipart/form-data body from a client, read by the HTTP kit behind a fixed
// request head (boundary "XyZ") through an in-memory device. The first input
// byte chooses the size of the pieces the rest arrives in, the second how many
// of the last input bytes follow the body instead of belonging to it: the
// head's Content-Length covers the others. Reading the stream whole and in
// pieces must give the same requests, parts and contents; the bytes after the
// body must give, after the form, exactly the requests they give alone, so
// that no byte of the body is read as a request and none after it is lost; a
// form whose bytes are all there is never waited on; and no temporary file
// may outlive its request or a refused body, named or open.
// The reader's line limit is lowered (kLimits), so that short inputs reach
// the refusals of overlong part headers and delimiter lines.
#include "web_server_kit/http_server_core/http_request.h"
#include "web_server_kit/http_server_core/impl/http_request_stream_reader.h"

#include "feed_device.h"
#include "http_fuzz_temporary_directory.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QIODevice>
#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

QByteArray head(qsizetype bodySize)
{
    return "POST /upload HTTP/1.1\r\nHost: h\r\nContent-Type: multipart/form-data; boundary=XyZ\r\nContent-Length: "
        + QByteArray::number(bodySize) + "\r\n\r\n";
}

void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

HttpLimits lowLimits()
{
    HttpLimits limits;
    limits.maxLineSize = 128;
    return limits;
}

const HttpLimits kLimits = lowLimits();

struct Part
{
    HttpHeaders headers;
    QList<HttpHeader> contentDispositionParameters;
    QByteArray content;

    bool operator==(const Part &other) const
    {
        return headers == other.headers && contentDispositionParameters == other.contentDispositionParameters
               && content == other.content;
    }
};

// A request as values, compared without formatting it as text.
struct Request
{
    HttpRequestMethod method;
    QString uri;
    HttpHeaders headers;
    QString boundary;
    QList<Part> parts;

    bool operator==(const Request &other) const
    {
        return method == other.method && uri == other.uri && headers == other.headers && boundary == other.boundary
               && parts == other.parts;
    }
};

struct Outcome
{
    QList<Request> requests;
    bool refused = false;

    bool operator==(const Outcome &other) const { return requests == other.requests && refused == other.refused; }
};

Request describeRequest(const HttpRequest *request, qint64 inputSize)
{
    Request described{request->method(), request->uri(), request->headers(), request->multipartFormBoundary(), {}};
    for (const HttpMultipartFormPart &part : request->multipartFormParts()) {
        if (!part.content || part.content->pos() != 0 || part.content->size() > inputSize)
            std::abort();
        // Read at the size the file has: readAll would start with a 16 KiB buffer.
        QByteArray content(qsizetype(part.content->size()), Qt::Uninitialized);
        if (part.content->read(content.data(), content.size()) != content.size())
            std::abort();
        described.parts.append(Part{part.headers, part.contentDispositionParameters, content});
    }
    return described;
}

// Files still named in the temporary directory, listed through a descriptor
// kept open on it, as this runs after every input.
int temporaryFilesLeft(int directory)
{
    if (::lseek(directory, 0, SEEK_SET) != 0)
        std::abort();
    alignas(dirent64) char entries[4096];
    int count = 0;
    for (;;) {
        const ssize_t size = ::getdents64(directory, entries, sizeof(entries));
        if (size < 0)
            std::abort();
        if (size == 0)
            return count;
        for (ssize_t offset = 0; offset < size;) {
            const auto *entry = reinterpret_cast<const dirent64 *>(entries + offset);
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                ++count;
            offset += entry->d_reclen;
        }
    }
}

// Descriptors open on files under the temporary directory.
int temporaryFilesOpen(const QString &directory)
{
    int count = 0;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString &descriptor : descriptors.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (QFileInfo(descriptors.filePath(descriptor)).symLinkTarget().startsWith(directory + QLatin1Char('/')))
            ++count;
    }
    return count;
}

// The lowest descriptor number free: a file left open moves it up. Cheaper
// than listing every open descriptor after each input, which is done only
// when this one changes.
int lowestFreeDescriptor()
{
    const int descriptor = ::dup(0);
    if (descriptor >= 0)
        ::close(descriptor);
    return descriptor;
}

Outcome readAll(const QByteArray &stream, qsizetype pieceSize)
{
    // One device for every read: see FeedDevice::clear. Unbuffered, so that
    // a peek moves only the bytes asked for into the base class's buffer,
    // not a new block of its own size each time.
    static FeedDevice device;
    device.clear();
    auto reader = std::make_unique<http_server_core_impl::HttpRequestStreamReader>(&device, nullptr, kLimits);
    Outcome outcome;
    std::vector<std::unique_ptr<HttpRequest>> requests;
    QObject::connect(reader.get(), &http_server_core_impl::HttpRequestStreamReader::httpRequestReady,
                     [&](HttpRequest *request) {
                         outcome.requests.append(describeRequest(request, stream.size()));
                         requests.emplace_back(request);
                     });
    QObject::connect(reader.get(), &http_server_core_impl::HttpRequestStreamReader::error,
                     [&] { outcome.refused = true; });

    auto settle = [&] {
        for (qsizetype turn = 0; turn <= stream.size() && !outcome.refused; ++turn) {
            const qsizetype before = outcome.requests.size();
            const qint64 available = device.bytesAvailable();
            QCoreApplication::sendPostedEvents();
            if (outcome.requests.size() == before && device.bytesAvailable() == available)
                break;
        }
    };
    for (qsizetype pos = 0; pos < stream.size() && !outcome.refused; pos += pieceSize) {
        device.feed(stream.constData() + pos, qMin(pieceSize, stream.size() - pos));
        settle();
    }
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "multipart_reader_fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = (qInstallMessageHandler(silence), new QCoreApplication(argc, argv));
    static const QByteArray temporaryPathBytes = httpFuzzTemporaryDirectory();
    static const QString temporaryPath = QFile::decodeName(temporaryPathBytes);
    static const int temporaryDirectory = ::open(temporaryPathBytes.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    (void)app;
    if (size < 2)
        return 0;

    const qsizetype pieceSize = 1 + data[0] % 64;
    const QByteArray input(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    const QByteArray after = input.right(qMin<qsizetype>(data[1], input.size()));
    const QByteArray body = input.chopped(after.size());
    const QByteArray stream = head(body.size()) + body + after;
    static int freeDescriptor = -1;
    const Outcome whole = readAll(stream, stream.size() + 1);
    const Outcome pieces = readAll(stream, pieceSize);
    if (!(whole == pieces))
        std::abort();
    // Every byte of the form is there: it is handed over or refused, never waited on.
    if (whole.requests.isEmpty() && !whole.refused)
        std::abort();
    // The form, when it was read, is the first request; the rest are those of
    // the bytes after it.
    if (!whole.requests.isEmpty()) {
        if (whole.requests.first().uri != QStringLiteral("/upload"))
            std::abort();
        Outcome rest = readAll(after, after.size() + 1);
        rest.requests.prepend(whole.requests.first());
        if (!(rest == whole))
            std::abort();
    }
    if (temporaryFilesLeft(temporaryDirectory) != 0)
        std::abort();
    // The fuzzer and the libraries open files of their own now and then.
    const int descriptor = lowestFreeDescriptor();
    if (descriptor != freeDescriptor) {
        if (temporaryFilesOpen(temporaryPath) != 0)
            std::abort();
        freeDescriptor = descriptor;
    }
    return 0;
}
