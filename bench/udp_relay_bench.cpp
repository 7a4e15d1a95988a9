// Datagrams relayed per second by the audio relay's one UDP thread: one
// talker, several listeners, every frame decrypted once and encrypted per
// listener. Beside it, in the same run, a raw QUdpSocket echo on its own
// thread that writes every datagram it receives to the same listeners, with
// no parsing and no cipher: the ceiling the relay is measured against.
#include "client_server_protocol/media/transmit_audio_frame_command.h"
#include "client_server_protocol/session/calculate_user_session_id_hash.h"
#include "client_server_protocol/session/ping_request.h"
#include "persistent_data_entities/intercom/intercom_peers.h"
#include "persistent_data_entities/intercom/user_intercom_summary.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"
#include "qtaux/qtaux_network/aes_crypt.h"
#include "udp_datagram_processor/impl/udp_datagram_codec.h"
#include "udp_datagram_processor/udp_datagram_processor.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QThread>
#include <QtCore/QVariant>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QUdpSocket>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Listener sessions and sockets per run; each burst is expected to arrive kBurst times at each
// listener, 32 × 4 = 128 datagrams.
constexpr int kListeners = 4;
constexpr int kBurst = 32;
const QByteArray kFrame(160, 'f'); // about 20 ms of compressed voice

namespace codec = udp_datagram_processor_impl::udp_datagram_codec;

// Sends a burst from the talker and waits until the listeners hold what the
// burst should produce (or a short time passed: lost datagrams are not waited for).
qint64 pumpBurst(QUdpSocket &talker, const QByteArray &datagram, quint16 port,
                 std::vector<std::unique_ptr<QUdpSocket>> &listeners)
{
    // The whole burst is written before any reading, so 32 datagrams reach the relay back to back;
    // whatever overflows a socket buffer on the way is lost and lowers delivered_ratio.
    for (int i = 0; i < kBurst; ++i) {
        talker.writeDatagram(datagram, QHostAddress::LocalHost, port);
    }
    qint64 received = 0;
    // The 200 ms deadline ends the wait when datagrams were lost, instead of waiting forever for
    // the 128th.
    QDeadlineTimer deadline(200);
    while (received < qint64(kBurst) * kListeners && !deadline.hasExpired()) {
        for (auto &listener : listeners) {
            while (listener->hasPendingDatagrams()) {
                listener->receiveDatagram();
                ++received;
            }
        }
        // Gives the events queued on this thread a turn between polls; received counts datagrams
        // on any listener, not per listener.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // The count can fall short of 128 on loss, and datagrams of an earlier burst that came after
    // its deadline are counted in this one.
    return received;
}

void BM_RelayAudioFrames(benchmark::State &state)
{
    // Binding to port 0 lets the system pick a free port; the probe is closed so that the
    // processor can bind that same port.
    QUdpSocket probe;
    probe.bind(QHostAddress::Any, 0);
    const quint16 port = probe.localPort();
    probe.close();

    UdpDatagramProcessor processor(nullptr);
    processor.restartUdpListener(port);
    UserToRoomRelationSet relations;
    AesCrypt crypt;
    std::vector<std::unique_ptr<QUdpSocket>> listeners;
    // The loop runs kListeners + 1 times: users 1 to 5, the talker and the four listeners, all
    // related to room 5.
    for (int i = 0; i <= kListeners; ++i) {
        relations.insert(UserToRoomRelation(i + 1, 5, UserToRoomRelationProperties()));
    }
    processor.setUserToRoomRelations(relations);

    // Registers a session under the hash of its id and gives it its key; the talker's summary
    // holds room 5 in the second IntercomPeers and a listener's holds it in the first.
    auto addSession = [&](qint64 userId, const QByteArray &id, const QByteArray &key, bool talks) {
        processor.createUdpConnection(userId, id, client_server_protocol::calculateUserSessionIdHash(id));
        processor.setUdpCryptKey(id, key);
        processor.setUserIntercomSummary(id, UserIntercomSummary(userId, IntercomPeers(talks ? QList<qint64>{} : QList<qint64>{5}),
                                                                 IntercomPeers(talks ? QList<qint64>{5} : QList<qint64>{}),
                                                                 IntercomPeers(), IntercomPeers()));
    };
    // Builds a datagram for a session: its id and the serialized message, encrypted with the
    // session's key, framed with the hash of the id.
    auto datagramFor = [&](const QByteArray &id, const QByteArray &key, const client_server_protocol::NetworkMessage &m) {
        return codec::writeClientDatagram(client_server_protocol::calculateUserSessionIdHash(id),
                                          crypt.encrypt(codec::writeSessionPayload(id, m.toByteArray(false)), key));
    };

    const QByteArray talkerId(32, 't');
    const QByteArray talkerKey = AesCrypt::generateKey();
    addSession(1, talkerId, talkerKey, true);
    for (int i = 0; i < kListeners; ++i) {
        const QByteArray id(32, char('a' + i));
        const QByteArray key = AesCrypt::generateKey();
        addSession(i + 2, id, key, false);
        auto socket = std::make_unique<QUdpSocket>();
        socket->bind(QHostAddress::LocalHost, 0);
        // A 1 MiB receive buffer (1 << 20) lowers the chance that a listener drops part of a burst
        // before pumpBurst reads it.
        socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(1 << 20));
        // Announce until the relay knows where the listener is.
        const QByteArray hello = datagramFor(id, key, client_server_protocol::PingRequest());
        // 20 announcements 5 ms apart take about 100 ms per listener.
        for (int attempt = 0; attempt < 20; ++attempt) {
            socket->writeDatagram(hello, QHostAddress::LocalHost, port);
            QThread::msleep(5);
        }
        listeners.push_back(std::move(socket));
    }
    QUdpSocket talker;
    talker.bind(QHostAddress::LocalHost, 0);
    const QByteArray frame = datagramFor(talkerId, talkerKey, client_server_protocol::TransmitAudioFrameCommand(kFrame));
    // The warm-up's count is discarded; anything already queued on the listener sockets is read
    // here rather than counted in a timed iteration.
    pumpBurst(talker, frame, port, listeners); // warm-up

    qint64 delivered = 0;
    for (auto _ : state) {
        delivered += pumpBurst(talker, frame, port, listeners);
    }
    state.counters["datagrams_per_s"] = benchmark::Counter(double(delivered), benchmark::Counter::kIsRate);
    // Against what was sent: for example 10 iterations expect 10 × 32 × 4 = 1280 deliveries; the
    // warm-up is in neither number.
    state.counters["delivered_ratio"] = double(delivered) / double(state.iterations() * kBurst * kListeners);
}
// Real time is measured because the relaying happens on other threads.
BENCHMARK(BM_RelayAudioFrames)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

// The baseline: the same fan-out by a bare socket on its own thread.
class RawEcho : public QObject
{
public:
    // Port 0 picks a free port; each datagram received is written once per destination, four
    // writes per datagram here.
    RawEcho(quint16 port, const QList<quint16> &destinations)
        : m_destinations(destinations)
    {
        m_socket.bind(QHostAddress::LocalHost, port);
        // With this as the context, the lambda runs on whichever thread the echo lives on, the
        // echo thread once it is moved.
        QObject::connect(&m_socket, &QUdpSocket::readyRead, this, [this] {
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
    // The parent makes the socket move to the echo thread together with the echo.
    QUdpSocket m_socket{this};
    QList<quint16> m_destinations;
};

void BM_RawUdpEchoBaseline(benchmark::State &state)
{
    std::vector<std::unique_ptr<QUdpSocket>> listeners;
    QList<quint16> destinations;
    for (int i = 0; i < kListeners; ++i) {
        auto socket = std::make_unique<QUdpSocket>();
        socket->bind(QHostAddress::LocalHost, 0);
        socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(1 << 20));
        destinations.append(socket->localPort());
        listeners.push_back(std::move(socket));
    }
    QThread thread;
    auto *echo = new RawEcho(0, destinations);
    // The port is read on this thread before the echo is moved away.
    const quint16 port = echo->port();
    echo->moveToThread(&thread);
    // The echo is deleted on its own thread when the thread finishes.
    QObject::connect(&thread, &QThread::finished, echo, &QObject::deleteLater);
    thread.start();

    QUdpSocket talker;
    talker.bind(QHostAddress::LocalHost, 0);
    // The same bytes as the relay's input, so both read datagrams of one size.
    const QByteArray datagram(kFrame.size() + 80, 'x');
    pumpBurst(talker, datagram, port, listeners);

    qint64 delivered = 0;
    for (auto _ : state) {
        delivered += pumpBurst(talker, datagram, port, listeners);
    }
    state.counters["datagrams_per_s"] = benchmark::Counter(double(delivered), benchmark::Counter::kIsRate);
    state.counters["delivered_ratio"] = double(delivered) / double(state.iterations() * kBurst * kListeners);
    // The thread is stopped and joined before the QThread object goes out of scope.
    thread.quit();
    thread.wait();
}
BENCHMARK(BM_RawUdpEchoBaseline)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    // The application object must exist before any socket or processEvents call.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
