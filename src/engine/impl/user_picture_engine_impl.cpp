/*
 * Keeps user pictures in the storage, refusing picture writes for unknown users or for headers
 * that UserThumbnailMaker::refusal rejects, and serves their thumbnails from a per-user cache.
 * userThumbnail decodes on the calling thread, while requestUserThumbnails hands missing
 * thumbnails to jobs on two thread pools, with small pictures going to a one-thread pool of their
 * own. A finished task returns through a queued signal to onThumbnailMade, which caches the result
 * unless the job went stale and passes it to each Waiter; a Waiter's answer runs once its last
 * missing thumbnail arrives. Every picture write or delete, and any loss of storage writes,
 * forgets cached thumbnails and marks running jobs stale.
 */
#include "engine/impl/user_picture_engine_impl.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/events/user_picture_changed_engine_event.h"
#include "engine/events/user_picture_deleted_engine_event.h"
#include "engine/impl/engine_log.h"
#include "engine/impl/image_header.h"
#include "engine/impl/user_thumbnail_maker.h"
#include "engine/impl/user_thumbnail_task.h"
#include "engine/user_engine.h"
#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_picture.h"
#include "storage/storage_interface/dao/user_dao.h"
#include "storage/storage_interface/dao/user_picture_dao.h"
#include "storage/storage_interface/storage.h"
#include "storage/storage_interface/storage_exception.h"

#include <QtCore/QDateTime>

#include <utility>

namespace engine_impl {

UserPictureEngineImpl::UserPictureEngineImpl(Storage *storage, Engine *engine)
    : UserPictureEngine(engine)
    , m_storage(storage)
    , m_engine(engine)
{
    m_thumbnailPool.setObjectName(QStringLiteral("UserThumbnailPool"));
    m_thumbnailPool.setMaxThreadCount(kThumbnailThreadCount);
    m_smallThumbnailPool.setObjectName(QStringLiteral("SmallUserThumbnailPool"));
    // One thread for small pictures: they run one after another but never queue behind a large
    // decode on m_thumbnailPool.
    m_smallThumbnailPool.setMaxThreadCount(1);
    // A thumbnail may have been made from a picture of a pass that was lost.
    connect(m_storage, &Storage::writesLost, this, [this] {
        // Clears every cached thumbnail; running jobs keep going and only lose the right to cache
        // their result.
        m_userThumbnails.clear();
        for (Job &job : m_thumbnailJobs) {
            job.isStale = true;
        }
    });
}

UserPictureEngineImpl::~UserPictureEngineImpl()
{
    // Both queues are emptied before either wait, so the second pool cannot start queued tasks
    // while the first is being waited on.
    for (QThreadPool *pool : {&m_thumbnailPool, &m_smallThumbnailPool}) {
        pool->clear();
    }
    m_thumbnailPool.waitForDone();
    m_smallThumbnailPool.waitForDone();
}

void UserPictureEngineImpl::insertOrReplaceUserPicture(const UserPicture &userPicture)
{
    // Forgotten before any check, so even a refused call drops the cached thumbnail and marks a
    // running job stale.
    forgetThumbnail(userPicture.userId());
    if (m_storage->userDao()->findUserByUserId(userPicture.userId()).isNull()) {
        engineRequestRefusal(EngineError::userNotFound(userPicture.userId()));
        return;
    }
    // Only the header is read here; bytes that are no image pass.
    const QString refusal = UserThumbnailMaker::refusal(userPicture.imageData());
    if (!refusal.isEmpty()) {
        engineRequestRefusal(refusal);
        return;
    }
    m_storage->userPictureDao()->insertOrReplaceUserPicture(userPicture);
    emit engineEvent(UserPictureChangedEngineEvent(userPicture.userId()));
}

void UserPictureEngineImpl::setUserPicture(qint64 userId, const QByteArray &imageData,
                                           const UserPictureProperties &properties)
{
    forgetThumbnail(userId);
    if (m_storage->userDao()->findUserByUserId(userId).isNull()) {
        engineRequestRefusal(EngineError::userNotFound(userId));
        return;
    }
    const UserPicture oldPicture = m_storage->userPictureDao()->findUserPictureByUserId(userId);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Keeps the first picture's creation time and stamps now as the modification: a picture first
    // set at T1 and replaced at T2 is stored with T1 and T2.
    const qint64 createdUtcMillis = oldPicture.isNull() ? now : oldPicture.createdUtcMillis();
    // A virtual call: it checks the user again, writes and emits.
    insertOrReplaceUserPicture(UserPicture(userId, imageData, properties, createdUtcMillis, now));
}

void UserPictureEngineImpl::deleteUserPicture(qint64 userId)
{
    forgetThumbnail(userId);
    // Neither the user nor the picture is checked, so the event is emitted even when nothing was
    // stored.
    m_storage->userPictureDao()->deleteUserPictureByUserId(userId);
    emit engineEvent(UserPictureDeletedEngineEvent(userId));
}

UserPicture UserPictureEngineImpl::findUserPictureByUserId(qint64 userId)
{
    return m_storage->userPictureDao()->findUserPictureByUserId(userId);
}

QByteArray UserPictureEngineImpl::userThumbnail(qint64 userId)
{
    QByteArray imageData;
    // A cached, user-less or picture-less answer returns here; otherwise imageData now holds the
    // stored bytes to decode.
    if (const std::optional<QByteArray> known = thumbnailWithoutDecoding(userId, &imageData)) {
        return *known;
    }
    // Empty for unreadable data, remembered as well until the picture changes.
    // Made from the stored picture, so right also while a stale job runs.
    const QByteArray thumbnail = UserThumbnailMaker::makeThumbnail(imageData);
    m_userThumbnails.insert(userId, thumbnail);
    return thumbnail;
}

bool UserPictureEngineImpl::requestUserThumbnails(const FlatSet<qint64> &userIds, QObject *receiver,
                                                  QMap<qint64, QByteArray> *thumbnails,
                                                  const UserThumbnailsAnswer &answer)
{
    // Every read comes first, so that a storage failure leaves no waiter.
    QList<qint64> idsToJoin;
    QList<std::pair<qint64, QByteArray>> picturesToMake;
    for (const qint64 userId : userIds.values()) {
        // A running job for this user is joined rather than started twice, which keeps at most one
        // job per user.
        if (m_thumbnailJobs.contains(userId)) {
            idsToJoin.append(userId);
            continue;
        }
        QByteArray imageData;
        if (const std::optional<QByteArray> known = thumbnailWithoutDecoding(userId, &imageData)) {
            thumbnails->insert(userId, *known);
        } else {
            picturesToMake.append({userId, imageData});
        }
    }
    if (idsToJoin.isEmpty() && picturesToMake.isEmpty()) {
        return true;
    }
    // Example: ids {1, 2, 3}, with 1 cached, 2 already being made and 3 needing a job, put 1 in
    // the map, set missingCount to 2 and return false; answer runs once both 2 and 3 arrive.
    const auto waiter = std::make_shared<Waiter>();
    waiter->receiver = receiver;
    waiter->answer = answer;
    // A copy, so later deliveries never write through the caller's pointer after this call
    // returns.
    waiter->thumbnails = *thumbnails;
    waiter->missingCount = idsToJoin.size() + picturesToMake.size();
    for (const qint64 userId : std::as_const(idsToJoin)) {
        Job &job = m_thumbnailJobs[userId];
        (job.isStale ? job.lateWaiters : job.waiters).append(waiter);
    }
    for (const auto &[userId, imageData] : std::as_const(picturesToMake)) {
        startJob(userId, imageData, {waiter});
    }
    // False tells the caller that the answer comes later; true means *thumbnails was filled now
    // and answer is not called.
    return false;
}

std::optional<QByteArray> UserPictureEngineImpl::thumbnailWithoutDecoding(qint64 userId, QByteArray *imageData)
{
    const auto cached = m_userThumbnails.constFind(userId);
    if (cached != m_userThumbnails.cend()) {
        return cached.value();
    }
    // Unknown users are not remembered, so the cache grows only with real users.
    if (m_engine->userEngine()->findUserByUserId(userId).isNull()) {
        return QByteArray();
    }
    const UserPicture picture = findUserPictureByUserId(userId);
    if (picture.isNull()) {
        // A user without a picture is cached as empty, so later calls skip the picture read.
        m_userThumbnails.insert(userId, QByteArray());
        return QByteArray();
    }
    *imageData = picture.imageData();
    return std::nullopt;
}

void UserPictureEngineImpl::forgetThumbnail(qint64 userId)
{
    m_userThumbnails.remove(userId);
    const auto job = m_thumbnailJobs.find(userId);
    if (job != m_thumbnailJobs.end()) {
        // The job keeps running; staleness only stops its result from being cached and sends later
        // askers to lateWaiters.
        job->isStale = true;
    }
}

void UserPictureEngineImpl::startJob(qint64 userId, const QByteArray &imageData, const QList<WaiterPointer> &waiters)
{
    Job &job = m_thumbnailJobs[userId];
    job = Job();
    job.waiters = waiters;
    auto *task = new UserThumbnailTask(userId, imageData);
    // Queued, so the signal a task sends from a pool thread runs onThumbnailMade on this object's
    // thread, where the hashes are touched.
    connect(task, &UserThumbnailTask::made, this, &UserPictureEngineImpl::onThumbnailMade, Qt::QueuedConnection);
    // Small pictures have a thread of their own: however many large pictures
    // some accounts keep changing, a small one waits only for other small ones.
    const bool isSmall = UserThumbnailMaker::isSmall(ImageHeader::read(imageData));
    (isSmall ? m_smallThumbnailPool : m_thumbnailPool).start(task);
}

void UserPictureEngineImpl::onThumbnailMade(qint64 userId, const QByteArray &thumbnail)
{
    const auto found = m_thumbnailJobs.find(userId);
    if (found == m_thumbnailJobs.end()) {
        return;
    }
    // Out of the hash before any answer runs: an answer may ask again.
    const Job job = std::move(found.value());
    m_thumbnailJobs.erase(found);
    // A stale result still goes to the waiters that asked before the change, but it is not cached.
    if (!job.isStale) {
        m_userThumbnails.insert(userId, thumbnail);
    }
    for (const WaiterPointer &waiter : job.waiters) {
        deliver(waiter, userId, thumbnail);
    }
    if (job.lateWaiters.isEmpty()) {
        return;
    }
    // They asked after the picture changed: made again from what is stored now.
    QByteArray imageData;
    std::optional<QByteArray> known;
    // onThumbnailMade runs as a queued slot from the event loop, so a storage failure becomes an
    // empty thumbnail for the late waiters instead of escaping.
    try {
        known = thumbnailWithoutDecoding(userId, &imageData);
    } catch (const StorageException &exception) {
        engineCritical() << "Cannot read the picture of a thumbnail:" << exception.toString();
        known = QByteArray();
    }
    if (known) {
        for (const WaiterPointer &waiter : job.lateWaiters) {
            deliver(waiter, userId, *known);
        }
        return;
    }
    // The late waiters become the plain waiters of a fresh job over the picture stored now.
    startJob(userId, imageData, job.lateWaiters);
}

void UserPictureEngineImpl::deliver(const WaiterPointer &waiter, qint64 userId, const QByteArray &thumbnail)
{
    waiter->thumbnails.insert(userId, thumbnail);
    // The answer runs only for the last missing thumbnail and only while the receiver still lives;
    // if the receiver was destroyed, the answer never runs and the Waiter is freed with its last
    // job.
    if (--waiter->missingCount == 0 && waiter->receiver) {
        waiter->answer(waiter->thumbnails);
    }
}

QByteArray UserPictureEngineImpl::usersPicturesChecksumByUsersIds(const FlatSet<qint64> &userIds)
{
    return m_storage->userPictureDao()->usersPicturesChecksumByUsersIds(userIds);
}

qint64 UserPictureEngineImpl::userPictureLastModifiedUtcMillisByUserId(qint64 userId)
{
    return m_storage->userPictureDao()->userPictureLastModifiedUtcMillisByUserId(userId);
}

qint64 UserPictureEngineImpl::userPictureCount()
{
    return m_storage->userPictureDao()->userPictureCount();
}

} // namespace engine_impl
