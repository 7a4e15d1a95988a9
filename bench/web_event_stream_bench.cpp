// The web event stream with 200 open streams, all members of one room, each a
// real TLS WebSocket client in this process.
//
// BM_MapAndSendOnePost: one post's TextMessagesCreatedEngineEvent delivered to
// the 200 streams: each maps it (the message, the room as its user sees it)
// and sends its two events. Counter "eventsPerSecond" (events mapped and
// queued on the sockets).
//
// BM_SendPrebuiltTexts (baseline): the same number of texts, built once, sent
// to the same 200 sockets. Counter "textsPerSecond".
//
// BM_PostOneMessage: the whole post through the engine (storage write,
// every listener, the 200 streams) as a reference. Counter "postsPerSecond".
//
// BM_PostsWhileStreamsStall/20: 20 streams of one user that stop reading (raw
// TLS sockets after the upgrade, reading nothing) and one stream of the same
// user that reads, in a room of that user alone; 3,000 posts of 4 KB into it,
// ten per turn of the event loop; /0 is the same without stalled streams.
// Counters: "residentGrowthMB" (the largest growth of the resident size
// during the posts), "stalledCutOff" (stalled streams the server has cut off
// once the posts are done and its close time-out has passed),
// "readerMissed" (texts the reading stream lacks), "readerMostUnsentKB" (the
// most that waited for the reading stream between two turns).
//
// Each iteration waits, untimed, until every client has read what was sent,
// so the socket buffers do not grow across iterations. Counter "loadAverage":
// the machine's one-minute load when the run began.
#include "engine/engine.h"
#include "engine/events/text_messages_created_engine_event.h"
#include "engine/impl/engine_impl.h"
#include "engine/room_engine.h"
#include "engine/text_message_engine.h"
#include "engine/user_engine.h"
#include "http_request_processor/impl/http_request_processor_impl.h"
#include "http_request_processor/impl/websockets/json_event.h"
#include "http_request_processor/impl/websockets/json_event_mapper.h"
#include "http_request_processor/impl/websockets/web_socket_connection.h"
#include "http_request_processor/impl/websockets/web_socket_server.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_pool.h"
#include "network_message_processor/network_message_processor.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/text_message/text_message_properties.h"
#include "persistent_data_entities/text_message/text_message_set.h"
#include "persistent_data_entities/user/user.h"
#include "storage/storage_cache/storage_cache.h"
#include "storage/storage_impl/storage_impl.h"
#include "tcp_connection/impl/tcp_socket_worker_thread.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QNetworkRequest>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslSocket>
#include <QtWebSockets/QWebSocket>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace web_event_stream_bench {

constexpr int kStreams = 200;
constexpr qint64 kRoomId = 1;

// The server with kStreams users in one room, a Web session each, and one
// open stream per session.
class StreamsWorld
{
public:
    StreamsWorld()
    {
        // Storage, cache and engine as the application builds them.
        m_engine = new engine_impl::EngineImpl(
            StorageCache::create(new StorageImpl(m_dir.path() + "/bench.db", nullptr), nullptr), nullptr);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        QList<UserToRoomRelation> members;
        for (int i = 1; i <= kStreams; ++i) {
            m_engine->userEngine()->createUser(User(i, QStringLiteral("user%1").arg(i), User::hashPassword("pw"),
                                                    UserStatus::Active, false, UserProperties(), now, now));
            members.append(UserToRoomRelation(i, kRoomId, UserToRoomRelationProperties()));
        }
        m_engine->roomEngine()->createRoom(
            Room(kRoomId, RoomType::Public, QStringLiteral("all"), RoomProperties(), now, now), members);
        // Sessions that outlive the run: an expired one would close its stream.
        m_server = new KestroServer(
            KestroServerSettings(HostPort("127.0.0.1", 0), false, m_dir.path() + "/attachments", 86400, 86400), m_engine,
            nullptr);
        auto *processor = new NetworkMessageProcessor(m_server, m_server);
        m_webFront = new http_request_processor_impl::HttpRequestProcessorImpl(m_server, processor, QString(), m_server);
        QObject::connect(m_server, &KestroServer::httpRequest, m_webFront, &HttpRequestProcessor::handleIncomingConnection);
        m_server->restartTcpUdpListeners();

        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        const QUrl url(QStringLiteral("wss://127.0.0.1:%1/api/v1/events").arg(m_server->listeningHostPort().port()));
        for (int i = 1; i <= kStreams; ++i) {
            const QByteArray sessionId = UserSession::generateUserSessionId();
            m_sessionIds.append(sessionId);
            m_server->userSessionPool()->createUserSession(i, sessionId, ClientType::Web, QString(), QString(),
                                                           QByteArray(), false);
            auto client = std::make_unique<QWebSocket>();
            client->setSslConfiguration(tls);
            QObject::connect(client.get(), &QWebSocket::textMessageReceived, [this] { ++m_received; });
            QNetworkRequest request(url);
            request.setRawHeader("Cookie", "KestroUserSessionId=" + sessionId.toHex());
            client->open(request);
            m_clients.push_back(std::move(client));
        }
        waitFor([this] { return webSocketServer()->connectionCount() == kStreams; });
        m_textMessageId = m_engine->textMessageEngine()->createNewTextMessage(
            1, kRoomId, 0, TextMessageType::Regular, TextMarkupType::TextPlain,
            QStringLiteral("A message of ordinary length, as people write them in a team chat all day."),
            TextMessageProperties());
        waitFor([this] { return m_received == 2 * kStreams; });
    }

    ~StreamsWorld()
    {
        m_clients.clear();
        delete m_server;
        tcp_connection_impl::TcpSocketWorkerThread::shutdownThreadPool();
        delete m_engine;
    }

    // Every stream open and the first post's events read (each benchmark runs more than once).
    bool isReady() const { return webSocketServer()->connectionCount() == kStreams && m_received >= 2 * kStreams; }
    QString state() const
    {
        return QStringLiteral("%1 streams open, %2 texts received").arg(webSocketServer()->connectionCount()).arg(m_received);
    }

    http_request_processor_impl::WebSocketServer *webSocketServer() const { return m_webFront->webSocketServer(); }
    Engine *engine() const { return m_engine; }
    quint16 port() const { return m_server->listeningHostPort().port(); }
    QByteArray sessionId(int userId) const { return m_sessionIds.at(userId - 1); }
    qint64 received() const { return m_received; }
    // What waits for user 1's reading client.
    qint64 readerUnsentBytes() const
    {
        for (const http_request_processor_impl::WebSocketConnection *connection : webSocketServer()->connections()) {
            if (connection->socket()->peerPort() == m_clients.front()->localPort()) {
                return connection->unsentBytes();
            }
        }
        return 0;
    }
    qint64 textMessageId() const { return m_textMessageId; }

    // Waits, serving the event loop, until the clients have read count more texts.
    void waitForReceived(qint64 count)
    {
        const qint64 target = m_received + count;
        waitFor([&] { return m_received >= target; });
    }

    template<typename Predicate>
    static void waitFor(Predicate predicate)
    {
        QElapsedTimer limit;
        limit.start();
        while (!predicate() && limit.elapsed() < 120000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
    }

private:
    QTemporaryDir m_dir;
    Engine *m_engine = nullptr;
    KestroServer *m_server = nullptr;
    http_request_processor_impl::HttpRequestProcessorImpl *m_webFront = nullptr;
    std::vector<std::unique_ptr<QWebSocket>> m_clients;
    QList<QByteArray> m_sessionIds; // of user i at i - 1
    qint64 m_received = 0;
    qint64 m_textMessageId = 0;
};

StreamsWorld *world()
{
    static StreamsWorld *instance = new StreamsWorld;
    return instance;
}

double loadAverage()
{
    double load = 0;
    return getloadavg(&load, 1) == 1 ? load : -1;
}

void BM_MapAndSendOnePost(benchmark::State &state)
{
    StreamsWorld *w = world();
    if (!w->isReady()) {
        state.SkipWithError(("the streams did not open: " + w->state()).toStdString().c_str());
        return;
    }
    const TextMessage message = w->engine()->textMessageEngine()->findTextMessageByTextMessageId(w->textMessageId());
    const TextMessagesCreatedEngineEvent event(TextMessageSet(message), true);
    state.counters["loadAverage"] = loadAverage();
    for (auto _ : state) {
        emit w->engine()->engineEvent(event);
        state.PauseTiming();
        w->waitForReceived(2 * kStreams);
        state.ResumeTiming();
    }
    state.counters["eventsPerSecond"] =
        benchmark::Counter(double(state.iterations()) * 2 * kStreams, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MapAndSendOnePost)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_SendPrebuiltTexts(benchmark::State &state)
{
    StreamsWorld *w = world();
    if (!w->isReady()) {
        state.SkipWithError(("the streams did not open: " + w->state()).toStdString().c_str());
        return;
    }
    // The two texts one stream gets for the post, as the mapping makes them.
    const TextMessage message = w->engine()->textMessageEngine()->findTextMessageByTextMessageId(w->textMessageId());
    const QList<http_request_processor_impl::JsonEvent> events =
        http_request_processor_impl::JsonEventMapper(w->engine(), 1)
            .map(TextMessagesCreatedEngineEvent(TextMessageSet(message), true));
    QStringList texts;
    for (const auto &event : events) {
        texts.append(event.toJsonText());
    }
    const QList<QWebSocket *> sockets = w->webSocketServer()->findChildren<QWebSocket *>();
    state.counters["loadAverage"] = loadAverage();
    for (auto _ : state) {
        for (QWebSocket *socket : sockets) {
            for (const QString &text : std::as_const(texts)) {
                socket->sendTextMessage(text);
            }
        }
        state.PauseTiming();
        w->waitForReceived(qint64(sockets.size()) * texts.size());
        state.ResumeTiming();
    }
    state.counters["textsPerSecond"] =
        benchmark::Counter(double(state.iterations()) * double(sockets.size() * texts.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SendPrebuiltTexts)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_PostOneMessage(benchmark::State &state)
{
    StreamsWorld *w = world();
    if (!w->isReady()) {
        state.SkipWithError(("the streams did not open: " + w->state()).toStdString().c_str());
        return;
    }
    state.counters["loadAverage"] = loadAverage();
    int index = 0;
    for (auto _ : state) {
        ++index;
        w->engine()->textMessageEngine()->createNewTextMessage(
            1 + index % kStreams, kRoomId, 0, TextMessageType::Regular, TextMarkupType::TextPlain,
            QStringLiteral("Message %1 of ordinary length, as people write them in a team chat.").arg(index),
            TextMessageProperties());
        state.PauseTiming();
        // The commit lets the held events out.
        w->waitForReceived(2 * kStreams);
        state.ResumeTiming();
    }
    state.counters["postsPerSecond"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PostOneMessage)->Unit(benchmark::kMillisecond)->MinTime(3.0);

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    return statm.readAll().split(' ').value(1).toLongLong() * 4096;
}

// A stream that reads nothing after its upgrade: TCP soon holds the server back.
std::unique_ptr<QSslSocket> openStalledStream(quint16 port, const QByteArray &sessionId)
{
    auto socket = std::make_unique<QSslSocket>();
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    socket->setReadBufferSize(4096);
    socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    QSslSocket *raw = socket.get();
    StreamsWorld::waitFor([raw] { return raw->isEncrypted(); });
    raw->write("GET /api/v1/events HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
               "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
               "Cookie: KestroUserSessionId="
               + sessionId.toHex() + "\r\n\r\n");
    return socket;
}

void BM_PostsWhileStreamsStall(benchmark::State &state)
{
    const int stalledStreams = int(state.range(0));
    constexpr int kPosts = 3000;
    constexpr qint64 kOwnRoomId = 2;
    StreamsWorld *w = world();
    if (!w->isReady()) {
        state.SkipWithError(("the streams did not open: " + w->state()).toStdString().c_str());
        return;
    }
    Engine *engine = w->engine();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (engine->roomEngine()->findRoomByRoomId(kOwnRoomId).isNull()) {
        const qint64 receivedBefore = w->received();
        engine->roomEngine()->createRoom(Room(kOwnRoomId, RoomType::Public, QStringLiteral("own"), RoomProperties(), now, now),
                                         {UserToRoomRelation(1, kOwnRoomId, UserToRoomRelationProperties())});
        StreamsWorld::waitFor([&] { return w->received() > receivedBefore; });
    }
    state.counters["loadAverage"] = loadAverage();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<QSslSocket>> stalled;
        for (int i = 0; i < stalledStreams; ++i) {
            stalled.push_back(openStalledStream(w->port(), w->sessionId(1)));
        }
        StreamsWorld::waitFor([w, stalledStreams] { return w->webSocketServer()->connectionCount() == kStreams + stalledStreams; });
        const qint64 receivedBefore = w->received();
        const qint64 residentBefore = residentBytes();
        qint64 residentPeak = residentBefore;
        qint64 readerMostUnsent = 0;
        const QString text(4096, QLatin1Char('w'));
        state.ResumeTiming();
        for (int posted = 0; posted < kPosts;) {
            for (int i = 0; i < 10; ++i, ++posted) {
                engine->textMessageEngine()->createNewTextMessage(1, kOwnRoomId, 0, TextMessageType::Regular,
                                                                  TextMarkupType::TextPlain, text, TextMessageProperties());
            }
            readerMostUnsent = qMax(readerMostUnsent, w->readerUnsentBytes());
            QCoreApplication::processEvents();
            residentPeak = qMax(residentPeak, residentBytes());
        }
        state.PauseTiming();
        // The reader gets two texts a post; the stalled ones end with the close time-out.
        StreamsWorld::waitFor([&] { return w->received() - receivedBefore >= 2 * kPosts; });
        StreamsWorld::waitFor([w] { return w->webSocketServer()->connectionCount() == kStreams; });
        state.counters["residentGrowthMB"] = double(residentPeak - residentBefore) / (1024 * 1024);
        state.counters["stalledCutOff"] = stalledStreams - (w->webSocketServer()->connectionCount() - kStreams);
        state.counters["readerMostUnsentKB"] = double(readerMostUnsent) / 1024;
        state.counters["readerMissed"] = double(qMax<qint64>(0, 2 * kPosts - (w->received() - receivedBefore)));
        stalled.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PostsWhileStreamsStall)->Arg(0)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace web_event_stream_bench

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete web_event_stream_bench::world();
    return 0;
}
