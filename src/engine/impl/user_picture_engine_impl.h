#pragma once

#include "engine/user_picture_engine.h"

#include <QtCore/QHash>

class Engine;
class EngineEvent;
class Storage;

namespace engine_impl {

// Keeps the pictures in the storage and their thumbnails in memory.
class UserPictureEngineImpl : public UserPictureEngine
{
    Q_OBJECT

public:
    // engine is the facade, also the Qt parent; neither pointer is owned.
    UserPictureEngineImpl(Storage *storage, Engine *engine);
    ~UserPictureEngineImpl() override;

    void insertOrReplaceUserPicture(const UserPicture &userPicture) override;
    void setUserPicture(qint64 userId, const QByteArray &imageData,
                        const UserPictureProperties &properties) override;
    void deleteUserPicture(qint64 userId) override;
    UserPicture findUserPictureByUserId(qint64 userId) override;
    QByteArray userThumbnail(qint64 userId) override;
    QByteArray usersPicturesChecksumByUsersIds(const FlatSet<qint64> &userIds) override;
    qint64 userPictureLastModifiedUtcMillisByUserId(qint64 userId) override;
    qint64 userPictureCount() override;

signals:
    void engineEvent(const EngineEvent &event);

private:
    Storage *m_storage;
    Engine *m_engine;
    // User id to the JPEG thumbnail; an empty value records that the user has
    // no usable picture. An entry is dropped whenever the user's picture is
    // written or deleted, and all are dropped when the storage loses writes;
    // users that do not exist are never entered.
    QHash<qint64, QByteArray> m_userThumbnails;
};

} // namespace engine_impl
