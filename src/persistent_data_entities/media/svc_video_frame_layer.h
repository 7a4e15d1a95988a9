#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtCore/QtGlobal>

// One layer of a scalable video frame: its picture size, a value carried
// unchanged, and its coded bytes.
class SvcVideoFrameLayer
{
public:
    SvcVideoFrameLayer() = default;
    SvcVideoFrameLayer(const QSize &frameSize, qint32 value, const QByteArray &encodedData)
        : m_frameSize(frameSize)
        , m_value(value)
        , m_encodedData(encodedData)
    {
    }

    const QSize &frameSize() const { return m_frameSize; }
    qint32 value() const { return m_value; }
    const QByteArray &encodedData() const { return m_encodedData; }

private:
    QSize m_frameSize;
    qint32 m_value = 0;
    QByteArray m_encodedData;
};
