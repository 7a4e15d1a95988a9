#include "network_message_processor/impl/frame_fitted_answer.h"

#include "client_server_protocol/core/message_args_compression.h"
#include "client_server_protocol/core/response.h"
#include "network_message_processor/impl/answer_size_limits.h"
#include "network_message_processor/impl/compressed_record_cache.h"
#include "network_message_processor/impl/segmented_compression.h"
#include "network_message_processor/request_handler.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QDebug>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace network_message_processor_impl {

namespace frame_fitted_answer {

using client_server_protocol::NetworkMessage;
using client_server_protocol::Response;
using namespace answer_size_limits;

// The compression mark and the type id before a compressed form.
constexpr qsizetype kCompressedHeaderSize = 4;
// The tag and the 32-bit length before each record's bytes.
constexpr qsizetype kElementOverhead = 5;
// A reader refuses a compressed body that inflates beyond this.
constexpr qsizetype kMaxInflatedSize = client_server_protocol::MessageArgsCompression::kMaxUncompressedSize;

// Fits without compressing: plain, or plain well enough below the limit that
// compression cannot make it too large.
bool fitsPlain(qsizetype argsSize, bool compressed)
{
    return argsSize <= maxPlainArgsSize(compressed);
}

qsizetype argsSize(const Response &answer)
{
    return answer.toArgs().toByteArray().size();
}

// The largest count in [fitting, tooLarge) for which fits(count) holds, given
// that fits(fitting) holds and fits(tooLarge) does not: doubling from fitting
// first, so that the trials stay near the size that fits however long the
// list is, then bisecting.
qsizetype search(qsizetype fitting, qsizetype tooLarge, const std::function<bool(qsizetype)> &fits)
{
    for (qsizetype next = std::max<qsizetype>(2 * fitting, fitting + 1); next < tooLarge;
         next = std::max<qsizetype>(2 * fitting, fitting + 1)) {
        if (!fits(next)) {
            tooLarge = next;
            break;
        }
        fitting = next;
    }
    while (tooLarge - fitting > 1) {
        const qsizetype middle = fitting + (tooLarge - fitting) / 2;
        if (fits(middle))
            fitting = middle;
        else
            tooLarge = middle;
    }
    return fitting;
}

void logLeftOut(qsizetype entryCount, qsizetype count, const Response &answer)
{
    if (count >= entryCount)
        return;
    qInfo().noquote() << QStringLiteral("%1 of %2 entries of %3 left for a later request: one answer is one frame")
                             .arg(entryCount - count)
                             .arg(entryCount)
                             .arg(answer.type().name());
}

// The argument bytes of an answer without entries, and what each entry adds
// beside its records' elements (a comment count, say), measured on the first.
struct Base
{
    qsizetype argsSize = 0;
    qsizetype extraPerEntry = 0;
};

Base measureBase(qsizetype entryCount, const FrameFittedAnswer::Build &build, const FrameFittedAnswer::Records &records)
{
    Base base;
    base.argsSize = argsSize(*std::unique_ptr<Response>(build(0)));
    if (entryCount > 0) {
        qsizetype recordBytes = 0;
        for (const FrameFittedAnswer::Record &record : records(0))
            recordBytes += kElementOverhead + record.bytes.size();
        const qsizetype oneEntry = argsSize(*std::unique_ptr<Response>(build(1)));
        base.extraPerEntry = std::max<qsizetype>(0, oneEntry - base.argsSize - recordBytes);
    }
    return base;
}

// A record compressed on its own, and where it lies among the answer's bytes.
struct LargeRecord
{
    int list = 0;
    qint64 id = 0;
    qsizetype entry = 0;
    QByteArray bytes;
    SegmentedCompression::Piece piece;
};

// The compressed form of args, written from the records' pieces where their
// bytes lie, in the order the answer writes them, and the rest compressed
// between them. Correct whatever the records are: a record not found is
// compressed with the rest.
QByteArray compressedForm(const QByteArray &args, QList<const LargeRecord *> records, SegmentedCompression *compressor)
{
    std::sort(records.begin(), records.end(), [](const LargeRecord *a, const LargeRecord *b) {
        return a->list != b->list ? a->list < b->list : a->id < b->id;
    });
    const QByteArrayView bytes(args);
    compressor->begin(args.size());
    qsizetype cursor = 0;
    for (const LargeRecord *record : records) {
        const qsizetype at = bytes.indexOf(QByteArrayView(record->bytes), cursor);
        if (at < 0)
            continue;
        compressor->appendCompressed(bytes.sliced(cursor, at - cursor));
        compressor->append(record->piece);
        cursor = at + record->bytes.size();
    }
    compressor->appendCompressed(bytes.sliced(cursor));
    return compressor->finish();
}

} // namespace frame_fitted_answer

bool FrameFittedAnswer::fits(const client_server_protocol::NetworkMessage &message, bool compressed)
{
    using namespace frame_fitted_answer;
    if (!compressed)
        return message.toByteArray(false).size() <= kMaxFramePayloadSize;
    if (fitsPlain(message.toArgs().toByteArray().size(), true))
        return true;
    return message.toArgs().toByteArray().size() <= kMaxInflatedSize
        && message.toByteArray(true).size() <= kMaxFramePayloadSize;
}

client_server_protocol::Response *FrameFittedAnswer::build(qsizetype entryCount, const Build &build, bool compressed)
{
    using namespace frame_fitted_answer;
    std::unique_ptr<Response> whole(build(entryCount));
    if (entryCount <= 0 || fitsPlain(whole->toByteArray(false).size() - kTypeIdSize, compressed))
        return whole.release();
    whole.reset();
    const qsizetype count = search(0, entryCount, [&](qsizetype trial) {
        return fitsPlain(argsSize(*std::unique_ptr<Response>(build(trial))), compressed);
    });
    Response *answer = build(count);
    logLeftOut(entryCount, count, *answer);
    return answer;
}

client_server_protocol::Response *FrameFittedAnswer::build(const RequestHandler &handler, qsizetype entryCount,
                                                           const Build &build)
{
    if (handler.connectionId().isEmpty())
        return build(entryCount);
    return FrameFittedAnswer::build(entryCount, build, handler.isAnswerCompressed());
}

qsizetype FrameFittedAnswer::plainFitCount(qsizetype entryCount, const Build &build, const Records &records,
                                           bool compressed)
{
    using namespace frame_fitted_answer;
    if (entryCount <= 0)
        return 0;
    const Base base = measureBase(entryCount, build, records);
    qsizetype total = base.argsSize;
    qsizetype count = 0;
    while (count < entryCount) {
        qsizetype entrySize = base.extraPerEntry;
        for (const Record &record : records(count))
            entrySize += kElementOverhead + record.bytes.size();
        if (!fitsPlain(total + entrySize, compressed))
            break;
        total += entrySize;
        ++count;
    }
    return count;
}

client_server_protocol::Response *FrameFittedAnswer::buildPlain(qsizetype entryCount, qsizetype count,
                                                                const Build &build, bool compressed)
{
    using namespace frame_fitted_answer;
    std::unique_ptr<Response> answer(build(count));
    // Measured once more, on the bytes that will leave (kept in the answer).
    while (count > 0 && !fitsPlain(answer->toByteArray(false).size() - kTypeIdSize, compressed)) {
        qCritical() << "An answer sized by its records is larger than measured:" << answer->type().name();
        answer.reset(build(--count));
    }
    logLeftOut(entryCount, count, *answer);
    return answer.release();
}

client_server_protocol::Response *FrameFittedAnswer::buildCompressed(qsizetype entryCount, const Build &build,
                                                                     const Records &records,
                                                                     CompressedRecordCache *cache)
{
    using namespace frame_fitted_answer;
    if (entryCount <= 0)
        return build(0);
    const Base base = measureBase(entryCount, build, records);
    const qsizetype maxFormSize = kMaxFramePayloadSize - kCompressedHeaderSize;
    SegmentedCompression compressor;

    // Entries are taken while the plain form stays inflatable and an upper
    // bound of the compressed form stays within the frame: the large records'
    // pieces as they are, everything else as if it did not compress, in as
    // many pieces as lie between the large records.
    std::vector<LargeRecord> large;
    qsizetype plainSize = base.argsSize;
    qsizetype pieceBytes = 0;
    qsizetype otherBytes = base.argsSize;
    qsizetype count = 0;
    while (count < entryCount) {
        qsizetype entryPlain = base.extraPerEntry;
        qsizetype entryPieces = 0;
        qsizetype entryOther = base.extraPerEntry;
        std::vector<LargeRecord> entryLarge;
        for (const Record &record : records(count)) {
            entryPlain += kElementOverhead + record.bytes.size();
            entryOther += kElementOverhead;
            if (record.bytes.size() >= kMinSeparatelyCompressedRecordSize) {
                LargeRecord compressed{record.list, record.id, count, record.bytes,
                                       cache ? cache->piece(record, &compressor) : compressor.compress(record.bytes)};
                entryPieces += compressed.piece.deflated.size();
                entryLarge.push_back(std::move(compressed));
            } else {
                entryOther += record.bytes.size();
            }
        }
        const qsizetype pieceCount = qsizetype(large.size() + entryLarge.size());
        const qsizetype other = otherBytes + entryOther;
        const qsizetype bound = SegmentedCompression::kFormOverhead + pieceBytes + entryPieces + other + other / 4096
            + other / 16384 + 64 * (pieceCount + 1);
        if (plainSize + entryPlain > kMaxInflatedSize || bound > maxFormSize)
            break;
        plainSize += entryPlain;
        pieceBytes += entryPieces;
        otherBytes = other;
        std::move(entryLarge.begin(), entryLarge.end(), std::back_inserter(large));
        ++count;
    }

    for (;;) {
        std::unique_ptr<Response> answer(build(count));
        const QByteArray args = answer->toArgs().toByteArray();
        QList<const LargeRecord *> kept;
        for (const LargeRecord &record : large) {
            if (record.entry < count)
                kept.append(&record);
        }
        QByteArray form = compressedForm(args, kept, &compressor);
        if (count > 0 && (args.size() > kMaxInflatedSize || form.size() > maxFormSize)) {
            qCritical() << "A compressed answer is larger than its bound:" << answer->type().name() << args.size()
                        << form.size();
            --count;
            continue;
        }
        answer->presetCompressedArgs(std::move(form));
        logLeftOut(entryCount, count, *answer);
        return answer.release();
    }
}

} // namespace network_message_processor_impl
