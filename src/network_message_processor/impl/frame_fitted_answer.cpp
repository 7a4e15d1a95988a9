#include "network_message_processor/impl/frame_fitted_answer.h"

#include "client_server_protocol/core/message_args_compression.h"
#include "client_server_protocol/core/response.h"
#include "network_message_processor/impl/answer_size_limits.h"
#include "network_message_processor/request_handler.h"

#include <QtCore/QDebug>

#include <algorithm>
#include <memory>

namespace network_message_processor_impl {

namespace frame_fitted_answer {

using client_server_protocol::NetworkMessage;
using client_server_protocol::Response;
using namespace answer_size_limits;

// The type id that opens every byte form.
constexpr qsizetype kTypeIdSize = 2;

// Fits without compressing: plain, or plain well enough below the limit that
// compression cannot make it too large.
bool fitsPlain(qsizetype argsSize, bool compressed)
{
    const qsizetype allowance = compressed ? kCompressionGrowthAllowance : 0;
    return kTypeIdSize + argsSize + allowance <= kMaxFramePayloadSize;
}

// Whether the message fits compressed, compressing it only when its plain
// form is within maxCompressedSize.
bool fitsCompressed(const NetworkMessage &message, qsizetype maxCompressedSize)
{
    // Measured on the arguments, so that no plain form is kept for a
    // connection that sends the compressed one.
    const qsizetype argsSize = message.toArgs().toByteArray().size();
    if (fitsPlain(argsSize, true))
        return true;
    // A reader refuses a compressed body that inflates beyond its limit.
    const qsizetype maxSize =
        std::min(maxCompressedSize, qsizetype(client_server_protocol::MessageArgsCompression::kMaxUncompressedSize));
    if (argsSize > maxSize)
        return false;
    return message.toByteArray(true).size() <= kMaxFramePayloadSize;
}

// The largest count in [fitting, tooLarge) for which fits(count) holds, given
// that fits(fitting) holds and fits(tooLarge) does not: doubling from fitting
// first, so that the trials stay near the size that fits however long the
// list is, then bisecting. Stops after maxTrials trials (negative: no limit)
// with the best count found.
qsizetype search(qsizetype fitting, qsizetype tooLarge, int maxTrials, const std::function<bool(qsizetype)> &fits)
{
    const auto trial = [&](qsizetype count) {
        if (maxTrials > 0)
            --maxTrials;
        return fits(count);
    };
    for (qsizetype next = std::max<qsizetype>(2 * fitting, fitting + 1); next < tooLarge && maxTrials != 0;
         next = std::max<qsizetype>(2 * fitting, fitting + 1)) {
        if (!trial(next)) {
            tooLarge = next;
            break;
        }
        fitting = next;
    }
    while (tooLarge - fitting > 1 && maxTrials != 0) {
        const qsizetype middle = fitting + (tooLarge - fitting) / 2;
        if (trial(middle))
            fitting = middle;
        else
            tooLarge = middle;
    }
    return fitting;
}

} // namespace frame_fitted_answer

bool FrameFittedAnswer::fits(const client_server_protocol::NetworkMessage &message, bool compressed)
{
    using namespace frame_fitted_answer;
    if (!compressed)
        return message.toByteArray(false).size() <= kMaxFramePayloadSize;
    return fitsCompressed(message, qsizetype(client_server_protocol::MessageArgsCompression::kMaxUncompressedSize));
}

client_server_protocol::Response *FrameFittedAnswer::build(qsizetype entryCount, const Build &build, bool compressed)
{
    using namespace frame_fitted_answer;
    std::unique_ptr<Response> whole(build(entryCount));
    if (entryCount <= 0)
        return whole.release();
    if (compressed ? fitsCompressed(*whole, kMaxCompressedTrialSize) : fits(*whole, false))
        return whole.release();
    whole.reset();

    // Plain sizes first: cheap to measure, and what fits plain (with the
    // growth allowance) fits compressed too.
    qsizetype count = search(0, entryCount, -1, [&](qsizetype trial) {
        const std::unique_ptr<Response> answer(build(trial));
        return fitsPlain(answer->toArgs().toByteArray().size(), compressed);
    });
    // The largest answer that fitted compressed keeps its compressed bytes.
    std::unique_ptr<Response> compressedFit;
    qsizetype compressedFitCount = -1;
    if (compressed) {
        count = search(count, entryCount, kMaxCompressedTrials, [&](qsizetype trial) {
            std::unique_ptr<Response> answer(build(trial));
            if (!fitsCompressed(*answer, kMaxCompressedTrialSize))
                return false;
            compressedFit = std::move(answer);
            compressedFitCount = trial;
            return true;
        });
    }
    std::unique_ptr<Response> answer(compressedFitCount == count ? compressedFit.release() : build(count));
    // Measured once more so that the bytes that leave are ready; the count
    // was chosen so that it fits.
    if (!fits(*answer, compressed))
        qCritical() << "An answer cut to fit its frame is still too large:" << answer->type().name();
    qInfo().noquote() << QStringLiteral("%1 of %2 entries of %3 left for a later request: one answer is one frame")
                             .arg(entryCount - count)
                             .arg(entryCount)
                             .arg(answer->type().name());
    return answer.release();
}

client_server_protocol::Response *FrameFittedAnswer::build(const RequestHandler &handler, qsizetype entryCount,
                                                           const Build &build)
{
    if (handler.connectionId().isEmpty())
        return build(entryCount);
    return FrameFittedAnswer::build(entryCount, build, handler.isAnswerCompressed());
}

} // namespace network_message_processor_impl
