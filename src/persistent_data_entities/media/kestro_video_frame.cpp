/*
 * Holds one encoded video frame with its codec, stream index, key-frame flag, timing values and
 * side data, and prints a summary of it for logs.
 */
#include "persistent_data_entities/media/kestro_video_frame.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

// All values are stored as given. Building a frame through here marks it non-null, whatever the
// data.
KestroVideoFrame::KestroVideoFrame(VideoCodingFormat videoCodingFormat, const QByteArray &encodedData,
                                   qint32 streamIndex, bool isKeyFrame, qint64 duration,
                                   qint64 presentationTimestamp, qint64 decompressionTimestamp,
                                   const QSize &timestampsTimeBase, const QByteArray &auxiliaryData)
    : m_isNull(false)
    , m_videoCodingFormat(videoCodingFormat)
    , m_encodedData(encodedData)
    , m_streamIndex(streamIndex)
    , m_isKeyFrame(isKeyFrame)
    , m_duration(duration)
    , m_presentationTimestamp(presentationTimestamp)
    , m_decompressionTimestamp(decompressionTimestamp)
    , m_timestampsTimeBase(timestampsTimeBase)
    , m_auxiliaryData(auxiliaryData)
{
}

QString KestroVideoFrame::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("KestroVideoFrame::toString")));
    builder.add(QStringLiteral("m_videoCodingFormat.name()"), m_videoCodingFormat.name());
    // The two byte arrays are printed as sizes only, so a log line stays short whatever the frame
    // holds; an empty array shows 0.
    builder.add(QStringLiteral("m_encodedData.size()"), QString::number(m_encodedData.size()));
    builder.add(QStringLiteral("m_streamIndex"), QString::number(m_streamIndex));
    // The null flag is not part of this text, so a null frame and a built one with the same field
    // values print alike.
    builder.addBool(QStringLiteral("m_isKeyFrame"), m_isKeyFrame);
    builder.add(QStringLiteral("m_duration"), QString::number(m_duration));
    builder.add(QStringLiteral("m_presentationTimestamp"), QString::number(m_presentationTimestamp));
    builder.add(QStringLiteral("m_decompressionTimestamp"), QString::number(m_decompressionTimestamp));
    builder.addSize(QStringLiteral("m_timestampsTimeBase"), m_timestampsTimeBase);
    builder.add(QStringLiteral("m_auxiliaryData.size()"), QString::number(m_auxiliaryData.size()));
    return builder.toString();
}
