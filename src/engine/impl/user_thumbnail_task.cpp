/*
 * Runs UserThumbnailMaker for one user's picture on a pool thread and hands the result, empty or
 * not, to made.
 */
#include "engine/impl/user_thumbnail_task.h"

#include "engine/impl/user_thumbnail_maker.h"

namespace engine_impl {

UserThumbnailTask::UserThumbnailTask(qint64 userId, const QByteArray &imageData)
    : QObject(nullptr)
    , m_userId(userId)
    , m_imageData(imageData)
{
    // The task has no Qt parent, so the pool that runs it deletes it once run returns.
    setAutoDelete(true);
}

void UserThumbnailTask::run()
{
    emit made(m_userId, UserThumbnailMaker::makeThumbnail(m_imageData));
}

} // namespace engine_impl
