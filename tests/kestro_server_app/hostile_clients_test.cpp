// One hostile client against the real program, each attack beside a
// well-behaved client: the server lives, its memory stays bounded, the
// well-behaved client keeps being served, and the attacker's connection is
// closed where it cannot be served.

#include "hostile_attacks.h"
#include "hostile_client_kit.h"
#include "kestro_server_process.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace kestro_server_app_test;

// Generous bounds: they hold on a loaded 2-core machine when the server
// defends itself, and fail by a wide margin when it does not (an undefended
// flood held the victim's pings for many seconds, or for good).
constexpr int kVictimPingTimeoutMs = 5000;
#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer holds freed memory in quarantine and adds shadow
// memory, so the server's growth reads several times larger there.
constexpr qint64 kMemoryGrowthLimitKb = 450 * 1024;
#else
constexpr qint64 kMemoryGrowthLimitKb = 150 * 1024;
#endif
// How long the victim pings beside the flood.
constexpr int kFloodWatchedMs = 10000;
// A new client's TLS and protocol handshake while 1,500 silent sockets are open.
constexpr int kHandshakeUnderSilentSocketsMs = 5000;
constexpr int kSilentSockets = 1500;
// The server's descriptor limit in the descriptor attack, and the idle
// connections that outnumber it.
constexpr int kLoweredDescriptorLimit = 256;
constexpr int kIdleCrowd = 400;
constexpr int kCrowdHeldAfterStartMs = 70000;
// How long a trickled frame may stay open: the frame deadline is tens of seconds.
constexpr int kTrickleCloseWithinMs = 90000;
// The log after the amplifying frames.
constexpr qint64 kLogSizeLimit = 4 * 1024 * 1024;
constexpr qint64 kLogLineLimit = 16 * 1024;
// Posts into the room of the stuck event streams, and the stuck streams.
constexpr int kPosts = 3000;
constexpr int kStuckStreams = 4;

class HostileClientsTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { raiseOwnDescriptorLimit(); }

    // Starts the server and connects the victim; the memory baseline is taken then.
    void startServer(int descriptorLimit = 0)
    {
        ASSERT_TRUE(m_dir.isValid());
        m_server = std::make_unique<HostileServer>(m_dir.path());
        QString error;
        ASSERT_TRUE(m_server->start(freeLoopbackPort(), descriptorLimit, &error)) << error.toStdString();
        ASSERT_TRUE(m_victim.open(port(), QDeadlineTimer(30000)));
        ASSERT_GE(m_victim.ping(10000), 0);
        m_sinceStart.start();
        m_baselineKb = m_server->residentKb();
        m_baselinePeakKb = m_server->peakResidentKb();
    }

    void TearDown() override
    {
        if (m_server) {
            EXPECT_EQ(m_server->stop(), 0) << m_server->consoleTail().toStdString();
        }
    }

    quint16 port() const { return m_server->port(); }

    // Every one of count pings is answered in time (stops at the first miss).
    void expectVictimServed(int count, const char *when)
    {
        for (int i = 0; i < count; ++i) {
            const double roundTrip = m_victim.ping(kVictimPingTimeoutMs);
            ASSERT_GE(roundTrip, 0) << "ping " << i << " " << when << " not answered within "
                                    << kVictimPingTimeoutMs << " ms";
        }
    }

    void expectServerAlive(const char *when)
    {
        ASSERT_TRUE(m_server->isRunning()) << "server gone " << when << ": " << m_server->consoleTail().toStdString();
    }

    qint64 growthKb() const { return m_server->residentKb() - m_baselineKb; }
    qint64 peakGrowthKb() const { return m_server->peakResidentKb() - m_baselinePeakKb; }

    // The memory falls back under the bound once the attacker left.
    void expectMemoryFallsBack()
    {
        EXPECT_TRUE(waitUntil([&] { return growthKb() < kMemoryGrowthLimitKb; }, 30000))
            << "resident memory still " << growthKb() / 1024 << " MiB above its start";
    }

    QTemporaryDir m_dir;
    std::unique_ptr<HostileServer> m_server;
    ProtocolClient m_victim;
    qint64 m_baselineKb = 0;
    qint64 m_baselinePeakKb = 0;
    QElapsedTimer m_sinceStart;
};

// More idle connections (protocol clients that ping, HTTPS keep-alive) than
// the server has descriptors: it lives, serves the client connected before,
// and accepts new clients once the crowd left.
TEST_F(HostileClientsTest, IdleCrowdBeyondTheDescriptorLimit)
{
    startServer(kLoweredDescriptorLimit);
    ASSERT_EQ(descriptorLimitOf(m_server->pid()), kLoweredDescriptorLimit);
    const QByteArray cookie = webLoginCookie(port(), QStringLiteral("bob"), QStringLiteral("qzx"));
    ASSERT_FALSE(cookie.isEmpty());
    auto crowd = openTlsCrowd(port(), kIdleCrowd, QDeadlineTimer(20000), 0,
                              [&](TlsStream &stream, size_t index) { greetAsIdleClient(stream, index, cookie); });
    // The crowd took every connection the server admits: it refused the rest
    // rather than give away the descriptors it keeps for itself.
    EXPECT_LT(crowd.size(), size_t(kIdleCrowd)) << "every idle connection was taken";
    EXPECT_LT(openDescriptorCount(m_server->pid()), kLoweredDescriptorLimit)
        << crowd.size() << " of " << kIdleCrowd << " idle connections encrypted";

    // Held past the server's first minute: the threads and network access its
    // periodic work starts then need descriptors too.
    while (m_sinceStart.elapsed() < kCrowdHeldAfterStartMs) {
        expectVictimServed(1, "while the descriptors are taken");
        expectServerAlive("while the descriptors are taken");
        if (HasFatalFailure()) {
            return;
        }
        QThread::msleep(200);
    }

    crowd.clear();
    EXPECT_TRUE(waitUntil([&] {
        ProtocolClient newcomer;
        return newcomer.open(port(), QDeadlineTimer(5000)) && newcomer.ping(5000) >= 0;
    }, 60000)) << "no new client accepted after the crowd left";
    expectVictimServed(5, "after the crowd left");
    expectServerAlive("after the crowd left");
}

// Silent TCP sockets hold no handshake place: a new client hand-shakes at once.
TEST_F(HostileClientsTest, SilentSocketsDoNotDelayANewClientsHandshake)
{
    startServer();
    const int descriptorsBefore = openDescriptorCount(m_server->pid());
    const auto silent = openSilentSockets(port(), kSilentSockets, QDeadlineTimer(10000));
    // Wait until the server took most of them (it closes them after 10 s).
    waitUntil([&] { return openDescriptorCount(m_server->pid()) >= descriptorsBefore + kSilentSockets * 9 / 10; },
              5000);

    QElapsedTimer elapsed;
    elapsed.start();
    ProtocolClient newcomer;
    const bool opened = newcomer.open(port(), QDeadlineTimer(15000));
    const qint64 handshakeMs = elapsed.elapsed();
    EXPECT_TRUE(opened) << "no handshake within 15 s";
    EXPECT_LT(handshakeMs, kHandshakeUnderSilentSocketsMs);
    expectVictimServed(3, "with the silent sockets open");
}

// A client that writes pings without reading: the others' pings are answered,
// memory stays bounded, and falls back once it left.
TEST_F(HostileClientsTest, PingFloodWithoutReading)
{
    startServer();
    std::atomic<qint64> sent{0};
    {
        AttackThread flood([&](const std::atomic<bool> &stop) {
            floodPings(port(), hostile_attacks::kFloodBytes, stop, &sent);
        });
        ASSERT_TRUE(waitUntil([&] { return sent >= 1024 * 1024 || flood.isFinished(); }, 30000));
        ASSERT_FALSE(flood.isFinished()) << "the flooding client did not get through its handshake";
        // Watched for a while: the server may read the flood late, but then it shows.
        qint64 largestGrowthKb = 0;
        QElapsedTimer watched;
        watched.start();
        while (watched.elapsed() < kFloodWatchedMs) {
            expectVictimServed(1, "during the flood");
            largestGrowthKb = std::max(largestGrowthKb, growthKb());
            if (HasFatalFailure()) {
                break;
            }
        }
        EXPECT_LT(largestGrowthKb, kMemoryGrowthLimitKb) << "after " << sent / 1024 << " KiB of pings";
        expectServerAlive("during the flood");
    }
    expectMemoryFallsBack();
    expectVictimServed(5, "after the flood");
}

// Bytes without a frame start: the connection is closed, memory bounded.
TEST_F(HostileClientsTest, GarbageWithoutAFrameStartIsClosed)
{
    startServer();
    std::atomic<qint64> sent{0};
    std::atomic<bool> closed{false};
    {
        AttackThread garbage([&](const std::atomic<bool> &stop) {
            sendGarbage(port(), hostile_attacks::kGarbageBytes, stop, &sent, &closed);
        });
        expectVictimServed(10, "during the garbage");
        EXPECT_TRUE(waitUntil([&] { return garbage.isFinished(); }, 120000));
        EXPECT_LT(peakGrowthKb(), kMemoryGrowthLimitKb);
    }
    EXPECT_TRUE(closed) << "the connection stayed open after " << sent / 1024 << " KiB without a frame start";
    expectVictimServed(5, "after the garbage");
}

// Frames trickled a byte a second after most of 8 MiB: each is closed within
// the frame deadline, however often bytes arrive.
TEST_F(HostileClientsTest, TrickledFramesAreClosedWithinTheirDeadline)
{
    startServer();
    std::atomic<int> closedCount{0};
    std::atomic<qint64> allClosedAfterMs{-1};
    {
        AttackThread trickle([&](const std::atomic<bool> &stop) {
            trickleFrames(port(), hostile_attacks::kTrickleConnections, kTrickleCloseWithinMs + 5000, stop,
                          &closedCount, &allClosedAfterMs);
        });
        while (!trickle.isFinished()) {
            expectVictimServed(1, "while frames trickle");
            EXPECT_LT(growthKb(), kMemoryGrowthLimitKb);
            if (HasFailure()) {
                return;
            }
            QThread::msleep(500);
        }
    }
    EXPECT_EQ(closedCount, hostile_attacks::kTrickleConnections);
    EXPECT_GE(allClosedAfterMs, 0);
    EXPECT_LE(allClosedAfterMs, kTrickleCloseWithinMs);
    expectVictimServed(5, "after the trickle");
}

// Compressed pings whose arguments decode to a huge string: the memory peak
// and the log stay small.
TEST_F(HostileClientsTest, CompressedHugeArgumentsNeitherBloatMemoryNorTheLog)
{
    startServer();
    std::atomic<bool> settled{false};
    {
        AttackThread amplify([&](const std::atomic<bool> &stop) { amplifyLog(port(), 2, stop, &settled); });
        expectVictimServed(5, "while huge arguments are decoded");
        EXPECT_TRUE(waitUntil([&] { return amplify.isFinished(); }, 150000));
    }
    EXPECT_TRUE(settled) << "the frames were neither answered nor refused";
    EXPECT_LT(peakGrowthKb(), kMemoryGrowthLimitKb) << "peak " << peakGrowthKb() / 1024 << " MiB";
    expectVictimServed(3, "after the huge arguments");

    EXPECT_EQ(m_server->stop(), 0);
    const FileTreeText logs = measureFileTree(m_server->logDir());
    EXPECT_GT(logs.files, 0);
    EXPECT_LT(logs.totalBytes, kLogSizeLimit);
    EXPECT_LT(logs.longestLine, kLogLineLimit);
}

// Unauthenticated requests with huge bodies (a JSON route, an upload) are
// answered from their head, before their bodies; no upload file is left.
TEST_F(HostileClientsTest, UnauthenticatedBodiesAreAnsweredWithoutBeingRead)
{
    startServer();
    const QByteArray cookie = webLoginCookie(port(), QStringLiteral("bob"), QStringLiteral("qzx"));
    ASSERT_FALSE(cookie.isEmpty());

    BodyAttackReport json[2];
    BodyAttackReport upload;
    {
        AttackThread first([&](const std::atomic<bool> &stop) { unauthenticatedJsonPost(port(), stop, &json[0]); });
        AttackThread second([&](const std::atomic<bool> &stop) { unauthenticatedJsonPost(port(), stop, &json[1]); });
        AttackThread third([&](const std::atomic<bool> &stop) { unauthenticatedUpload(port(), stop, &upload); });

        expectVictimServed(5, "during the unread bodies");
        HttpsClient webVictim;
        ASSERT_TRUE(webVictim.open(port(), QDeadlineTimer(10000)));
        EXPECT_EQ(webVictim.request("GET", "/api/v1/status", QByteArray(), {cookie}, 10000).status, 200);

        EXPECT_TRUE(waitUntil([&] { return first.isFinished() && second.isFinished() && third.isFinished(); },
                              30000));
        EXPECT_LT(growthKb(), kMemoryGrowthLimitKb);
    }
    for (const BodyAttackReport *report : {&json[0], &json[1], &upload}) {
        EXPECT_EQ(report->status, 401) << "after " << report->sent / 1024 << " KiB of body";
        EXPECT_LT(report->sent, hostile_attacks::kSentBodyAtMost);
    }
    EXPECT_TRUE(waitUntil([&] { return measureFileTree(m_server->tempDir()).files == 0; }, 30000))
        << measureFileTree(m_server->tempDir()).files << " temporary files left";
    expectVictimServed(3, "after the unread bodies");
}

// Event streams that never read while their room gets many posts: they are
// closed, memory stays bounded, a stream that reads gets every post.
TEST_F(HostileClientsTest, EventStreamsThatNeverReadAreClosed)
{
    startServer();
    const QByteArray aliceCookie = webLoginCookie(port(), QStringLiteral("alice"), QStringLiteral("tarvy"));
    const QByteArray bobCookie = webLoginCookie(port(), QStringLiteral("bob"), QStringLiteral("qzx"));
    ASSERT_FALSE(aliceCookie.isEmpty());
    ASSERT_FALSE(bobCookie.isEmpty());
    const qint64 roomId = publicRoomId(port(), aliceCookie);
    ASSERT_GT(roomId, 0);

    std::vector<std::unique_ptr<EventStreamClient>> stuck;
    for (int i = 0; i < kStuckStreams; ++i) {
        auto stream = std::make_unique<EventStreamClient>();
        ASSERT_TRUE(stream->open(port(), aliceCookie, QDeadlineTimer(20000), hostile_attacks::kStuckReceiveBuffer));
        stuck.push_back(std::move(stream));
    }
    auto reading = std::make_unique<EventStreamClient>();
    ASSERT_TRUE(reading->open(port(), aliceCookie, QDeadlineTimer(20000)));
    std::atomic<int> created{0};
    std::atomic<bool> readingClosed{false};
    {
        AttackThread follower([&](const std::atomic<bool> &stop) {
            followEvents(reading.get(), stop, &created, &readingClosed);
        });
        // In batches, with a ping between them: the victim must also outlive
        // the server's silence limit while the posts go in.
        constexpr int kPostsPerBatch = 250;
        int posted = 0;
        while (posted < kPosts) {
            const int batch = std::min(kPostsPerBatch, kPosts - posted);
            const int done = postMessages(port(), bobCookie, roomId, batch);
            posted += done;
            if (done < batch) {
                break;
            }
            expectVictimServed(1, "between the posts");
            if (HasFatalFailure()) {
                return;
            }
        }
        EXPECT_EQ(posted, kPosts);
        EXPECT_LT(growthKb(), kMemoryGrowthLimitKb);
        expectVictimServed(5, "after the posts");
        EXPECT_TRUE(waitUntil([&] { return created >= kPosts; }, 60000))
            << "the reading stream got " << created << " of " << kPosts << " posts";
        EXPECT_FALSE(readingClosed);
    }
    for (auto &stream : stuck) {
        const int code = stream->awaitClose(QDeadlineTimer(20000), 5000);
        EXPECT_TRUE(code == 1008 || code == 0) << "close code " << code << " (-1: still open)";
    }
    expectServerAlive("after the posts");
}

// Sockets of one address that start their TLS handshake and stall (one byte,
// or a whole ClientHello, and nothing more, reconnecting when closed) keep no
// client of another address out: while they hold their sockets, it gets TLS,
// the protocol handshake, a login and a ping.
TEST_F(HostileClientsTest, StalledHandshakesOfOneAddressKeepNoOtherAddressOut)
{
    // Far above the tenth of a second it takes, far below the minute a
    // first-come queue behind the stalled sockets took.
    constexpr int kNewClientTimeoutMs = 20000;
    struct Case
    {
        const char *name;
        int sockets;
        QByteArray firstBytes;
    };
    const Case cases[] = {
        {"one byte each", 1500, QByteArray(1, '\x16')},
        {"a whole ClientHello each", 600, tlsClientHello()},
    };
    startServer();
    const int descriptorsBefore = openDescriptorCount(m_server->pid());
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // What the attack before left is closed once the server sees its peers gone.
        ASSERT_TRUE(waitUntil([&] { return openDescriptorCount(m_server->pid()) < descriptorsBefore + 20; }, 30000))
            << openDescriptorCount(m_server->pid()) - descriptorsBefore << " descriptors left";
        std::atomic<int> held{0};
        std::atomic<int> reconnects{0};
        AttackThread attack([&](const std::atomic<bool> &stop) {
            stallHandshakes(port(), row.sockets, row.firstBytes, stop, &held, &reconnects);
        });
        const int most = row.sockets * 9 / 10;
        ASSERT_TRUE(waitUntil([&] { return held >= most; }, 30000)) << held << " of " << row.sockets << " held";
        ASSERT_TRUE(waitUntil([&] { return openDescriptorCount(m_server->pid()) >= descriptorsBefore + most; }, 30000))
            << "the server took " << openDescriptorCount(m_server->pid()) - descriptorsBefore << " of them";

        const double newClientMs = newClientLogsInAndPings(port(), "127.0.0.2", QStringLiteral("bob"),
                                                           QStringLiteral("qzx"), kNewClientTimeoutMs);
        EXPECT_GE(newClientMs, 0) << "no login and ping from another address within " << kNewClientTimeoutMs << " ms";
        EXPECT_GE(held, most) << "the stalled sockets were not held meanwhile";
        expectVictimServed(3, "with the stalled handshakes open");
        expectServerAlive("with the stalled handshakes open");
        attack.stop();
    }
}

} // namespace
