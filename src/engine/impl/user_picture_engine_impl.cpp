#include "engine/impl/user_picture_engine_impl.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/events/user_picture_changed_engine_event.h"
#include "engine/events/user_picture_deleted_engine_event.h"
#include "engine/impl/engine_log.h"
#include "engine/impl/user_thumbnail_maker.h"
#include "engine/user_engine.h"
#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_picture.h"
#include "storage/storage_interface/dao/user_dao.h"
#include "storage/storage_interface/dao/user_picture_dao.h"
#include "storage/storage_interface/storage.h"

#include <QtCore/QDateTime>

namespace engine_impl {

UserPictureEngineImpl::UserPictureEngineImpl(Storage *storage, Engine *engine)
    : UserPictureEngine(engine)
    , m_storage(storage)
    , m_engine(engine)
{
    // A thumbnail may have been made from a picture of a pass that was lost.
    connect(m_storage, &Storage::writesLost, this, [this] { m_userThumbnails.clear(); });
}

UserPictureEngineImpl::~UserPictureEngineImpl() = default;

void UserPictureEngineImpl::insertOrReplaceUserPicture(const UserPicture &userPicture)
{
    m_userThumbnails.remove(userPicture.userId());
    if (m_storage->userDao()->findUserByUserId(userPicture.userId()).isNull()) {
        engineRefusal(EngineError::userNotFound(userPicture.userId()));
        return;
    }
    m_storage->userPictureDao()->insertOrReplaceUserPicture(userPicture);
    emit engineEvent(UserPictureChangedEngineEvent(userPicture.userId()));
}

void UserPictureEngineImpl::setUserPicture(qint64 userId, const QByteArray &imageData,
                                           const UserPictureProperties &properties)
{
    m_userThumbnails.remove(userId);
    if (m_storage->userDao()->findUserByUserId(userId).isNull()) {
        engineRefusal(EngineError::userNotFound(userId));
        return;
    }
    const UserPicture oldPicture = m_storage->userPictureDao()->findUserPictureByUserId(userId);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 createdUtcMillis = oldPicture.isNull() ? now : oldPicture.createdUtcMillis();
    // A virtual call: it checks the user again, writes and emits.
    insertOrReplaceUserPicture(UserPicture(userId, imageData, properties, createdUtcMillis, now));
}

void UserPictureEngineImpl::deleteUserPicture(qint64 userId)
{
    m_userThumbnails.remove(userId);
    m_storage->userPictureDao()->deleteUserPictureByUserId(userId);
    emit engineEvent(UserPictureDeletedEngineEvent(userId));
}

UserPicture UserPictureEngineImpl::findUserPictureByUserId(qint64 userId)
{
    return m_storage->userPictureDao()->findUserPictureByUserId(userId);
}

QByteArray UserPictureEngineImpl::userThumbnail(qint64 userId)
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
        m_userThumbnails.insert(userId, QByteArray());
        return QByteArray();
    }
    // Empty for unreadable data, remembered as well until the picture changes.
    const QByteArray thumbnail = UserThumbnailMaker::makeThumbnail(picture.imageData());
    m_userThumbnails.insert(userId, thumbnail);
    return thumbnail;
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
