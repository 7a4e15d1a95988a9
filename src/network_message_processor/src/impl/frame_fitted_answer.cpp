#include "network_message_processor/src/impl/frame_fitted_answer.h"

#include "client_server_protocol/src/message_args_compression.h"
#include "client_server_protocol/src/response.h"
#include "network_message_processor/src/impl/answer_size_limits.h"

#include <QtCore/QDebug>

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

// The largest count in (fitting, tooLarge) for which fits(count) holds, by
// bisection; fitting must fit and tooLarge must not. Stops after maxTrials
// trials (negative: no limit) with the best count found.
qsizetype bisect(qsizetype fitting, qsizetype tooLarge, int maxTrials, const std::function<bool(qsizetype)> &fits)
{
    while (tooLarge - fitting > 1 && maxTrials != 0) {
        const qsizetype middle = fitting + (tooLarge - fitting) / 2;
        if (fits(middle))
            fitting = middle;
        else
            tooLarge = middle;
        if (maxTrials > 0)
            --maxTrials;
    }
    return fitting;
}

} // namespace frame_fitted_answer

bool FrameFittedAnswer::fits(const client_server_protocol::NetworkMessage &message, bool compressed)
{
    using namespace frame_fitted_answer;
    if (!compressed)
        return message.toByteArray(false).size() <= kMaxFramePayloadSize;
    // Measured on the arguments, so that no plain form is kept for a
    // connection that sends the compressed one.
    const qsizetype argsSize = message.toArgs().toByteArray().size();
    if (fitsPlain(argsSize, true))
        return true;
    // A reader refuses a compressed body that inflates beyond this.
    if (argsSize > qsizetype(client_server_protocol::MessageArgsCompression::kMaxUncompressedSize))
        return false;
    return message.toByteArray(true).size() <= kMaxFramePayloadSize;
}

client_server_protocol::Response *FrameFittedAnswer::build(qsizetype entryCount, const Build &build, bool compressed)
{
    using namespace frame_fitted_answer;
    std::unique_ptr<Response> whole(build(entryCount));
    if (entryCount <= 0 || fits(*whole, compressed))
        return whole.release();

    // Plain sizes first: cheap to measure, and what fits plain (with the
    // growth allowance) fits compressed too.
    const auto fitsPlainWith = [&](qsizetype count) {
        const std::unique_ptr<Response> answer(build(count));
        return fitsPlain(answer->toArgs().toByteArray().size(), compressed);
    };
    qsizetype count = bisect(0, entryCount, -1, fitsPlainWith);
    if (compressed) {
        count = bisect(count, entryCount, kMaxCompressedTrials, [&](qsizetype trial) {
            const std::unique_ptr<Response> answer(build(trial));
            return fits(*answer, true);
        });
    }
    std::unique_ptr<Response> answer(build(count));
    // Measure the answer that leaves, so that its encoded bytes are ready;
    // the count was chosen so that it fits.
    if (!fits(*answer, compressed))
        qCritical() << "An answer cut to fit its frame is still too large:" << answer->type().name();
    qInfo().noquote() << QStringLiteral("%1 of %2 entries of %3 left for a later request: one answer is one frame")
                             .arg(entryCount - count)
                             .arg(entryCount)
                             .arg(answer->type().name());
    return answer.release();
}

} // namespace network_message_processor_impl
