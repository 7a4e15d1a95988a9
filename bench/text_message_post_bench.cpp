// Text messages posted end to end: 100 TLS clients, each logged in as its own
// user and a member of one public room, post CreateTextMessageRequests, each
// client sending its next message once the previous one is answered (so after
// the storage's COMMIT). The server, with the request processor and the
// event fan-out (every message goes to all 100 members), runs in a child
// process (this program with --serve) over a file-backed database.
// Counters: "messagesPerSecond" and "p99LatencyMs" (request sent to response
// read).
//
// BM_RawSqliteInsertsBaseline: the same rows (message table, same text and
// properties blob) inserted through the raw SQLite API into a file database
// with SQLite's default journal mode (the storage keeps SQLite's defaults),
// in transactions of 1 row (/1: every author waits for its own COMMIT) and of
// 100 rows (/100: one row of each of the 100 clients per transaction, the
// largest batch the server can form, since every client has one request in
// flight). Counter: "rowsPerSecond".
#include "bench_kit.h"
#include "child_process_line.h"

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/session/login_request.h"
#include "client_server_protocol/session/login_response.h"
#include "client_server_protocol/text_message/create_text_message_request.h"
#include "client_server_protocol/text_message/create_text_message_response.h"
#include "engine/impl/engine_impl.h"
#include "engine/room_engine.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/network_message_processor.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/text_message/text_message_properties.h"
#include "persistent_data_entities/user/user.h"
#include "qtaux/qtaux_core/serialization/data_frame.h"
#include "storage/storage_impl/storage_impl.h"
#include "tcp_connection/impl/tcp_socket_worker_thread.h"
#include "tcp_connection/tcp_connection.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QSslSocket>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace text_message_post_bench {

// Each run posts kClients * kMessagesPerClient = 1,000 messages in total.
constexpr int kClients = 100;
constexpr int kMessagesPerClient = 10;
const QString kText = QStringLiteral("A message of ordinary length, as people write them in a team chat all day.");

QString userName(int index)
{
    // Users are numbered from 1, so client index i logs in as userName(i + 1).
    return QStringLiteral("user%1").arg(index);
}

// --serve <dir>: the server over dir/bench.db with kClients users in one public
// room; prints "port <n>".
int serve(const QString &dir)
{
    // The engine owns the storage at dir/bench.db and is deleted last, after the server that uses
    // it.
    auto *engine = new engine_impl::EngineImpl(new StorageImpl(dir + "/bench.db", nullptr), nullptr);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Every user gets the hash of "pw", the password each client logs in with.
    const QString passwordHash = User::hashPassword(QStringLiteral("pw"));
    QList<UserToRoomRelation> members;
    // User ids 1 to kClients, each also collected as a member of room 1.
    for (int i = 1; i <= kClients; ++i) {
        engine->userEngine()->createUser(
            User(i, userName(i), passwordHash, UserStatus::Active, false, UserProperties(), now, now));
        members.append(UserToRoomRelation(i, 1, UserToRoomRelationProperties()));
    }
    // Room 1 is created together with all its members in one call, so every post is fanned out to
    // all 100 users.
    engine->roomEngine()->createRoom(Room(1, RoomType::Public, QStringLiteral("all"), RoomProperties(), now, now),
                                     members);
    auto *server = new KestroServer(KestroServerSettings(HostPort("127.0.0.1", 0), false, dir + "/attachments", 60, 60),
                                    engine, nullptr);
    auto *processor = new NetworkMessageProcessor(server, server);
    // Every network message the server receives reaches the processor through this connection.
    QObject::connect(server, &KestroServer::networkMessage, processor, &NetworkMessageProcessor::onNetworkMessage);
    server->restartTcpUdpListeners();
    // The parent reads this line through a pipe, so stdout is flushed at once instead of waiting
    // in its buffer.
    std::printf("port %d\n", server->listeningHostPort().port());
    std::fflush(stdout);
    const int result = QCoreApplication::exec();
    // Teardown order: the server first, then the socket worker thread pool, then the engine with
    // its storage.
    delete server;
    tcp_connection_impl::TcpSocketWorkerThread::shutdownThreadPool();
    delete engine;
    return result;
}

// One client: logs in, then posts its messages one after another.
struct Client
{
    // Owns the client's TLS socket; destroying the client closes the connection.
    std::unique_ptr<QSslSocket> socket;
    // Bytes received but not yet forming a complete frame stay here until the next readyRead.
    QByteArray buffer;
    bool loggedIn = false;
    // The number of requests sent; its incremented value is the id of each new request.
    int sent = 0;
    // Responses received; the client stops after kMessagesPerClient of them.
    int answered = 0;
    // When the request now in flight was sent, in nanoseconds of the run's clock.
    qint64 sentAtNs = 0;
};

void sendFrame(QSslSocket *socket, const client_server_protocol::NetworkMessage &message)
{
    // Each message is serialized and wrapped in a DataFrame before it is written to the socket.
    socket->write(DataFrame(message.toByteArray(false)).toByteArray());
}

void BM_PostTextMessagesEndToEnd(benchmark::State &state)
{
    for (auto _ : state) {
        // Each iteration gets a fresh folder, and with it a fresh database, and its own server
        // process.
        QTemporaryDir dir;
        QProcess server;
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The child is this same program started with --serve, which main sends to serve().
        server.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--serve"), dir.path()});
        // Waits up to 120 seconds for the "port" line; a port of 0 means the server never reported
        // one.
        const quint16 port = waitForLine(&server, QStringLiteral("port"), 120000).toUShort();
        if (port == 0) {
            state.SkipWithError("the server did not start");
            return;
        }
        QElapsedTimer clock;
        clock.start();
        std::vector<qint64> latenciesNs;
        std::vector<Client> clients(kClients);
        int loggedIn = 0;
        int done = 0;
        QElapsedTimer postTime;
        // Stamps the send time before writing, so a latency includes the write; the first post of
        // client k uses k as its text suffix, later ones the answered count.
        auto postNext = [&](Client &client, int index) {
            client.sentAtNs = clock.nsecsElapsed();
            sendFrame(client.socket.get(),
                      client_server_protocol::CreateTextMessageRequest(
                          ++client.sent, 1, 0, TextMessageType::Regular, TextMarkupType::TextPlain,
                          kText + QString::number(index), QByteArray()));
        };
        for (int i = 0; i < kClients; ++i) {
            Client &client = clients[i];
            client.socket = std::make_unique<QSslSocket>();
            client.socket->setPeerVerifyMode(QSslSocket::VerifyNone);
            QSslSocket *socket = client.socket.get();
            // As soon as the TLS handshake finishes, the client logs in as its own user.
            QObject::connect(socket, &QSslSocket::encrypted, [socket, i] {
                sendFrame(socket, client_server_protocol::LoginRequest(1, userName(i + 1), QStringLiteral("pw"),
                                                                       ClientType::Windows, QString(), false));
            });
            QObject::connect(socket, &QSslSocket::readyRead, [&, socket, i] {
                Client &c = clients[i];
                c.buffer.append(socket->readAll());
                // Drains every complete frame in the buffer; a partial frame stays there for the
                // next read.
                for (DataFrame frame = DataFrame::readFrom(&c.buffer); !frame.isNull();
                     frame = DataFrame::readFrom(&c.buffer)) {
                    std::unique_ptr<client_server_protocol::NetworkMessage> message(
                        client_server_protocol::NetworkMessage::createFromByteArray(frame.data()));
                    // A frame that does not decode into a message is skipped.
                    if (!message) {
                        continue;
                    }
                    if (message->type() == client_server_protocol::NetworkMessageType::LoginResponse) {
                        c.loggedIn = true;
                        // Posting starts only once all 100 clients are logged in, so login time is
                        // outside postTime.
                        if (++loggedIn == kClients) {
                            postTime.start();
                            for (int k = 0; k < kClients; ++k) {
                                postNext(clients[k], k);
                            }
                        }
                    } else if (message->type() == client_server_protocol::NetworkMessageType::CreateTextMessageResponse) {
                        latenciesNs.push_back(clock.nsecsElapsed() - c.sentAtNs);
                        // Each answer triggers the client's next post until it has 10 answers;
                        // then it counts as done.
                        if (++c.answered < kMessagesPerClient) {
                            postNext(c, c.answered);
                        } else {
                            ++done;
                        }
                    }
                }
            });
            socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
        }
        QElapsedTimer limit;
        limit.start();
        // Waits at most 300 seconds overall, blocking up to 100 ms per pass for new events.
        while (done < kClients && limit.elapsed() < 300000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        }
        // When posting never started, the iteration is timed as 0 seconds.
        const double seconds = postTime.isValid() ? postTime.nsecsElapsed() / 1e9 : 0;
        state.SetIterationTime(seconds);
        // The client sockets are closed before the server process is killed.
        clients.clear();
        server.kill();
        server.waitForFinished(10000);
        if (done < kClients) {
            state.SkipWithError("not every message was answered");
            return;
        }
        // With every client done, 1,000 answered messages divided by the time from the first post
        // to the end of the wait.
        state.counters["messagesPerSecond"] = double(latenciesNs.size()) / seconds;
        state.counters["p99LatencyMs"] = bench_kit::percentile(latenciesNs, 0.99) / 1e6;
        state.counters["p50LatencyMs"] = bench_kit::percentile(latenciesNs, 0.5) / 1e6;
    }
}
// One iteration only, timed by SetIterationTime rather than the wall clock.
BENCHMARK(BM_PostTextMessagesEndToEnd)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RawSqliteInsertsBaseline(benchmark::State &state)
{
    // The properties blob holds one read timestamp and is built once, outside the timing.
    TextMessageProperties properties;
    properties.textMessageReadTimestamps().insert(1, QDateTime::currentMSecsSinceEpoch());
    const QByteArray blob = properties.toByteArray();
    const int rows = kClients * kMessagesPerClient;
    for (auto _ : state) {
        QTemporaryDir dir;
        sqlite3 *db = nullptr;
        // A file database in a fresh folder, left in SQLite's default journal mode.
        sqlite3_open(QFile::encodeName(dir.filePath(QStringLiteral("raw.db"))).constData(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE TEXT_MESSAGE (TEXT_MESSAGE_ID INTEGER PRIMARY KEY, USER_ID INTEGER NOT NULL, "
                     "ROOM_ID INTEGER NOT NULL, PARENT_TEXT_MESSAGE_ID INTEGER NOT NULL, TEXT_MESSAGE_TYPE INTEGER NOT "
                     "NULL, TEXT_MARKUP_TYPE INTEGER NOT NULL, TEXT_MESSAGE_TEXT TEXT, PROPERTIES BLOB, "
                     "CREATED_UTC_MILLIS INTEGER NOT NULL, LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL);"
                     "CREATE INDEX I1 ON TEXT_MESSAGE (USER_ID); CREATE INDEX I2 ON TEXT_MESSAGE (ROOM_ID);",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        // The literal 0, 0 and 1 fill the parent id, message type and markup type; the seven
        // placeholders take id, user, room, text, properties and both timestamps.
        sqlite3_prepare_v2(db, "INSERT INTO TEXT_MESSAGE VALUES (?, ?, ?, 0, 0, 1, ?, ?, ?, ?)", -1, &insert, nullptr);
        QElapsedTimer timer;
        timer.start();
        const int batch = int(state.range(0));
        for (int i = 1; i <= rows; ++i) {
            // A transaction opens at the first row of each batch: rows 1, 101, 201 ... for /100,
            // every row for /1.
            if ((i - 1) % batch == 0) {
                sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            }
            // The text suffix cycles from 0 to 9 across the rows.
            const QByteArray text = (kText + QString::number(i % kMessagesPerClient)).toUtf8();
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            sqlite3_bind_int64(insert, 1, i);
            // The author cycles through users 1 to 100 as i grows.
            sqlite3_bind_int64(insert, 2, 1 + i % kClients);
            sqlite3_bind_int64(insert, 3, 1);
            sqlite3_bind_text(insert, 4, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            sqlite3_bind_blob(insert, 5, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 6, now);
            sqlite3_bind_int64(insert, 7, now);
            sqlite3_step(insert);
            sqlite3_reset(insert);
            // Ends a batch at its last row or at the final row: 10 commits for /100 and 1,000 for
            // /1.
            if (i % batch == 0 || i == rows) {
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            }
        }
        // Only the inserts and commits are timed, not opening the database or creating the schema.
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        state.counters["rowsPerSecond"] = rows / seconds;
        sqlite3_finalize(insert);
        sqlite3_close(db);
    }
}
// Two variants: batches of 1 row and of kClients rows.
BENCHMARK(BM_RawSqliteInsertsBaseline)->Arg(1)->Arg(kClients)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace text_message_post_bench

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // The --serve check comes before benchmark::Initialize, so the server process never parses
    // benchmark flags.
    if (arguments.size() >= 3 && arguments.at(1) == QLatin1String("--serve")) {
        return text_message_post_bench::serve(arguments.at(2));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
