#include "initial_data_filler/impl/initial_user_pictures.h"

#include <QtCore/QFile>
#include <QtCore/QString>

// Q_INIT_RESOURCE must be used outside any namespace. The resources of a static
// library are registered when the program loads; registering them again here
// is harmless and keeps a test binary that links the library on its own safe.
static void initialUserPicturesInitResource()
{
    Q_INIT_RESOURCE(initial_data_filler_pictures);
}

namespace initial_data_filler_impl {

namespace {

QByteArray readInitialUserPictureFile(const QString &fileName)
{
    QFile file(QStringLiteral(":/initial_data_filler/") + fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

} // namespace

const InitialUserPictures &readInitialUserPictures()
{
    static const InitialUserPictures pictures = [] {
        initialUserPicturesInitResource();
        InitialUserPictures result;
        result.adminPicture = readInitialUserPictureFile(QStringLiteral("admin-user-picture.png"));
        result.bobPicture = readInitialUserPictureFile(QStringLiteral("bob-user-picture.png"));
        result.alicePicture = readInitialUserPictureFile(QStringLiteral("alice-user-picture.png"));
        return result;
    }();
    return pictures;
}

} // namespace initial_data_filler_impl
