// Bytes from a client connection read as HTTP requests through an in-memory
// device. The first input byte chooses the size of the pieces the rest arrives
// in (low six bits) and what the owner does with each head (top two bits: cap
// the body at a few bytes, answer from the head so the body is dropped);
// reading the stream whole and in pieces must give the same heads (with the
// status a refused framing is owed), requests, refusal with its answer status,
// and stop; no body may pass its cap, and nothing after a refused framing may
// be read as a request. The reader's limits are lowered (kLimits), so that
// inputs of a few hundred bytes reach every refusal for size.
#include "web_server_kit/http_server_core/http_request.h"
#include "web_server_kit/http_server_core/impl/http_request_stream_reader.h"

#include "feed_device.h"
#include "http_fuzz_temporary_directory.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QIODevice>
#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

// What a head announced: compared as values, not as formatted text.
struct Head
{
    HttpRequestMethod method;
    QString uri;
    qint64 announcedBodySize = 0;
    int refusalStatus = 0;

    bool operator==(const Head &other) const
    {
        return method == other.method && uri == other.uri && announcedBodySize == other.announcedBodySize
               && refusalStatus == other.refusalStatus;
    }
};

struct Request
{
    HttpRequestMethod method;
    QString uri;
    HttpHeaders headers;
    QByteArray body;

    bool operator==(const Request &other) const
    {
        return method == other.method && uri == other.uri && headers == other.headers && body == other.body;
    }
};

struct Outcome
{
    QList<Head> heads;
    QList<Request> requests;
    bool refused = false;
    int failureStatus = 0;
    bool stopped = false;
    // A head whose body framing was refused: the stream ends there.
    bool framingRefused = false;

    bool operator==(const Outcome &other) const
    {
        return heads == other.heads && requests == other.requests && refused == other.refused
               && failureStatus == other.failureStatus && stopped == other.stopped;
    }
};

constexpr qint64 kCappedBodySize = 16;

HttpLimits lowLimits()
{
    HttpLimits limits;
    limits.maxLineSize = 512;
    limits.maxBodySize = 4096;
    limits.maxDroppedBodySize = 1024;
    return limits;
}

const HttpLimits kLimits = lowLimits();

struct HeadPolicy
{
    bool capBody = false;
    bool answerFromHead = false;
};

Request describeRequest(const HttpRequest *request)
{
    if (request->body().size() > kLimits.maxBodySize)
        std::abort();
    return Request{request->method(), request->uri(), request->headers(), request->body()};
}

Outcome readAll(const QByteArray &stream, qsizetype pieceSize, HeadPolicy policy)
{
    // One device for every read: see FeedDevice::clear.
    static FeedDevice device;
    device.clear();
    http_server_core_impl::HttpRequestStreamReader reader(&device, nullptr, kLimits);
    Outcome outcome;
    QObject::connect(&reader, &http_server_core_impl::HttpRequestStreamReader::requestHeadReady,
                     [&](HttpRequest *request) {
                         if (!request->body().isEmpty() || !request->multipartFormParts().isEmpty())
                             std::abort();
                         if (outcome.framingRefused)
                             std::abort();
                         outcome.heads.append(Head{request->method(), request->uri(), reader.announcedBodySize(),
                                                   reader.refusalStatus()});
                         outcome.framingRefused = reader.refusalStatus() != 0;
                         if (policy.capBody)
                             reader.setMaxBodySize(kCappedBodySize);
                         if (policy.answerFromHead && !reader.dropBody())
                             outcome.stopped = true;
                     });
    QObject::connect(&reader, &http_server_core_impl::HttpRequestStreamReader::httpRequestReady,
                     [&](HttpRequest *request) {
                         if (policy.answerFromHead || outcome.framingRefused
                             || (policy.capBody && request->body().size() > kCappedBodySize))
                             std::abort();
                         outcome.requests.append(describeRequest(request));
                         delete request;
                     });
    QObject::connect(&reader, &http_server_core_impl::HttpRequestStreamReader::error,
                     [&] {
                         outcome.refused = true;
                         outcome.failureStatus = reader.failureStatus();
                     });

    auto settle = [&] {
        // Follow-up parses run from zero-delay timers; each request needs at least one input byte.
        for (qsizetype turn = 0; turn <= stream.size() && !outcome.refused; ++turn) {
            const qsizetype before = outcome.requests.size();
            const qint64 available = device.bytesAvailable();
            QCoreApplication::sendPostedEvents();
            if (outcome.requests.size() == before && device.bytesAvailable() == available)
                break;
        }
    };
    for (qsizetype pos = 0; pos < stream.size() && !outcome.refused && !outcome.stopped; pos += pieceSize) {
        device.feed(stream.constData() + pos, qMin(pieceSize, stream.size() - pos));
        settle();
    }
    if (outcome.stopped && !reader.isStopped())
        std::abort();
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "http_request_stream_reader_fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = (qInstallMessageHandler(silence), new QCoreApplication(argc, argv));
    static const QByteArray temporaryDirectory = httpFuzzTemporaryDirectory();
    (void)app;
    (void)temporaryDirectory;
    if (size == 0)
        return 0;

    const qsizetype pieceSize = 1 + data[0] % 64;
    const HeadPolicy policy{(data[0] & 0x40) != 0, (data[0] & 0x80) != 0};
    const QByteArray stream(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const Outcome whole = readAll(stream, stream.size() + 1, policy);
    const Outcome pieces = readAll(stream, pieceSize, policy);
    if (!(whole == pieces))
        std::abort();
    return 0;
}
