// The real program (a child process, over TLS, as a client reaches it) for
// the latency of protocol answers. Every figure is printed beside its
// baseline from the same run and with the load average.
//
// ping:   PingRequest round trip after login (p50, p99), beside a minimal TLS
//         echo (a thread of this process that writes back what it reads, over
//         Qt's TLS with a key of the same kind) sending frames of the same size.
// post:   100 clients, each logged in as its own user and a member of one
//         public room, post CreateTextMessageRequests, each waiting for its
//         answer (after the COMMIT) before the next; the program's database is
//         a file. Beside it, raw SQLite inserting the same rows into a file
//         database with the same journal mode and synchronous setting, in
//         transactions of the rows per commit the program reached (counted by
//         the database header's change counter).
// fanout: one member posts into a 1,000-member room; the time until all 1,000
//         connections have read the new message's event, round after round.
//         Beside it, the same frame written by one thread to 1,000 plain
//         (unencrypted) local stream sockets and read the same way.
//
// udp:    one talker and four listeners, each logged in with its UDP key and
//         its intercom summary, send and read audio frames through the
//         program's UDP relay; beside it, a raw relay (a QUdpSocket on its own
//         thread that writes every datagram it reads to the same listeners,
//         without parsing or cipher) fed by the same talker.
// post-own-rooms: the same, each client posting into a room of its own, so
//         that the write path is measured without the fan-out.
//
// Run: build/bench/protocol_latency_bench [ping|post|post-own-rooms|fanout|udp ...]
// (all when none is given); with KESTRO_BENCH_OTHER_EXECUTABLE set, every part
// also runs against that program, right after this build's.
#include "bench_kit.h"
#include "hostile_client_kit.h"
#include "program_child.h"

#include "client_server_protocol/media/set_user_intercom_summary_request.h"
#include "client_server_protocol/media/transmit_audio_frame_command.h"
#include "client_server_protocol/session/calculate_user_session_id_hash.h"
#include "client_server_protocol/session/login_request.h"
#include "client_server_protocol/session/login_response.h"
#include "client_server_protocol/session/udp_crypt_key_changed_event.h"
#include "client_server_protocol/text_message/create_text_message_request.h"
#include "engine/impl/engine_impl.h"
#include "engine/room_engine.h"
#include "engine/user_engine.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/text_message/text_message_properties.h"
#include "persistent_data_entities/user/user.h"
#include "qtaux/qtaux_network/aes_crypt.h"
#include "qtaux/qtaux_network/ssl_certificate_factory.h"
#include "storage/storage_impl/storage_impl.h"
#include "udp_datagram_processor/impl/udp_datagram_codec.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QSslServer>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QUdpSocket>

#include <sqlite3.h>

#include <barrier>
#include <cstdio>

namespace protocol_latency_bench {

using namespace kestro_server_app_test;
namespace csp = client_server_protocol;

const QString kPassword = QStringLiteral("pw");
const QString kText = QStringLiteral("A message of ordinary length, as people write them in a team chat all day.");

QString userName(int index)
{
    return QStringLiteral("user%1").arg(index);
}

// The program's database with users 1..members, all in public room 1, and
// each user alone in room 1 + its id.
bool seedDatabase(const QString &dataDir, int members)
{
    QDir().mkpath(dataDir);
    auto *engine = new engine_impl::EngineImpl(new StorageImpl(dataDir + "/kestro_server_database_v9.db", nullptr),
                                               nullptr);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString passwordHash = User::hashPassword(kPassword);
    QList<UserToRoomRelation> relations;
    for (int i = 1; i <= members; ++i) {
        engine->userEngine()->createUser(
            User(i, userName(i), passwordHash, UserStatus::Active, false, UserProperties(), now, now));
        relations.append(UserToRoomRelation(i, 1, UserToRoomRelationProperties()));
    }
    engine->roomEngine()->createRoom(Room(1, RoomType::Public, QStringLiteral("all"), RoomProperties(), now, now),
                                     relations);
    for (int i = 1; i <= members; ++i) {
        engine->roomEngine()->createRoom(Room(1 + i, RoomType::Public, userName(i), RoomProperties(), now, now),
                                         {UserToRoomRelation(i, 1 + i, UserToRoomRelationProperties())});
    }
    delete engine; // commits
    return true;
}

// The program to measure: this build's, or another one given by
// KESTRO_BENCH_OTHER_EXECUTABLE (say, a build of the previous commit), which
// every part then also measures, after this build's, in the same run.
struct Program
{
    QString label;
    QString executable;
};
QList<Program> programs()
{
    QList<Program> list{{QStringLiteral("this build"), QStringLiteral(KESTRO_SERVER_EXECUTABLE)}};
    const QString other = qEnvironmentVariable("KESTRO_BENCH_OTHER_EXECUTABLE");
    if (!other.isEmpty()) {
        list.append({QStringLiteral("other build"), other});
    }
    return list;
}

// The program over a seeded database, as a child process on a free loopback
// port; its console output goes to a file.
struct ProgramRun
{
    QTemporaryDir dir;
    QProcess process;
    quint16 port = 0;
    bool ok = false;

    ProgramRun(const Program &program, int members)
    {
        seedDatabase(dir.path() + QStringLiteral("/data"), members);
        port = bench_kit::freeLoopbackPort();
        ok = bench_kit::startProgramChild(&process, program.executable, dir.path(), port);
        if (!ok) {
            std::fprintf(stderr, "the program did not start: %s\n", console().right(4096).constData());
        }
    }
    ~ProgramRun()
    {
        process.kill();
        process.waitForFinished(10000);
    }
    QByteArray console() const { return bench_kit::programConsole(dir.path()); }
    QString databasePath() const { return dir.path() + QStringLiteral("/data/kestro_server_database_v9.db"); }
};

bool login(ProtocolClient &client, quint16 port, int user, int timeoutMs = 60000)
{
    const QDeadlineTimer deadline(timeoutMs);
    return client.open(port, deadline)
        && client.send(csp::LoginRequest(client.nextRequestId(), userName(user), kPassword, ClientType::Windows,
                                         QString(), false),
                       deadline)
        && client.awaitMessage(csp::NetworkMessageType::LoginResponse, deadline) != nullptr;
}

// --- ping -----------------------------------------------------------------

// Writes back whatever each TLS client sends; runs in its own thread.
class TlsEcho : public QObject
{
public:
    explicit TlsEcho(const SslCertificateAndKey &identity)
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(identity.certificate());
        configuration.setPrivateKey(identity.key());
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server.setSslConfiguration(configuration);
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QSslServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->write(socket->readAll()); });
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    QSslServer m_server{this};
};

void benchPing(const Program &program)
{
    constexpr int kPings = 3000;
    QStringList errors;
    const SslCertificateAndKey identity = SslCertificateFactory::createSelfSigned(&errors);
    QThread echoThread;
    auto *echo = new TlsEcho(identity);
    const quint16 echoPort = echo->port();
    echo->moveToThread(&echoThread);
    QObject::connect(&echoThread, &QThread::finished, echo, &QObject::deleteLater);
    echoThread.start();

    std::vector<double> echoMs;
    {
        TlsStream stream;
        const QByteArray frame = pingFrame(1);
        if (stream.connectTcp(echoPort) && stream.handshake(QDeadlineTimer(10000))) {
            for (int i = 0; i < kPings; ++i) {
                QElapsedTimer roundTrip;
                roundTrip.start();
                QByteArray back;
                if (!stream.writeAll(frame, QDeadlineTimer(5000))) {
                    break;
                }
                while (back.size() < frame.size() && stream.readSome(&back, QDeadlineTimer(5000)) == IoResult::Done) {
                }
                if (back.size() < frame.size()) {
                    break;
                }
                echoMs.push_back(double(roundTrip.nsecsElapsed()) / 1e6);
            }
        }
    }
    echoThread.quit();
    echoThread.wait();

    ProgramRun run(program, 2);
    std::vector<double> pingMs;
    if (run.ok) {
        ProtocolClient client;
        if (login(client, run.port, 1)) {
            for (int i = 0; i < kPings; ++i) {
                const double ms = client.ping(5000);
                if (ms < 0) {
                    break;
                }
                pingMs.push_back(ms);
            }
        }
    }
    const double pingP50 = bench_kit::percentile(pingMs, 0.5);
    const double echoP50 = bench_kit::percentile(echoMs, 0.5);
    std::printf("%s: ping after login: p50 %.1f us, p99 %.1f us (%zu pings); minimal TLS echo: p50 %.1f us, p99 %.1f us; "
                "ratio %.2f (target <= 3); load %.2f\n",
                qPrintable(program.label), pingP50 * 1000, bench_kit::percentile(pingMs, 0.99) * 1000, pingMs.size(), echoP50 * 1000,
                bench_kit::percentile(echoMs, 0.99) * 1000, echoP50 > 0 ? pingP50 / echoP50 : -1, loadAverage());
}

// --- post -----------------------------------------------------------------

// The "file change counter" of an SQLite database header (offset 24): one
// more per transaction that changed the file in rollback-journal mode.
qint64 fileChangeCounter(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray header = file.read(28);
    return header.size() < 28 ? -1 : qint64(qFromBigEndian<quint32>(header.constData() + 24));
}

QByteArray pragmaText(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    QByteArray value;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
        value = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    return value;
}

// Rows per second of raw SQLite inserting rows message rows in transactions
// of batch rows, in the given journal mode and synchronous setting.
double rawSqliteRowsPerSecond(const QString &path, int rows, int batch, const QByteArray &journalMode,
                              const QByteArray &synchronous)
{
    TextMessageProperties properties;
    properties.textMessageReadTimestamps().insert(1, QDateTime::currentMSecsSinceEpoch());
    const QByteArray blob = properties.toByteArray();
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, ("PRAGMA journal_mode = " + journalMode).constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, ("PRAGMA synchronous = " + synchronous).constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE TEXT_MESSAGE (TEXT_MESSAGE_ID INTEGER PRIMARY KEY, USER_ID INTEGER NOT NULL, "
                 "ROOM_ID INTEGER NOT NULL, PARENT_TEXT_MESSAGE_ID INTEGER NOT NULL, TEXT_MESSAGE_TYPE INTEGER NOT "
                 "NULL, TEXT_MARKUP_TYPE INTEGER NOT NULL, TEXT_MESSAGE_TEXT TEXT, PROPERTIES BLOB, "
                 "CREATED_UTC_MILLIS INTEGER NOT NULL, LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL);"
                 "CREATE INDEX I1 ON TEXT_MESSAGE (USER_ID); CREATE INDEX I2 ON TEXT_MESSAGE (ROOM_ID);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO TEXT_MESSAGE VALUES (?, ?, ?, 0, 0, 1, ?, ?, ?, ?)", -1, &insert, nullptr);
    QElapsedTimer timer;
    timer.start();
    for (int i = 1; i <= rows; ++i) {
        if ((i - 1) % batch == 0) {
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        }
        const QByteArray text = (kText + QString::number(i)).toUtf8();
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        sqlite3_bind_int64(insert, 1, i);
        sqlite3_bind_int64(insert, 2, 1 + i % 100);
        sqlite3_bind_int64(insert, 3, 1);
        sqlite3_bind_text(insert, 4, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert, 5, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 6, now);
        sqlite3_bind_int64(insert, 7, now);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        if (i % batch == 0 || i == rows) {
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return rows / seconds;
}

// shared: every client posts into the room of all 100 (each message goes to
// 100 connections); otherwise each into a room of its own (to its author only).
void benchPost(const Program &program, bool shared)
{
    constexpr int kClients = 100;
    // KESTRO_BENCH_POST_MESSAGES: a longer run, say for a profiler to attach.
    const int envMessages = qEnvironmentVariableIntValue("KESTRO_BENCH_POST_MESSAGES");
    const int messagesPerClient = envMessages > 0 ? envMessages : 60;
    ProgramRun run(program, kClients);
    if (!run.ok) {
        return;
    }
    const quint16 port = run.port;
    std::atomic<int> loggedIn{0};
    std::atomic<int> answered{0};
    std::vector<std::vector<double>> latencies(kClients);
    std::barrier start(kClients + 1);
    std::barrier finish(kClients + 1);
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c) {
        threads.emplace_back([&, c] {
            ProtocolClient client;
            const bool ok = login(client, port, c + 1);
            if (ok) {
                ++loggedIn;
            }
            start.arrive_and_wait();
            for (int m = 0; ok && m < messagesPerClient; ++m) {
                const QDeadlineTimer deadline(30000);
                const qint32 requestId = client.nextRequestId();
                QElapsedTimer roundTrip;
                roundTrip.start();
                if (!client.send(csp::CreateTextMessageRequest(requestId, shared ? 1 : 2 + c, 0,
                                                               TextMessageType::Regular,
                                                               TextMarkupType::TextPlain,
                                                               kText + QString::number(m), QByteArray()),
                                 deadline)
                    || !client.awaitMessage(csp::NetworkMessageType::CreateTextMessageResponse, deadline)) {
                    break;
                }
                latencies[c].push_back(double(roundTrip.nsecsElapsed()) / 1e6);
                ++answered;
            }
            finish.arrive_and_wait();
        });
    }
    start.arrive_and_wait();
    std::fprintf(stderr, "posting...\n");
    const qint64 commitsBefore = fileChangeCounter(run.databasePath());
    QElapsedTimer elapsed;
    elapsed.start();
    finish.arrive_and_wait();
    const double seconds = double(elapsed.nsecsElapsed()) / 1e9;
    const qint64 commits = fileChangeCounter(run.databasePath()) - commitsBefore;
    for (std::thread &thread : threads) {
        thread.join();
    }
    std::vector<double> all;
    for (const auto &list : latencies) {
        all.insert(all.end(), list.begin(), list.end());
    }
    // The program keeps SQLite's defaults; read them as its file has them.
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(run.databasePath()).constData(), &db);
    const QByteArray journalMode = pragmaText(db, "PRAGMA journal_mode");
    const QByteArray synchronous = pragmaText(db, "PRAGMA synchronous");
    sqlite3_close(db);
    const double rowsPerCommit = commits > 0 ? double(answered) / double(commits) : 1;
    const double perSecond = answered / seconds;
    const double raw = rawSqliteRowsPerSecond(run.dir.path() + QStringLiteral("/raw.db"), answered,
                                              std::max(1, int(rowsPerCommit + 0.5)), journalMode, synchronous);
    std::printf("%s: posting into %s, %d clients (%d logged in), file database (journal %s, synchronous %s): %.0f messages/s, "
                "p50 %.2f ms, p99 %.2f ms, %.1f rows per commit (%lld commits); raw SQLite, same rows per commit: "
                "%.0f rows/s; ratio %.2f (target >= 0.5); load %.2f\n",
                qPrintable(program.label), shared ? "one room of all (each message to 100 connections)" : "a room of its own per client",
                kClients, loggedIn.load(), journalMode.constData(), synchronous.constData(), perSecond,
                bench_kit::percentile(all, 0.5), bench_kit::percentile(all, 0.99), rowsPerCommit, commits, raw, perSecond / raw,
                loadAverage());
}

// --- fanout ---------------------------------------------------------------

constexpr int kRoomMembers = 1000;
constexpr int kReaderThreads = 8;
constexpr int kRounds = 30;

// Deliveries per second when every round one writer reaches members streams
// and kReaderThreads threads read them all; send(round) starts a round,
// receive(index) reads one stream's frame of that round.
double measureFanOut(int members, const std::function<bool(int round)> &send,
                     const std::function<bool(int index)> &receive)
{
    std::barrier roundStart(kReaderThreads + 1);
    std::barrier roundEnd(kReaderThreads + 1);
    std::atomic<bool> failed{false};
    std::vector<std::thread> readers;
    for (int t = 0; t < kReaderThreads; ++t) {
        readers.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                roundStart.arrive_and_wait();
                for (int i = t; i < members && !failed; i += kReaderThreads) {
                    if (!receive(i)) {
                        std::fprintf(stderr, "round %d: reader %d got nothing in time\n", round, i);
                        failed = true;
                    }
                }
                roundEnd.arrive_and_wait();
            }
        });
    }
    QElapsedTimer elapsed;
    elapsed.start();
    for (int round = 0; round < kRounds; ++round) {
        if (!send(round)) {
            std::fprintf(stderr, "round %d: the post was not answered in time\n", round);
            failed = true;
        }
        roundStart.arrive_and_wait();
        roundEnd.arrive_and_wait();
    }
    const double seconds = double(elapsed.nsecsElapsed()) / 1e9;
    for (std::thread &reader : readers) {
        reader.join();
    }
    return failed ? -1 : double(members) * kRounds / seconds;
}

// Sends a ping (its answer is skipped when read) on this logger's members up to last.
void keepAlive(std::vector<std::unique_ptr<ProtocolClient>> &members, int logger, int last)
{
    for (int i = logger; i <= last; i += kReaderThreads) {
        members[size_t(i)]->stream().writeAll(pingFrame(members[size_t(i)]->nextRequestId()), QDeadlineTimer(5000));
    }
}

void benchFanOut(const Program &program)
{
    raiseOwnDescriptorLimit();
    ProgramRun run(program, kRoomMembers + 1);
    if (!run.ok) {
        return;
    }
    const quint16 port = run.port;
    std::vector<std::unique_ptr<ProtocolClient>> members(kRoomMembers);
    std::atomic<int> loggedIn{0};
    {
        std::vector<std::thread> loggers;
        for (int t = 0; t < kReaderThreads; ++t) {
            loggers.emplace_back([&, t] {
                // The program closes a connection silent for 31.5 s: the
                // members that wait for the others to log in ping meanwhile.
                QElapsedTimer sincePing;
                sincePing.start();
                for (int i = t; i < kRoomMembers; i += kReaderThreads) {
                    members[i] = std::make_unique<ProtocolClient>();
                    if (login(*members[i], port, i + 2)) {
                        ++loggedIn;
                    }
                    if (sincePing.elapsed() > 10000) {
                        keepAlive(members, t, i);
                        sincePing.restart();
                    }
                }
                keepAlive(members, t, kRoomMembers - 1);
            });
        }
        for (std::thread &thread : loggers) {
            thread.join();
        }
    }
    ProtocolClient poster;
    const bool posterIn = login(poster, port, 1);
    double delivered = -1;
    if (posterIn && loggedIn == kRoomMembers) {
        delivered = measureFanOut(
            kRoomMembers,
            [&](int round) {
                const QDeadlineTimer deadline(30000);
                return poster.send(csp::CreateTextMessageRequest(poster.nextRequestId(), 1, 0,
                                                                 TextMessageType::Regular, TextMarkupType::TextPlain,
                                                                 kText + QString::number(round), QByteArray()),
                                   deadline)
                    && poster.awaitMessage(csp::NetworkMessageType::CreateTextMessageResponse, deadline);
            },
            [&](int index) {
                return members[index]->awaitMessage(csp::NetworkMessageType::TextMessageCreatedEvent,
                                                    QDeadlineTimer(30000))
                    != nullptr;
            });
    }
    members.clear();

    // Baseline: the same number of frames of a similar size, written by one
    // thread to plain local stream sockets.
    double plain = -1;
    {
        const QByteArray frame = DataFrame(QByteArray(300, 'm')).toByteArray();
        std::vector<int> writeEnds;
        std::vector<int> readEnds;
        for (int i = 0; i < kRoomMembers; ++i) {
            int pair[2];
            if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) {
                break;
            }
            writeEnds.push_back(pair[0]);
            readEnds.push_back(pair[1]);
        }
        if (int(writeEnds.size()) == kRoomMembers) {
            plain = measureFanOut(
                kRoomMembers,
                [&](int) {
                    for (int fd : writeEnds) {
                        if (::write(fd, frame.constData(), size_t(frame.size())) != frame.size()) {
                            return false;
                        }
                    }
                    return true;
                },
                [&](int index) {
                    QByteArray buffer(frame.size(), Qt::Uninitialized);
                    qsizetype got = 0;
                    while (got < frame.size()) {
                        const ssize_t n = ::read(readEnds[size_t(index)], buffer.data() + got, size_t(frame.size() - got));
                        if (n <= 0) {
                            return false;
                        }
                        got += n;
                    }
                    return true;
                });
        }
        for (int fd : writeEnds) {
            ::close(fd);
        }
        for (int fd : readEnds) {
            ::close(fd);
        }
    }
    std::printf("%s: fan-out to a %d-member room: %.0f deliveries/s (%d of %d logged in); plain sockets, one writer: "
                "%.0f deliveries/s; ratio %.3f; load %.2f\n",
                qPrintable(program.label), kRoomMembers, delivered, loggedIn.load(), kRoomMembers, plain, plain > 0 ? delivered / plain : -1,
                loadAverage());
}

// --- udp ------------------------------------------------------------------

constexpr int kUdpListeners = 4;
constexpr int kUdpBurst = 32;
constexpr int kUdpBursts = 400;

namespace codec = udp_datagram_processor_impl::udp_datagram_codec;

// A logged-in client with its UDP socket, its session and its UDP key.
struct MediaClient
{
    ProtocolClient tcp;
    QByteArray sessionId;
    QByteArray key;
    std::unique_ptr<QUdpSocket> udp;
    AesCrypt crypt;

    bool open(quint16 port, int user, const FlatSet<qint64> &listenIn, const FlatSet<qint64> &talkTo)
    {
        const QDeadlineTimer deadline(60000);
        if (!tcp.open(port, deadline)
            || !tcp.send(csp::LoginRequest(tcp.nextRequestId(), userName(user), kPassword, ClientType::Windows,
                                           QString(), false),
                         deadline)) {
            return false;
        }
        const auto login = tcp.awaitMessage(csp::NetworkMessageType::LoginResponse, deadline);
        const auto keyEvent = tcp.awaitMessage(csp::NetworkMessageType::UdpCryptKeyChangedEvent, deadline);
        if (!login || !keyEvent) {
            return false;
        }
        sessionId = static_cast<const csp::LoginResponse &>(*login).userSessionId();
        key = static_cast<const csp::UdpCryptKeyChangedEvent &>(*keyEvent).udpCryptKey();
        if (!crypt.setPaddingEnabled(false)) {
            return false;
        }
        udp = std::make_unique<QUdpSocket>();
        udp->bind(QHostAddress::LocalHost, 0);
        udp->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(1 << 20));
        return tcp.send(csp::SetUserIntercomSummaryRequest(tcp.nextRequestId(), listenIn, talkTo, {}, {}), deadline)
            && tcp.awaitMessage(csp::NetworkMessageType::SetUserIntercomSummaryResponse, deadline);
    }

    QByteArray datagram(const csp::NetworkMessage &message)
    {
        return codec::writeClientDatagram(csp::calculateUserSessionIdHash(sessionId),
                                          crypt.encrypt(codec::writeSessionPayload(sessionId, message.toByteArray(false)),
                                                        key));
    }
};

// Writes every datagram it reads to the destinations, with no parsing and no
// cipher: the ceiling of a relay on one thread.
class RawRelay : public QObject
{
public:
    explicit RawRelay(const QList<quint16> &destinations)
        : m_destinations(destinations)
    {
        m_socket.bind(QHostAddress::LocalHost, 0);
        connect(&m_socket, &QUdpSocket::readyRead, this, [this] {
            while (m_socket.hasPendingDatagrams()) {
                const QNetworkDatagram datagram = m_socket.receiveDatagram();
                for (quint16 destination : m_destinations) {
                    m_socket.writeDatagram(datagram.data(), QHostAddress::LocalHost, destination);
                }
            }
        });
    }
    quint16 port() const { return m_socket.localPort(); }

private:
    QUdpSocket m_socket{this};
    QList<quint16> m_destinations;
};

// Datagrams per second that reach the listeners when the talker sends bursts
// to port; a burst ends when all arrived or 200 ms passed.
double pumpUdp(QUdpSocket &talker, const QByteArray &datagram, quint16 port,
               const std::vector<QUdpSocket *> &listeners, qint64 *lost)
{
    qint64 delivered = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    for (int burst = 0; burst < kUdpBursts; ++burst) {
        for (int i = 0; i < kUdpBurst; ++i) {
            talker.writeDatagram(datagram, QHostAddress::LocalHost, port);
        }
        qint64 received = 0;
        const QDeadlineTimer deadline(200);
        while (received < qint64(kUdpBurst) * kUdpListeners && !deadline.hasExpired()) {
            for (QUdpSocket *listener : listeners) {
                while (listener->hasPendingDatagrams()) {
                    listener->receiveDatagram();
                    ++received;
                }
            }
        }
        delivered += received;
        *lost += qint64(kUdpBurst) * kUdpListeners - received;
    }
    return double(delivered) / (double(elapsed.nsecsElapsed()) / 1e9);
}

void benchUdp(const Program &program)
{
    ProgramRun run(program, kUdpListeners + 1);
    if (!run.ok) {
        return;
    }
    // The talker talks to room 1; the listeners listen in it.
    MediaClient talker;
    std::vector<std::unique_ptr<MediaClient>> listeners;
    bool ok = talker.open(run.port, 1, {}, FlatSet<qint64>{1});
    for (int i = 0; ok && i < kUdpListeners; ++i) {
        listeners.push_back(std::make_unique<MediaClient>());
        ok = listeners.back()->open(run.port, i + 2, FlatSet<qint64>{1}, {});
    }
    if (!ok) {
        std::fprintf(stderr, "the media clients could not log in\n");
        return;
    }
    std::vector<QUdpSocket *> sockets;
    QList<quint16> ports;
    for (const auto &listener : listeners) {
        sockets.push_back(listener->udp.get());
        ports.append(listener->udp->localPort());
    }
    // The relay learns where each listener is from a datagram that proves its session.
    const QByteArray frame = talker.datagram(csp::TransmitAudioFrameCommand(QByteArray(160, 'f')));
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (const auto &listener : listeners) {
            listener->udp->writeDatagram(listener->datagram(csp::PingRequest()), QHostAddress::LocalHost, run.port);
        }
        talker.udp->writeDatagram(frame, QHostAddress::LocalHost, run.port);
        QThread::msleep(20);
        bool all = true;
        for (QUdpSocket *socket : sockets) {
            all = all && socket->hasPendingDatagrams();
        }
        if (all) {
            break;
        }
    }
    for (QUdpSocket *socket : sockets) {
        while (socket->hasPendingDatagrams()) {
            socket->receiveDatagram();
        }
    }
    qint64 programLost = 0;
    const double relayed = pumpUdp(*talker.udp, frame, run.port, sockets, &programLost);

    QThread rawThread;
    auto *raw = new RawRelay(ports);
    const quint16 rawPort = raw->port();
    raw->moveToThread(&rawThread);
    QObject::connect(&rawThread, &QThread::finished, raw, &QObject::deleteLater);
    rawThread.start();
    qint64 rawLost = 0;
    const double rawRelayed = pumpUdp(*talker.udp, QByteArray(frame.size(), 'x'), rawPort, sockets, &rawLost);
    rawThread.quit();
    rawThread.wait();
    std::printf("%s: UDP audio relay, 1 talker and %d listeners: %.0f datagrams/s delivered (%lld lost); raw relay "
                "(same thread model, no checks, no cipher): %.0f datagrams/s (%lld lost); ratio %.2f (target >= 0.8); "
                "load %.2f\n",
                qPrintable(program.label), kUdpListeners, relayed, programLost, rawRelayed, rawLost,
                rawRelayed > 0 ? relayed / rawRelayed : -1, loadAverage());
}

} // namespace protocol_latency_bench

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    using namespace protocol_latency_bench;
    QStringList wanted = QCoreApplication::arguments().mid(1);
    if (wanted.isEmpty()) {
        wanted = {QStringLiteral("ping"), QStringLiteral("post"), QStringLiteral("post-own-rooms"),
                  QStringLiteral("fanout"), QStringLiteral("udp")};
    }
    std::printf("load average at start: %.2f\n", loadAverage());
    for (const QString &name : wanted) {
        for (const Program &program : programs()) {
            if (name == QLatin1String("ping")) {
                benchPing(program);
            } else if (name == QLatin1String("post")) {
                benchPost(program, true);
            } else if (name == QLatin1String("post-own-rooms")) {
                benchPost(program, false);
            } else if (name == QLatin1String("fanout")) {
                benchFanOut(program);
            } else if (name == QLatin1String("udp")) {
                benchUdp(program);
            } else {
                std::fprintf(stderr, "unknown part: %s\n", qPrintable(name));
                break;
            }
            std::fflush(stdout);
        }
    }
    std::printf("load average at end: %.2f\n", loadAverage());
    return 0;
}
