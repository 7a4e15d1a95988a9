#pragma once

#include "engine/user_picture_engine.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>

#include <memory>
#include <optional>

class Engine;
class EngineEvent;
class Storage;
class UserPicture;

namespace engine_impl {

// Keeps the pictures in the storage and their thumbnails in memory; makes
// thumbnails on small pools of its own, so that decoding never holds the
// main thread nor the threads that other work shares, and a small picture
// never waits for large ones.
class UserPictureEngineImpl : public UserPictureEngine
{
    Q_OBJECT

public:
    // How many thumbnails of large pictures are made at once: each takes a
    // core for up to half a second and up to 10 MiB (UserThumbnailMaker).
    // Small pictures (UserThumbnailMaker::isSmall) have one more thread.
    static constexpr int kThumbnailThreadCount = 2;

    // engine is the facade, also the Qt parent; neither pointer is owned.
    UserPictureEngineImpl(Storage *storage, Engine *engine);
    // Drops the thumbnails still queued and waits for those being made.
    ~UserPictureEngineImpl() override;

    void insertOrReplaceUserPicture(const UserPicture &userPicture) override;
    void setUserPicture(qint64 userId, const QByteArray &imageData,
                        const UserPictureProperties &properties) override;
    void deleteUserPicture(qint64 userId) override;
    UserPicture findUserPictureByUserId(qint64 userId) override;
    QByteArray userThumbnail(qint64 userId) override;
    bool requestUserThumbnails(const FlatSet<qint64> &userIds, QObject *receiver, QMap<qint64, QByteArray> *thumbnails,
                               const UserThumbnailsAnswer &answer) override;
    QByteArray usersPicturesChecksumByUsersIds(const FlatSet<qint64> &userIds) override;
    qint64 userPictureLastModifiedUtcMillisByUserId(qint64 userId) override;
    qint64 userPictureCount() override;

signals:
    void engineEvent(const EngineEvent &event);

private:
    // One call of requestUserThumbnails that waits for thumbnails being made.
    struct Waiter
    {
        QPointer<QObject> receiver;
        UserThumbnailsAnswer answer;
        QMap<qint64, QByteArray> thumbnails;
        qsizetype missingCount = 0;
    };
    using WaiterPointer = std::shared_ptr<Waiter>;

    // A thumbnail being made on the pool. Its picture changed since it began
    // when stale: the result then goes to the waiters that asked before the
    // change but is not remembered, and those that asked after it wait for
    // the thumbnail of the new picture, made when this one is done.
    struct Job
    {
        bool isStale = false;
        QList<WaiterPointer> waiters;
        QList<WaiterPointer> lateWaiters;
    };

    // The remembered thumbnail, or the one that needs no decoding (empty for
    // no user or no picture); nullopt with the stored picture's bytes in
    // imageData when it has to be made.
    std::optional<QByteArray> thumbnailWithoutDecoding(qint64 userId, QByteArray *imageData);
    void forgetThumbnail(qint64 userId);
    void startJob(qint64 userId, const QByteArray &imageData, const QList<WaiterPointer> &waiters);
    void onThumbnailMade(qint64 userId, const QByteArray &thumbnail);
    static void deliver(const WaiterPointer &waiter, qint64 userId, const QByteArray &thumbnail);

    Storage *m_storage;
    Engine *m_engine;
    // User id to the JPEG thumbnail; an empty value records that the user has
    // no usable picture. An entry is dropped whenever the user's picture is
    // written or deleted, and all are dropped when the storage loses writes;
    // users that do not exist are never entered.
    QHash<qint64, QByteArray> m_userThumbnails;
    // The thumbnails being made, by user id: at most one per user.
    QHash<qint64, Job> m_thumbnailJobs;
    QThreadPool m_thumbnailPool;
    QThreadPool m_smallThumbnailPool;
};

} // namespace engine_impl
