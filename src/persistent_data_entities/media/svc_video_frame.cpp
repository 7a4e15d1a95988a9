/*
 * Builds non-null SvcVideoFrame values from a sequence number, key-frame flag, layer list and
 * original size, and renders them as debug text that shows the layers by count and not by content.
 */
#include "persistent_data_entities/media/svc_video_frame.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

// Sets m_isNull to false, which the default constructor leaves true, so isNull() tells a built
// frame from the null frame.
SvcVideoFrame::SvcVideoFrame(qint32 sequenceNumber, bool isKeyFrame, const QList<SvcVideoFrameLayer> &layers,
                             const QSize &originalSize)
    : m_isNull(false)
    , m_sequenceNumber(sequenceNumber)
    , m_isKeyFrame(isKeyFrame)
    , m_layers(layers)
    , m_originalSize(originalSize)
{
}

QString SvcVideoFrame::toString() const
{
    DebugStringBuilder builder(StringUtil::shortClassNameFromFullMethodName(QStringLiteral("SvcVideoFrame::toString")));
    builder.add(QStringLiteral("m_sequenceNumber"), QString::number(m_sequenceNumber));
    builder.addBool(QStringLiteral("m_isKeyFrame"), m_isKeyFrame);
    builder.add(QStringLiteral("m_layers.size()"), QString::number(m_layers.size()));
    builder.addSize(QStringLiteral("m_originalSize"), m_originalSize);
    return builder.toString();
}
