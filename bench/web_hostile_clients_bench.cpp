// The real program (a child process, over TLS) under the hostile web clients:
// wide JSON bodies, one session opening event streams by the thousand,
// streams whose client floods them with data frames or pings, one user logging
// in without end, connections refused one after another, readers of rooms
// of large texts (plain, or escaped six-fold in JSON), and readers of a list
// of thousands of rooms with long names, on the web and by id. Beside each attack two well-behaved victims run: a protocol
// client that pings and a web client that asks for its rooms. Each attack runs
// on a fresh server, which first measures its idle figures.
//
// Printed per attack: each victim's p50 and p99 idle and under the attack (an
// unanswered request counts as its 5 s time-out), the server's resident memory
// growth, whether a new client is served at once afterwards, and the verdict
// against the targets: each victim's p99 at most max(3 x idle p99, idle p99 +
// 100 ms), growth at most 100 MB, the new client served. The load average
// comes first and last.
//
// Run: build/bench/web_hostile_clients_bench [attack ...] (names as printed;
// all when none is given).
#include "bench_kit.h"
#include "hostile_attacks.h"
#include "hostile_client_kit.h"

#include "client_server_protocol/session/login_request.h"
#include "client_server_protocol/session/login_response.h"
#include "client_server_protocol/text_message/latest_text_messages_in_room_request.h"
#include "client_server_protocol/text_message/latest_text_messages_in_room_response.h"
#include "client_server_protocol/text_message/text_messages_request.h"
#include "client_server_protocol/text_message/text_messages_response.h"
#include "client_server_protocol/room/create_public_room_request.h"
#include "client_server_protocol/room/create_public_room_response.h"
#include "client_server_protocol/room/rooms_by_room_ids_request.h"
#include "client_server_protocol/room/rooms_by_room_ids_response.h"
#include "persistent_data_entities/entity_ids/flat_set.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace web_hostile_clients_bench {

using namespace kestro_server_app_test;

constexpr int kTimeoutMs = 5000;
constexpr int kIdleWindowMs = 10000;
constexpr int kAttackWindowMs = 20000;
constexpr qint64 kGrowthTargetKb = 100 * 1024;

struct Latencies
{
    std::vector<double> millis;
    int lost = 0;

    double percentile(double p) const { return bench_kit::percentile(millis, p); }
    void add(double value)
    {
        if (value < 0) {
            ++lost;
            value = kTimeoutMs;
        }
        millis.push_back(value);
    }
};

struct Figures
{
    Latencies pings;
    Latencies gets;
};

// A web client asking for its rooms: the round trip, -1 when none came in time.
double timedGet(HttpsClient *client, const QByteArray &cookie)
{
    QElapsedTimer elapsed;
    elapsed.start();
    const HttpReply reply = client->request("GET", "/api/v1/rooms", QByteArray(), {cookie}, kTimeoutMs);
    return reply.status == 200 ? double(elapsed.nsecsElapsed()) / 1e6 : -1.0;
}

// A fresh server, its victims and their idle figures.
struct Run
{
    QTemporaryDir dir;
    HostileServer server{dir.path()};
    ProtocolClient pinger;
    QByteArray victimCookie;
    Figures idle;
    qint64 baselineKb = 0;
    qint64 maxKb = 0;
    bool ok = false;

    Run()
    {
        QString error;
        if (!server.start(bench_kit::freeLoopbackPort(), 0, &error)) {
            std::fprintf(stderr, "server did not start: %s\n", qPrintable(error));
            return;
        }
        victimCookie = webLoginCookie(server.port(), QStringLiteral("admin"), QStringLiteral("pomsu"));
        if (!pinger.open(server.port(), QDeadlineTimer(30000)) || victimCookie.isEmpty()) {
            std::fprintf(stderr, "the victims did not connect\n");
            return;
        }
        for (int i = 0; i < 20; ++i) {
            pinger.ping(kTimeoutMs);
        }
        idle = measure(kIdleWindowMs, nullptr);
        baselineKb = server.residentKb();
        maxKb = baselineKb;
        ok = true;
    }
    ~Run() { server.stop(); }

    // Both victims for windowMs, or until done (after at least 20 pings); the
    // web victim on a thread of its own.
    Figures measure(int windowMs, const std::function<bool()> &done)
    {
        Figures figures;
        std::atomic<bool> stop{false};
        std::mutex getsLock;
        {
            AttackThread web([&](const std::atomic<bool> &) {
                HttpsClient client;
                if (!client.open(server.port(), QDeadlineTimer(30000))) {
                    return;
                }
                while (!stop) {
                    const double millis = timedGet(&client, victimCookie);
                    const std::lock_guard<std::mutex> lock(getsLock);
                    figures.gets.add(millis);
                    if (millis < 0) {
                        client.open(server.port(), QDeadlineTimer(kTimeoutMs));
                    }
                    QThread::msleep(5);
                }
            });
            QElapsedTimer window;
            window.start();
            for (int i = 0; window.elapsed() < windowMs; ++i) {
                if (i >= 20 && done && done()) {
                    break;
                }
                figures.pings.add(pinger.ping(kTimeoutMs));
                maxKb = std::max(maxKb, server.residentKb());
                QThread::msleep(5);
            }
            stop = true;
        }
        return figures;
    }

    // A new protocol client and a new web client, each answered within 5 s.
    bool newClientServed()
    {
        ProtocolClient client;
        HttpsClient web;
        return client.open(server.port(), QDeadlineTimer(kTimeoutMs)) && client.ping(kTimeoutMs) >= 0
               && web.open(server.port(), QDeadlineTimer(kTimeoutMs)) && timedGet(&web, victimCookie) >= 0;
    }

    void report(const char *attack, const Figures &under, const QString &note)
    {
        const auto within = [](const Latencies &idleOnes, const Latencies &underOnes) {
            const double idleP99 = idleOnes.percentile(0.99);
            return underOnes.lost == 0 && underOnes.percentile(0.99) <= std::max(3 * idleP99, idleP99 + 100.0);
        };
        const bool served = newClientServed();
        const qint64 growthKb = std::max(maxKb, server.residentKb()) - baselineKb;
        const bool met = server.isRunning() && served && growthKb <= kGrowthTargetKb
                         && within(idle.pings, under.pings) && within(idle.gets, under.gets);
        std::printf("%-14s ping p50/p99 idle %6.2f/%6.2f attack %7.2f/%7.2f ms lost %d | "
                    "GET p50/p99 idle %6.2f/%6.2f attack %7.2f/%7.2f ms lost %d | RSS +%.1f MB | new client %s | "
                    "%s %s (load %.2f)\n",
                    attack, idle.pings.percentile(0.5), idle.pings.percentile(0.99), under.pings.percentile(0.5),
                    under.pings.percentile(0.99), under.pings.lost, idle.gets.percentile(0.5),
                    idle.gets.percentile(0.99), under.gets.percentile(0.5), under.gets.percentile(0.99),
                    under.gets.lost, double(growthKb) / 1024.0, served ? "served" : "NOT SERVED",
                    met ? "targets met" : "targets MISSED", qPrintable(note), loadAverage());
        std::fflush(stdout);
    }
};

// A client frame of the event stream: masked, as clients send.
QByteArray maskedFrame(quint8 firstByte, const QByteArray &payload)
{
    QByteArray frame(1, char(firstByte));
    frame.append(char(0x80 | payload.size()));
    const char mask[4] = {0x11, 0x22, 0x33, 0x44};
    frame.append(mask, 4);
    for (qsizetype i = 0; i < payload.size(); ++i) {
        frame.append(char(payload.at(i) ^ mask[i % 4]));
    }
    return frame;
}

// The client connected and logged in as bob within 30 s.
bool logInBob(ProtocolClient *client, quint16 port)
{
    namespace csp = client_server_protocol;
    const QDeadlineTimer setup(30000);
    return client->open(port, setup)
        && client->send(csp::LoginRequest(client->nextRequestId(), QStringLiteral("bob"), QStringLiteral("qzx"),
                                          ClientType::Windows, QString(), false),
                        setup)
        && client->awaitMessage(csp::NetworkMessageType::LoginResponse, setup) != nullptr;
}

// Sends the request and waits for the answer of its id and type; null when
// none came in time.
std::unique_ptr<client_server_protocol::NetworkMessage> answerTo(ProtocolClient *client,
                                                                 const client_server_protocol::Request &request,
                                                                 client_server_protocol::NetworkMessageType type,
                                                                 const QDeadlineTimer &deadline)
{
    namespace csp = client_server_protocol;
    if (!client->send(request, deadline)) {
        return nullptr;
    }
    const qint32 requestId = request.requestId();
    return client->awaitMessage(type, deadline, [requestId](const csp::NetworkMessage &message) {
        return static_cast<const csp::Response &>(message).requestId() == requestId;
    });
}

// A protocol client logged in as bob asks again and again until stopped or
// unanswered; ask sends one request and waits for its answer, giving the
// number of items it carried, or -1 when none came. Each answer's time goes
// to answerMillis, the last count to kept.
void askAgainAndAgain(quint16 port, const std::atomic<bool> &stop,
                      const std::function<int(ProtocolClient *client, const QDeadlineTimer &deadline)> &ask,
                      std::vector<double> *answerMillis, std::atomic<int> *kept)
{
    ProtocolClient client;
    if (!logInBob(&client, port)) {
        return;
    }
    while (!stop) {
        QElapsedTimer elapsed;
        elapsed.start();
        const int count = ask(&client, QDeadlineTimer(60000));
        if (count < 0) {
            return;
        }
        answerMillis->push_back(double(elapsed.nsecsElapsed()) / 1e6);
        *kept = count;
    }
}

// What attacking web clients were answered: each answer's time and the
// largest body.
struct Answers
{
    std::vector<double> millis;
    qint64 largest = 0;
    std::mutex lock;

    // One request, timed and counted.
    HttpReply request(HttpsClient *client, const QByteArray &method, const QByteArray &path, const QByteArray &body,
                      const QList<QByteArray> &headers, int timeoutMs)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        HttpReply reply = client->request(method, path, body, headers, timeoutMs);
        const std::lock_guard<std::mutex> guard(lock);
        millis.push_back(double(elapsed.nsecsElapsed()) / 1e6);
        largest = std::max<qint64>(largest, reply.body.size());
        return reply;
    }

    // A GET of the path as the cookie's user.
    HttpReply get(HttpsClient *client, const QByteArray &path, const QByteArray &cookie)
    {
        return request(client, "GET", path, QByteArray(), {cookie}, 60000);
    }
};

// count threads, each with a web client of its own that does rounds until
// stopped.
std::vector<std::unique_ptr<AttackThread>> webAttackers(int count, quint16 port,
                                                        const std::function<void(HttpsClient *client)> &round)
{
    std::vector<std::unique_ptr<AttackThread>> threads;
    for (int i = 0; i < count; ++i) {
        threads.push_back(std::make_unique<AttackThread>([port, round](const std::atomic<bool> &stop) {
            HttpsClient client;
            client.open(port, QDeadlineTimer(30000));
            while (!stop) {
                round(&client);
            }
        }));
    }
    return threads;
}

// Two posters send messages of 480,000 members beside "content" (7.9 MB,
// inside the body limit) as fast as they are answered.
void wideJson()
{
    Run run;
    if (!run.ok) {
        return;
    }
    const quint16 port = run.server.port();
    const QByteArray cookie = webLoginCookie(port, QStringLiteral("bob"), QStringLiteral("qzx"));
    const qint64 roomId = publicRoomId(port, cookie);
    QByteArray body = "{";
    for (int i = 0; i < 480000; ++i) {
        body += "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i % 1000) + ",";
    }
    body += "\"content\":\"wide\"}";
    const QByteArray path = "/api/v1/rooms/" + QByteArray::number(roomId) + "/messages";
    std::atomic<int> refused{0};
    std::atomic<int> other{0};
    Answers answers;
    Figures under;
    {
        const auto posters = webAttackers(2, port, [&](HttpsClient *client) {
            const HttpReply reply =
                answers.request(client, "POST", path, body, {cookie, "Content-Type: application/json"}, 60000);
            (reply.status == 413 ? refused : other) += 1;
        });
        under = run.measure(kAttackWindowMs, nullptr);
    }
    run.report("wide-json", under,
               QStringLiteral("(%1 bodies of %2 MB refused 413, %3 otherwise; answer p50 %4 ms)")
                   .arg(int(refused))
                   .arg(double(body.size()) / 1e6, 0, 'f', 1)
                   .arg(int(other))
                   .arg(bench_kit::percentile(answers.millis, 0.5), 0, 'f', 1));
}

// One session asks for 1,500 event streams, then posts 150 messages.
void streamCount()
{
    Run run;
    if (!run.ok) {
        return;
    }
    const quint16 port = run.server.port();
    const QByteArray cookie = webLoginCookie(port, QStringLiteral("bob"), QStringLiteral("qzx"));
    const qint64 roomId = publicRoomId(port, cookie);
    std::vector<std::unique_ptr<EventStreamClient>> streams;
    std::atomic<int> opened{0};
    std::atomic<int> posted{0};
    Figures under;
    {
        AttackThread attacker([&](const std::atomic<bool> &stop) {
            for (int i = 0; i < 1500 && !stop; ++i) {
                auto stream = std::make_unique<EventStreamClient>();
                if (stream->open(port, cookie, QDeadlineTimer(10000))) {
                    ++opened;
                    streams.push_back(std::move(stream));
                }
            }
            posted = postMessages(port, cookie, roomId, 150, &stop);
        });
        under = run.measure(120000, [&] { return attacker.isFinished(); });
    }
    run.report("stream-count", under,
               QStringLiteral("(%1 of 1500 streams of one session opened; %2 of 150 posts)")
                   .arg(int(opened))
                   .arg(int(posted)));
}

// Four streams send 100-byte text frames as fast as the server takes them.
void streamFlood()
{
    Run run;
    if (!run.ok) {
        return;
    }
    const quint16 port = run.server.port();
    const QByteArray cookie = webLoginCookie(port, QStringLiteral("bob"), QStringLiteral("qzx"));
    const QByteArray frames = maskedFrame(0x81, QByteArray(100, 'f')).repeated(1000);
    std::atomic<qint64> sentBytes{0};
    std::atomic<int> closedWith1008{0};
    Figures under;
    {
        std::vector<std::unique_ptr<AttackThread>> flooders;
        for (int i = 0; i < 4; ++i) {
            flooders.push_back(std::make_unique<AttackThread>([&](const std::atomic<bool> &stop) {
                EventStreamClient stream;
                if (!stream.open(port, cookie, QDeadlineTimer(30000))) {
                    return;
                }
                while (!stop && stream.stream().writeAll(frames, QDeadlineTimer(kTimeoutMs), &stop)) {
                    sentBytes += frames.size();
                }
                if (stream.awaitClose(QDeadlineTimer(10000), 5000) == 1008) {
                    ++closedWith1008;
                }
            }));
        }
        under = run.measure(kAttackWindowMs, nullptr);
    }
    run.report("stream-flood", under,
               QStringLiteral("(%1 MB of frames taken before the close; %2 of 4 streams closed with 1008)")
                   .arg(double(sentBytes) / 1e6, 0, 'f', 1)
                   .arg(int(closedWith1008)));
}

// The most descriptors the server holds while the attack runs, sampled every 50 ms.
class DescriptorSampler
{
public:
    explicit DescriptorSampler(qint64 pid)
        : m_thread([this, pid](const std::atomic<bool> &stop) {
            while (!stop) {
                m_max = std::max(m_max.load(), openDescriptorCount(pid));
                QThread::msleep(50);
            }
        })
    {
    }
    int max() const { return m_max; }

private:
    std::atomic<int> m_max{0};
    AttackThread m_thread;
};

// Four clients log one user in over and over on keep-alive connections and
// never log out.
void loginStorm()
{
    Run run;
    if (!run.ok) {
        return;
    }
    const quint16 port = run.server.port();
    const QByteArray body = "{\"userName\":\"bob\",\"password\":\"qzx\"}";
    std::atomic<int> logins{0};
    std::atomic<int> failed{0};
    Answers answers;
    Figures under;
    int descriptors = 0;
    int firstSecond = 0;
    int lastSecond = 0;
    {
        DescriptorSampler sampler(run.server.pid());
        const auto loggers = webAttackers(4, port, [&](HttpsClient *client) {
            const HttpReply reply =
                answers.request(client, "POST", "/api/v1/login", body, {"Content-Type: application/json"}, 30000);
            (reply.status == 200 ? logins : failed) += 1;
        });
        // The login rate in the first and in the last second of the window.
        AttackThread rate([&](const std::atomic<bool> &stop) {
            QThread::msleep(1000);
            firstSecond = logins;
            int before = logins;
            while (!stop) {
                QThread::msleep(1000);
                lastSecond = logins - before;
                before = logins;
            }
        });
        under = run.measure(kAttackWindowMs, nullptr);
        descriptors = sampler.max();
    }
    run.report("login-storm", under,
               QStringLiteral("(%1 logins, %2 failed; %3 in the first second, %4 in the last; answer p50 %5 ms "
                              "p99 %6 ms; at most %7 descriptors)")
                   .arg(int(logins))
                   .arg(int(failed))
                   .arg(firstSecond)
                   .arg(lastSecond)
                   .arg(bench_kit::percentile(answers.millis, 0.5), 0, 'f', 1)
                   .arg(bench_kit::percentile(answers.millis, 0.99), 0, 'f', 1)
                   .arg(descriptors));
}

// Four clients each send a chunked body past the login's limit, read the 413
// and open a new connection at once, leaving the refused one to the server.
void refusedChurn()
{
    Run run;
    if (!run.ok) {
        return;
    }
    const quint16 port = run.server.port();
    const QByteArray request = "POST /api/v1/login HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n"
                               "Content-Type: application/json\r\n\r\n"
        + ("8000\r\n" + QByteArray(0x8000, ' ') + "\r\n").repeated(3);
    std::atomic<int> refused{0};
    std::atomic<int> other{0};
    Figures under;
    int descriptors = 0;
    {
        DescriptorSampler sampler(run.server.pid());
        std::vector<std::unique_ptr<AttackThread>> churners;
        std::vector<std::unique_ptr<TlsStream>> left;
        std::mutex leftLock;
        for (int i = 0; i < 4; ++i) {
            churners.push_back(std::make_unique<AttackThread>([&](const std::atomic<bool> &stop) {
                while (!stop) {
                    auto stream = std::make_unique<TlsStream>();
                    const QDeadlineTimer deadline(kTimeoutMs);
                    if (!stream->connectTcp(port) || !stream->handshake(deadline)) {
                        ++other;
                        continue;
                    }
                    stream->writeAll(request, deadline, &stop);
                    QByteArray answer;
                    while (!answer.contains("\r\n\r\n") && stream->readSome(&answer, deadline) == IoResult::Done) { }
                    (answer.startsWith("HTTP/1.1 413") ? refused : other) += 1;
                    // Kept open, as an attacker that never closes: the server decides.
                    const std::lock_guard<std::mutex> lock(leftLock);
                    left.push_back(std::move(stream));
                    if (left.size() > 2000) {
                        left.erase(left.begin(), left.begin() + 1000);
                    }
                }
            }));
        }
        under = run.measure(kAttackWindowMs, nullptr);
        descriptors = sampler.max();
    }
    run.report("refused-churn", under,
               QStringLiteral("(%1 connections refused 413, %2 otherwise; at most %3 descriptors)")
                   .arg(int(refused))
                   .arg(int(other))
                   .arg(descriptors));
}

// Four streams send pings of 125 bytes as fast as the server takes them.
void pingFlood()
{
    Run run;
    if (!run.ok) {
        return;
    }
    const quint16 port = run.server.port();
    const QByteArray cookie = webLoginCookie(port, QStringLiteral("bob"), QStringLiteral("qzx"));
    const QByteArray frames = maskedFrame(0x89, QByteArray(125, 'p')).repeated(1000);
    std::atomic<qint64> sentBytes{0};
    std::atomic<int> closedWith1008{0};
    std::atomic<int> reset{0};
    Figures under;
    {
        std::vector<std::unique_ptr<AttackThread>> flooders;
        for (int i = 0; i < 4; ++i) {
            flooders.push_back(std::make_unique<AttackThread>([&](const std::atomic<bool> &stop) {
                EventStreamClient stream;
                if (!stream.open(port, cookie, QDeadlineTimer(30000))) {
                    return;
                }
                while (!stop && stream.stream().writeAll(frames, QDeadlineTimer(kTimeoutMs), &stop)) {
                    sentBytes += frames.size();
                    QByteArray pongs;
                    if (stream.stream().readSome(&pongs, QDeadlineTimer(0)) == IoResult::Closed) {
                        break;
                    }
                }
                // The server closes with 1008; a flooder that reads none of
                // its pongs is cut off (a reset) when its close times out.
                const int code = stream.awaitClose(QDeadlineTimer(10000), 5000);
                if (code == 1008) {
                    ++closedWith1008;
                } else if (code == 0) {
                    ++reset;
                }
            }));
        }
        under = run.measure(kAttackWindowMs, nullptr);
    }
    run.report("ping-flood", under,
               QStringLiteral("(%1 MB of pings written before the end; of 4 streams %2 closed with 1008, %3 ended "
                              "by a reset)")
                   .arg(double(sentBytes) / 1e6, 0, 'f', 1)
                   .arg(int(closedWith1008))
                   .arg(int(reset)));
}

namespace big_texts {

// Texts of 3.94 MiB, inside the 4 MiB a text may take.
constexpr qsizetype kTextLength = 4130000;

// The JSON body of the i-th text posted.
using TextBody = std::function<QByteArray(int i)>;

QByteArray bigTextBody(int i)
{
    return "{\"content\":\"" + QByteArray(kTextLength, char('a' + i % 26)) + "\"}";
}

// Posts count texts into the room over the web API; the number stored.
int post(quint16 port, const QByteArray &cookie, qint64 roomId, int count, const TextBody &body)
{
    HttpsClient client;
    if (!client.open(port, QDeadlineTimer(30000))) {
        return 0;
    }
    const QByteArray path = "/api/v1/rooms/" + QByteArray::number(roomId) + "/messages";
    int posted = 0;
    for (int i = 0; i < count; ++i) {
        posted +=
            client.request("POST", path, body(i), {cookie, "Content-Type: application/json"}, 60000).status == 200;
    }
    return posted;
}

// After the posts, the server's memory is the baseline the reads grow from.
void rebase(Run *run)
{
    QThread::msleep(1000);
    run->baselineKb = run->server.residentKb();
    run->maxKb = run->baselineKb;
}

// Bob's room on the run's server, filled with count texts (of 3.94 MiB unless
// told); the server's memory afterwards is the baseline the reads grow from.
struct FilledRoom
{
    quint16 port = 0;
    QByteArray cookie;
    qint64 roomId = 0;
    int posted = 0;
};

FilledRoom fill(Run *run, int count, const TextBody &body = bigTextBody)
{
    FilledRoom room;
    room.port = run->server.port();
    room.cookie = webLoginCookie(room.port, QStringLiteral("bob"), QStringLiteral("qzx"));
    room.roomId = publicRoomId(room.port, room.cookie);
    room.posted = post(room.port, room.cookie, room.roomId, count, body);
    rebase(run);
    return room;
}

} // namespace big_texts

// In a room of 50 texts of 3.94 MiB, a reader lists the room's messages
// without a limit again and again.
void bigTextList()
{
    constexpr int kTexts = 50;
    Run run;
    if (!run.ok) {
        return;
    }
    const auto [port, cookie, roomId, posted] = big_texts::fill(&run, kTexts);
    const QByteArray path = "/api/v1/rooms/" + QByteArray::number(roomId) + "/messages";
    Answers answers;
    std::atomic<int> withNextCursor{0};
    Figures under;
    {
        AttackThread lister([&](const std::atomic<bool> &stop) {
            HttpsClient client;
            client.open(port, QDeadlineTimer(30000));
            while (!stop) {
                const HttpReply reply = answers.get(&client, path, cookie);
                withNextCursor += reply.body.contains("\"nextCursor\"");
            }
        });
        under = run.measure(kAttackWindowMs, nullptr);
    }
    run.report("big-text-list", under,
               QStringLiteral("(%1 of %2 texts posted; %3 lists, answer p50 %4 ms, largest %5 MB, %6 naming a next "
                              "page)")
                   .arg(posted)
                   .arg(kTexts)
                   .arg(answers.millis.size())
                   .arg(bench_kit::percentile(answers.millis, 0.5), 0, 'f', 1)
                   .arg(double(answers.largest) / 1e6, 0, 'f', 1)
                   .arg(int(withNextCursor)));
}

namespace big_texts {

// In a room of texts of 3.94 MiB, a protocol client logged in as bob asks
// again and again; ask sends one request and waits for its answer, giving the
// number of messages it carried, or -1 when none came.
void protocolReads(const char *name, int texts,
                   const std::function<int(ProtocolClient *client, qint64 roomId, const QDeadlineTimer &deadline)> &ask)
{
    Run run;
    if (!run.ok) {
        return;
    }
    const auto [port, cookie, roomId, posted] = fill(&run, texts);
    std::vector<double> answerMillis;
    std::atomic<int> kept{-1};
    Figures under;
    {
        AttackThread reader([&](const std::atomic<bool> &stop) {
            askAgainAndAgain(
                port, stop,
                [&](ProtocolClient *client, const QDeadlineTimer &deadline) { return ask(client, roomId, deadline); },
                &answerMillis, &kept);
        });
        under = run.measure(kAttackWindowMs, nullptr);
    }
    run.report(name, under,
               QStringLiteral("(%1 of %2 texts posted; %3 answers of %4 messages, p50 %5 ms)")
                   .arg(posted)
                   .arg(texts)
                   .arg(answerMillis.size())
                   .arg(int(kept))
                   .arg(bench_kit::percentile(answerMillis, 0.5), 0, 'f', 1));
}

// Sends the request and waits for the answer of its id and type.
template<typename ResponseClass>
int countAnswered(ProtocolClient *client, const client_server_protocol::Request &request,
                  client_server_protocol::NetworkMessageType type, const QDeadlineTimer &deadline)
{
    const auto answer = answerTo(client, request, type, deadline);
    return answer ? int(static_cast<const ResponseClass &>(*answer).textMessages().size()) : -1;
}

} // namespace big_texts

// In a room of 40 texts of 3.94 MiB, a protocol client asks for the latest 40
// again and again.
void latestBigTexts()
{
    namespace csp = client_server_protocol;
    constexpr int kTexts = 40;
    big_texts::protocolReads(
        "latest-big-texts", kTexts, [](ProtocolClient *client, qint64 roomId, const QDeadlineTimer &deadline) {
            return big_texts::countAnswered<csp::LatestTextMessagesInRoomResponse>(
                client, csp::LatestTextMessagesInRoomRequest(client->nextRequestId(), roomId, 0, kTexts),
                csp::NetworkMessageType::LatestTextMessagesInRoomResponse, deadline);
        });
}

// In a room of 40 texts of 3.94 MiB, a protocol client asks for the messages
// of the first thousand ids (those of every text among them) again and again.
void bigTextsById()
{
    namespace csp = client_server_protocol;
    FlatSet<qint64> ids;
    for (qint64 id = 1; id <= 1000; ++id) {
        ids.insert(id);
    }
    big_texts::protocolReads("big-texts-by-id", 40,
                             [&ids](ProtocolClient *client, qint64, const QDeadlineTimer &deadline) {
                                 return big_texts::countAnswered<csp::TextMessagesResponse>(
                                     client, csp::TextMessagesRequest(client->nextRequestId(), ids),
                                     csp::NetworkMessageType::TextMessagesResponse, deadline);
                             });
}

// In a room of 20 texts of 1,390,000 × U+0001 (each sent as \u0001: 8.3 MB a
// text in JSON), a reader lists the room's messages without a limit again and
// again.
void escapedTextList()
{
    constexpr int kTexts = 20;
    constexpr qsizetype kLength = 1390000;
    Run run;
    if (!run.ok) {
        return;
    }
    const QByteArray body = "{\"content\":\"" + QByteArray("\\u0001").repeated(kLength) + "\"}";
    const auto [port, cookie, roomId, posted] = big_texts::fill(&run, kTexts, [&body](int) { return body; });
    const QByteArray path = "/api/v1/rooms/" + QByteArray::number(roomId) + "/messages";
    Answers answers;
    Figures under;
    {
        const auto listers = webAttackers(3, port, [&](HttpsClient *client) { answers.get(client, path, cookie); });
        under = run.measure(kAttackWindowMs, nullptr);
    }
    run.report("escaped-list", under,
               QStringLiteral("(%1 of %2 texts posted; 3 readers, %3 lists, answer p50 %4 ms, largest %5 MB)")
                   .arg(posted)
                   .arg(kTexts)
                   .arg(answers.millis.size())
                   .arg(bench_kit::percentile(answers.millis, 0.5), 0, 'f', 1)
                   .arg(double(answers.largest) / 1e6, 0, 'f', 1));
}

namespace many_rooms {

// Rooms whose names are the longest allowed of U+0001: 24 KiB each as JSON.
constexpr int kRooms = 5000;

// Bob, logged in over the protocol, creates kRooms public rooms; their ids.
// The run's pinger keeps taking the events meanwhile, as a client does. The
// server's memory afterwards is the baseline the reads grow from.
QList<qint64> create(Run *run)
{
    const quint16 port = run->server.port();
    namespace csp = client_server_protocol;
    QList<qint64> ids;
    ProtocolClient client;
    const QString name(4096, QChar(char16_t(1)));
    if (logInBob(&client, port)) {
        for (int i = 0; i < kRooms; ++i) {
            const auto answer = answerTo(&client, csp::CreatePublicRoomRequest(client.nextRequestId(), name),
                                         csp::NetworkMessageType::CreatePublicRoomResponse, QDeadlineTimer(30000));
            if (!answer) {
                break;
            }
            ids.append(static_cast<const csp::CreatePublicRoomResponse &>(*answer).createdRoomId());
            if (i % 50 == 0) {
                run->pinger.ping(kTimeoutMs);
            }
        }
    }
    big_texts::rebase(run);
    return ids;
}

} // namespace many_rooms

// Bob is in 5,000 rooms named with 4,096 × U+0001; a web reader walks his
// whole room list again and again, following nextCursor.
void roomList()
{
    Run run;
    if (!run.ok) {
        return;
    }
    const quint16 port = run.server.port();
    const QList<qint64> ids = many_rooms::create(&run);
    const QByteArray cookie = webLoginCookie(port, QStringLiteral("bob"), QStringLiteral("qzx"));
    Answers pages;
    std::atomic<int> walks{0};
    std::atomic<int> lastWalkRooms{0};
    Figures under;
    {
        AttackThread lister([&](const std::atomic<bool> &stop) {
            HttpsClient client;
            client.open(port, QDeadlineTimer(30000));
            while (!stop) {
                QByteArray path = "/api/v1/rooms";
                int rooms = 0;
                while (!stop) {
                    const HttpReply reply = pages.get(&client, path, cookie);
                    const QJsonObject json = QJsonDocument::fromJson(reply.body).object();
                    rooms += int(json.value(QStringLiteral("rooms")).toArray().size());
                    if (reply.status != 200 || !json.contains(QStringLiteral("nextCursor"))) {
                        break;
                    }
                    path = "/api/v1/rooms?cursor="
                        + QByteArray::number(json.value(QStringLiteral("nextCursor")).toInteger());
                }
                if (!stop) {
                    lastWalkRooms = rooms;
                    ++walks;
                }
            }
        });
        under = run.measure(kAttackWindowMs, nullptr);
    }
    run.report("room-list", under,
               QStringLiteral("(%1 rooms created; %2 whole walks of %3 rooms, %4 pages, page p50 %5 ms, largest %6 MB)")
                   .arg(ids.size())
                   .arg(int(walks))
                   .arg(int(lastWalkRooms))
                   .arg(pages.millis.size())
                   .arg(bench_kit::percentile(pages.millis, 0.5), 0, 'f', 1)
                   .arg(double(pages.largest) / 1e6, 0, 'f', 1));
}

// Bob is in 5,000 rooms named with 4,096 × U+0001; a protocol client asks
// for all of them by id again and again.
void roomsById()
{
    namespace csp = client_server_protocol;
    Run run;
    if (!run.ok) {
        return;
    }
    const quint16 port = run.server.port();
    const QList<qint64> ids = many_rooms::create(&run);
    std::vector<double> answerMillis;
    std::atomic<int> kept{-1};
    Figures under;
    {
        const FlatSet<qint64> roomIds(ids);
        AttackThread reader([&](const std::atomic<bool> &stop) {
            askAgainAndAgain(
                port, stop,
                [&roomIds](ProtocolClient *client, const QDeadlineTimer &deadline) {
                    const auto answer = answerTo(client, csp::RoomsByRoomIdsRequest(client->nextRequestId(), roomIds),
                                                 csp::NetworkMessageType::RoomsByRoomIdsResponse, deadline);
                    return answer ? int(static_cast<const csp::RoomsByRoomIdsResponse &>(*answer).rooms().size()) : -1;
                },
                &answerMillis, &kept);
        });
        under = run.measure(kAttackWindowMs, nullptr);
    }
    run.report("rooms-by-id", under,
               QStringLiteral("(%1 rooms created; %2 answers of %3 rooms, p50 %4 ms)")
                   .arg(ids.size())
                   .arg(answerMillis.size())
                   .arg(int(kept))
                   .arg(bench_kit::percentile(answerMillis, 0.5), 0, 'f', 1));
}

} // namespace web_hostile_clients_bench

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    using namespace web_hostile_clients_bench;
    kestro_server_app_test::raiseOwnDescriptorLimit();
    const std::vector<std::pair<const char *, void (*)()>> attacks = {
        {"wide-json", wideJson},              // bodies of many values
        {"stream-count", streamCount},        // event streams by the thousand
        {"stream-flood", streamFlood},        // streams flooded with data frames
        {"login-storm", loginStorm},          // one user logging in without end
        {"refused-churn", refusedChurn},      // connections refused one after another
        {"ping-flood", pingFlood},            // streams flooded with pings
        {"big-text-list", bigTextList},       // a web list of large texts
        {"latest-big-texts", latestBigTexts}, // the latest of large texts
        {"big-texts-by-id", bigTextsById},    // large texts asked for by id
        {"escaped-list", escapedTextList},    // web lists of texts JSON escapes six-fold
        {"room-list", roomList},              // a web list of 5,000 rooms of long names
        {"rooms-by-id", roomsById},           // the same rooms asked for by id
    };
    const QStringList chosen = QCoreApplication::arguments().mid(1);
    std::printf("load average at start: %.2f\n", kestro_server_app_test::loadAverage());
    for (const auto &[name, run] : attacks) {
        if (chosen.isEmpty() || chosen.contains(QLatin1String(name))) {
            run();
        }
    }
    std::printf("load average at end: %.2f\n", kestro_server_app_test::loadAverage());
    return 0;
}
