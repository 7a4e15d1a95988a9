#pragma once

#include "persistent_data_entities/media/video_coding_format.h"

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// A coded video frame with its stream index, timing and auxiliary data.
class KestroVideoFrame
{
public:
    // The null frame: format Undefined, stream index and both timestamps -1,
    // time base -1 x -1.
    KestroVideoFrame() = default;
    KestroVideoFrame(VideoCodingFormat videoCodingFormat, const QByteArray &encodedData, qint32 streamIndex,
                     bool isKeyFrame, qint64 duration, qint64 presentationTimestamp, qint64 decompressionTimestamp,
                     const QSize &timestampsTimeBase, const QByteArray &auxiliaryData);

    bool isNull() const { return m_isNull; }
    VideoCodingFormat videoCodingFormat() const { return m_videoCodingFormat; }
    const QByteArray &encodedData() const { return m_encodedData; }
    qint32 streamIndex() const { return m_streamIndex; }
    bool isKeyFrame() const { return m_isKeyFrame; }
    qint64 duration() const { return m_duration; }
    qint64 presentationTimestamp() const { return m_presentationTimestamp; }
    qint64 decompressionTimestamp() const { return m_decompressionTimestamp; }
    // The time base of the timestamps, as two 32-bit numbers.
    const QSize &timestampsTimeBase() const { return m_timestampsTimeBase; }
    const QByteArray &auxiliaryData() const { return m_auxiliaryData; }

    // The two data fields by their byte counts only.
    QString toString() const;

private:
    bool m_isNull = true;
    VideoCodingFormat m_videoCodingFormat = VideoCodingFormat::Undefined;
    QByteArray m_encodedData;
    qint32 m_streamIndex = -1;
    bool m_isKeyFrame = false;
    qint64 m_duration = 0;
    qint64 m_presentationTimestamp = -1;
    qint64 m_decompressionTimestamp = -1;
    QSize m_timestampsTimeBase;
    QByteArray m_auxiliaryData;
};
