// An attachment upload through the request handlers against a raw write of
// the same bytes, in the same run and the same directory.
//
// BM_RawFileWrite: 100 MiB written in 1 MiB chunks to a new file, flushed per
// chunk (the baseline).
// BM_HandlerUpload: the same 100 MiB as one attachment: create, declare the
// checksum, 100 AppendAttachmentChunkRequests through their handlers, then
// the server's SHA-1 verification until the attachment is ready for download.
//
// Target: the handler upload reaches at least half the raw throughput.
#include "client_server_protocol/attachment/append_attachment_chunk_request.h"
#include "client_server_protocol/attachment/append_attachment_chunk_response.h"
#include "client_server_protocol/attachment/create_attachment_request.h"
#include "client_server_protocol/attachment/create_attachment_response.h"
#include "client_server_protocol/attachment/set_attachment_file_checksum_request.h"
#include "engine/attachment_engine.h"
#include "engine/impl/engine_impl.h"
#include "engine/room_engine.h"
#include "engine/server_property_engine.h"
#include "engine/text_message_engine.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/network_message_processor.h"
#include "network_message_processor/request_handler.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/text_message/text_markup_type.h"
#include "persistent_data_entities/text_message/text_message_properties.h"
#include "persistent_data_entities/text_message/text_message_type.h"
#include "persistent_data_entities/user/user.h"
#include "storage/storage_impl/storage_impl.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace attachment_upload_bench {

// One iteration moves 1 MiB times 100 chunks, which is 104,857,600 bytes, the figure passed to
// SetBytesProcessed.
constexpr qint64 kChunkSize = 1024 * 1024;
constexpr int kChunks = 100;

// These are filled by main and setUp before any benchmark runs. g_dir points at a QTemporaryDir
// that lives on main's stack.
QTemporaryDir *g_dir = nullptr;
Engine *g_engine = nullptr;
KestroServer *g_server = nullptr;
NetworkMessageProcessor *g_processor = nullptr;
qint64 g_textMessageId = 0;
QByteArray g_chunk;
// SHA-1 of the whole upload: the same chunk hashed 100 times in order, which equals hashing the
// concatenated 100 MiB.
QByteArray g_checksum;

// Runs the handler as the web API does and returns its response.
std::unique_ptr<client_server_protocol::Response> run(const client_server_protocol::Request &request)
{
    // Each call builds a handler for user id 1, the user that setUp creates.
    RequestHandler *handler = g_processor->createPostLoginRequestHandler(request, 1, QByteArray(32, 's'));
    std::unique_ptr<client_server_protocol::Response> response;
    // The lambda captures the local response by reference and takes ownership of the created
    // response. It must run before this function returns, which the loop below ensures.
    QObject::connect(handler, &RequestHandler::responseCreated, g_server,
                     [&](client_server_protocol::Response *created) { response.reset(created); });
    handler->start();
    // Handlers may answer asynchronously, so events are pumped until the signal arrives. There is
    // no timeout, so a handler that never responds stalls the run.
    while (!response) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // processEvents alone never runs deleteLater.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return response;
}

void BM_RawFileWrite(benchmark::State &state)
{
    int round = 0;
    for (auto _ : state) {
        // A fresh name each round (raw-1, raw-2, and so on) means every round writes a new file.
        QFile file(g_dir->filePath(QStringLiteral("raw-%1").arg(++round)));
        // Unbuffered mode plus a flush per chunk pushes each 1 MiB to the file as it is written,
        // as the baseline intends.
        if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
            state.SkipWithError("cannot open");
            return;
        }
        for (int i = 0; i < kChunks; ++i) {
            file.write(g_chunk);
            file.flush();
        }
        file.close();
        // Removing the file is kept out of the timed region.
        state.PauseTiming();
        file.remove();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kChunkSize * kChunks);
}

void BM_HandlerUpload(benchmark::State &state)
{
    using namespace client_server_protocol;
    int requestId = 0;
    for (auto _ : state) {
        // The declared size is the full 104,857,600 bytes that the appends will deliver.
        const auto created = run(CreateAttachmentRequest(++requestId, 0, g_textMessageId, QStringLiteral("big.bin"),
                                                         kChunkSize * kChunks));
        const qint64 id = static_cast<CreateAttachmentResponse *>(created.get())->attachment().attachmentId();
        // The checksum is declared before any chunk is sent. Its response is not inspected.
        run(SetAttachmentFileChecksumRequest(++requestId, id, g_checksum));
        for (int i = 0; i < kChunks; ++i) {
            // Chunk i goes at offset i times 1 MiB, so chunk 3 starts at 3,145,728.
            const auto appended = run(AppendAttachmentChunkRequest(++requestId, id, i * kChunkSize, g_chunk));
            if (static_cast<AppendAttachmentChunkResponse *>(appended.get())->error() != AppendAttachmentChunkError::Ok) {
                state.SkipWithError("append refused");
                return;
            }
        }
        AttachmentEngine *attachments = g_engine->attachmentEngine();
        // Verification runs after the last chunk without blocking here, so the state is polled
        // while events are processed.
        while (attachments->findAttachmentByAttachmentId(id).attachmentState()
               == AttachmentState::ChecksumVerificationOnServerSideInProgress) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        // Any state other than ready for download, once verification ends, counts as failure.
        if (attachments->findAttachmentByAttachmentId(id).attachmentState()
            != AttachmentState::ReadyForDownloadFromServerToClient) {
            state.SkipWithError("verification failed");
            return;
        }
        state.PauseTiming();
        // Deleting the attachment is untimed and leaves storage as it was for the next iteration.
        attachments->deleteAttachment(id);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kChunkSize * kChunks);
}

// Three fixed iterations, measured in wall-clock time, since each one moves 100 MiB through disk.
BENCHMARK(BM_RawFileWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_HandlerUpload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void setUp()
{
    g_chunk = QByteArray(kChunkSize, Qt::Uninitialized);
    for (qint64 i = 0; i < kChunkSize; ++i) {
        // The fill is deterministic. For example, i = 1 gives 131 >> 3 = 16.
        g_chunk[i] = char((i * 131) >> 3);
    }
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int i = 0; i < kChunks; ++i) {
        hash.addData(g_chunk);
    }
    g_checksum = hash.result();

    // The engine and its database file live in the temporary directory, so each run starts from
    // empty storage.
    g_engine = new engine_impl::EngineImpl(new StorageImpl(g_dir->filePath(QStringLiteral("bench.db")), nullptr), nullptr);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // User id 1 must match the id that run passes to the handlers.
    g_engine->userEngine()->createUser(User(1, QStringLiteral("alice"), User::hashPassword(QStringLiteral("pw")),
                                            UserStatus::Active, false, UserProperties(), now, now));
    const qint64 roomId = g_engine->roomEngine()->nextRoomId();
    // User 1 is made a member of the room that holds the message the attachments belong to.
    g_engine->roomEngine()->createRoom(Room(roomId, RoomType::Public, QStringLiteral("r"), RoomProperties(), now, now),
                                       {UserToRoomRelation(1, roomId, UserToRoomRelationProperties())});
    g_textMessageId = g_engine->textMessageEngine()->createNewTextMessage(
        1, roomId, 0, TextMessageType::Regular, TextMarkupType::TextPlain, QStringLiteral("files"),
        TextMessageProperties());
    g_server = new KestroServer(
        KestroServerSettings(HostPort("127.0.0.1", 0), false, g_dir->filePath(QStringLiteral("attachments")), 60, 60),
        g_engine, nullptr);
    g_processor = new NetworkMessageProcessor(g_server, g_server);
}

} // namespace attachment_upload_bench

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // g_dir must be set before setUp, which places the database and attachments inside it.
    QTemporaryDir dir;
    attachment_upload_bench::g_dir = &dir;
    attachment_upload_bench::setUp();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The server is deleted before the engine it was built from. The final processEvents delivers
    // events still pending.
    delete attachment_upload_bench::g_server;
    delete attachment_upload_bench::g_engine;
    QCoreApplication::processEvents();
    return 0;
}
