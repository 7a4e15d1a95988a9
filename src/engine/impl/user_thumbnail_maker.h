#pragma once

#include <QtCore/QByteArray>

namespace engine_impl {

// Turns the image bytes of a user's picture, as a client uploaded them, into
// the thumbnail that clients show in lists. Stateless and reentrant.
class UserThumbnailMaker
{
public:
    UserThumbnailMaker() = delete;

    // Width and height of every thumbnail, in pixels.
    static constexpr int kSize = 64;

    // The picture decoded in whatever format its bytes announce (JPEG, PNG,
    // BMP, ... as far as Qt's image readers know it), stretched to kSize by
    // kSize ignoring the aspect ratio, smoothly scaled, and encoded as JPEG
    // with the writer's default quality. Empty when the bytes are no readable
    // image. Never fails otherwise on what a client sent: Qt's readers refuse
    // images whose decoded size exceeds their allocation limit.
    static QByteArray makeThumbnail(const QByteArray &imageData);
};

} // namespace engine_impl
