/*
 * Converts an SvcVideoFrame to and from its ArgList bytes. toByteArray writes the fields in one
 * order and fromByteArray reads them in that same order, so the two must change together. Reading
 * checks the reader's error only between layers and at the end. It relies on a failed read leaving
 * the reader in error until the final check.
 */
#include "client_server_protocol/impl/svc_video_frame_serializer.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"

namespace client_server_protocol_impl {

bool SvcVideoFrameSerializer::fromByteArray(const QByteArray &bytes, SvcVideoFrame *frame)
{
    if (bytes.isEmpty()) {
        *frame = SvcVideoFrame();
        return true;
    }
    ArgReader reader(bytes);
    const qint32 sequenceNumber = reader.readInt32();
    const bool isKeyFrame = reader.readBool();
    const qint32 layerCount = reader.readInt32();
    QList<SvcVideoFrameLayer> layers;
    // A count of 3 with only two layers present ends here once the third layer's read fails. A
    // negative count reads no layers.
    for (qint32 k = 0; k < layerCount && !reader.hasError(); ++k) {
        const QSize frameSize = reader.readSize();
        const qint32 value = reader.readInt32();
        const QByteArray encodedData = reader.readByteArray();
        if (!reader.hasError()) {
            layers.append(SvcVideoFrameLayer(frameSize, value, encodedData));
        }
    }
    const QSize originalSize = reader.readSize();
    if (reader.hasError()) {
        return false;
    }
    *frame = SvcVideoFrame(sequenceNumber, isKeyFrame, layers, originalSize);
    return true;
}

QByteArray SvcVideoFrameSerializer::toByteArray(const SvcVideoFrame &frame)
{
    // A non-null frame always writes at least four elements, so only the null frame gives empty
    // bytes.
    if (frame.isNull()) {
        return QByteArray();
    }
    ArgList args;
    args.appendInt32(frame.sequenceNumber());
    args.appendBool(frame.isKeyFrame());
    args.appendInt32(static_cast<qint32>(frame.layers().size()));
    for (const SvcVideoFrameLayer &layer : frame.layers()) {
        args.appendSize(layer.frameSize());
        args.appendInt32(layer.value());
        args.appendByteArray(layer.encodedData());
    }
    args.appendSize(frame.originalSize());
    return args.toByteArray();
}

} // namespace client_server_protocol_impl
