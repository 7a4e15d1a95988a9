#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QRunnable>

namespace engine_impl {

// Makes one user's thumbnail (UserThumbnailMaker) on a thread pool, which
// deletes the task after run. made is emitted from the pool's thread: a
// receiver in the main thread gets it queued, and none after it is deleted.
// The task uses only the bytes it holds.
class UserThumbnailTask : public QObject, public QRunnable
{
    Q_OBJECT

public:
    UserThumbnailTask(qint64 userId, const QByteArray &imageData);

    void run() override;

signals:
    // The thumbnail, empty when the picture gives none.
    void made(qint64 userId, const QByteArray &thumbnail);

private:
    const qint64 m_userId;
    const QByteArray m_imageData;
};

} // namespace engine_impl
