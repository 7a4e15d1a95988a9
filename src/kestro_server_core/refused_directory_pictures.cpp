/*
 * Keeps, per user, a SHA-256 digest of the directory picture bytes that were last refused, so a
 * caller can ask whether identical bytes have come again. The single instance is a direct child of
 * the engine with a fixed object name, which is how of() finds it again.
 */
#include "kestro_server_core/refused_directory_pictures.h"

#include "engine/engine.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QString>

namespace {

const QString kObjectName = QStringLiteral("RefusedDirectoryPictures");

} // namespace

RefusedDirectoryPictures::RefusedDirectoryPictures(QObject *parent) : QObject(parent)
{
    setObjectName(kObjectName);
}

RefusedDirectoryPictures *RefusedDirectoryPictures::of(Engine *engine)
{
    // Only direct children are searched, so an object with this name deeper in the engine's tree
    // is never reused.
    auto *pictures = engine->findChild<RefusedDirectoryPictures *>(kObjectName, Qt::FindDirectChildrenOnly);
    return pictures ? pictures : new RefusedDirectoryPictures(engine);
}

bool RefusedDirectoryPictures::isRefused(qint64 userId, const QByteArray &imageData) const
{
    const auto it = m_digests.constFind(userId);
    // A user with no entry is never refused, and a stored digest matches only byte-identical data.
    return it != m_digests.cend() && it.value() == digest(imageData);
}

void RefusedDirectoryPictures::remember(qint64 userId, const QByteArray &imageData)
{
    m_digests.insert(userId, digest(imageData));
}

void RefusedDirectoryPictures::forget(qint64 userId)
{
    m_digests.remove(userId);
}

QByteArray RefusedDirectoryPictures::digest(const QByteArray &imageData)
{
    return QCryptographicHash::hash(imageData, QCryptographicHash::Sha256);
}
