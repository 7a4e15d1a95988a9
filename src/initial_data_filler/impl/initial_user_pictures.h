#pragma once

#include <QtCore/QByteArray>

namespace initial_data_filler_impl {

// The image bytes of the three built-in users' pictures.
struct InitialUserPictures
{
    QByteArray adminPicture;
    QByteArray bobPicture;
    QByteArray alicePicture;
};

// The pictures compiled into the program, read on the first call and kept for
// the life of the process. A picture that cannot be read is empty. Main
// thread only.
const InitialUserPictures &readInitialUserPictures();

} // namespace initial_data_filler_impl
