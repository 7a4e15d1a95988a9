#pragma once

#include "persistent_data_entities/media/svc_video_frame_layer.h"

#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// A frame of scalable video. The first layers alone make a lower-quality
// frame, so receivers of lower quality get a leading part of the list.
class SvcVideoFrame
{
public:
    // The null frame: sequence 0, no layers, original size -1 x -1.
    SvcVideoFrame() = default;
    SvcVideoFrame(qint32 sequenceNumber, bool isKeyFrame, const QList<SvcVideoFrameLayer> &layers,
                  const QSize &originalSize);

    bool isNull() const { return m_isNull; }
    qint32 sequenceNumber() const { return m_sequenceNumber; }
    bool isKeyFrame() const { return m_isKeyFrame; }
    const QList<SvcVideoFrameLayer> &layers() const { return m_layers; }
    const QSize &originalSize() const { return m_originalSize; }

    // The layers by their count only.
    QString toString() const;

private:
    bool m_isNull = true;
    qint32 m_sequenceNumber = 0;
    bool m_isKeyFrame = false;
    QList<SvcVideoFrameLayer> m_layers;
    QSize m_originalSize;
};
