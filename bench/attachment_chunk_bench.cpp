// Moving one 1,024,000-byte attachment chunk through the protocol: the plain
// byte form of an upload chunk (AppendAttachmentChunkRequest) and of a
// download chunk (AttachmentChunkResponse) is encoded from a fresh message and
// decoded back. Beside them, a memcpy of the same bytes: the floor that one
// copy of the payload costs. Figures are in bytes per second of chunk data.
#include "client_server_protocol/attachment/append_attachment_chunk_request.h"
#include "client_server_protocol/attachment/attachment_chunk_response.h"

#include <QtCore/QByteArray>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

constexpr qsizetype kChunkBytes = 1024000;

// Bytes that do not repeat, as a compressed file's do not.
const QByteArray &chunk()
{
    static const QByteArray bytes = [] {
        QByteArray data(kChunkBytes, Qt::Uninitialized);
        quint32 state = 2463534242u;
        for (qsizetype i = 0; i < data.size(); ++i) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            data[i] = char(state);
        }
        return data;
    }();
    return bytes;
}

void BM_MemcpyChunk(benchmark::State &state)
{
    const QByteArray &source = chunk();
    QByteArray target(kChunkBytes, Qt::Uninitialized);
    for (auto _ : state) {
        std::memcpy(target.data(), source.constData(), size_t(kChunkBytes));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kChunkBytes);
}

void BM_EncodeAppendAttachmentChunkRequest(benchmark::State &state)
{
    for (auto _ : state) {
        const client_server_protocol::AppendAttachmentChunkRequest request(7, 41, 0, chunk());
        benchmark::DoNotOptimize(request.toByteArray(false));
    }
    state.SetBytesProcessed(state.iterations() * kChunkBytes);
}

void BM_DecodeAppendAttachmentChunkRequest(benchmark::State &state)
{
    const QByteArray bytes = client_server_protocol::AppendAttachmentChunkRequest(7, 41, 0, chunk()).toByteArray(false);
    for (auto _ : state) {
        const std::unique_ptr<client_server_protocol::NetworkMessage> message(
            client_server_protocol::NetworkMessage::createFromByteArray(bytes));
        if (!message) {
            state.SkipWithError("the chunk did not decode");
            return;
        }
        benchmark::DoNotOptimize(message.get());
    }
    state.SetBytesProcessed(state.iterations() * kChunkBytes);
}

void BM_EncodeAttachmentChunkResponse(benchmark::State &state)
{
    for (auto _ : state) {
        const client_server_protocol::AttachmentChunkResponse response(7, client_server_protocol::ResponseError(),
                                                                       41, 0, chunk());
        benchmark::DoNotOptimize(response.toByteArray(false));
    }
    state.SetBytesProcessed(state.iterations() * kChunkBytes);
}

void BM_DecodeAttachmentChunkResponse(benchmark::State &state)
{
    const QByteArray bytes =
        client_server_protocol::AttachmentChunkResponse(7, client_server_protocol::ResponseError(), 41, 0, chunk())
            .toByteArray(false);
    for (auto _ : state) {
        const std::unique_ptr<client_server_protocol::NetworkMessage> message(
            client_server_protocol::NetworkMessage::createFromByteArray(bytes));
        if (!message) {
            state.SkipWithError("the chunk did not decode");
            return;
        }
        benchmark::DoNotOptimize(message.get());
    }
    state.SetBytesProcessed(state.iterations() * kChunkBytes);
}

BENCHMARK(BM_MemcpyChunk);
BENCHMARK(BM_EncodeAppendAttachmentChunkRequest);
BENCHMARK(BM_DecodeAppendAttachmentChunkRequest);
BENCHMARK(BM_EncodeAttachmentChunkResponse);
BENCHMARK(BM_DecodeAttachmentChunkResponse);

} // namespace

BENCHMARK_MAIN();
