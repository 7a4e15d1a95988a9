// The property and permission blobs of users, rooms and memberships, which
// clients send inside protocol messages. The first byte picks the reader; the
// rest is the blob. Whatever was read must write back into a canonical form
// that reads back to the same record.
#include "persistent_data_entities/permissions/global_permissions.h"
#include "persistent_data_entities/permissions/room_permissions.h"
#include "persistent_data_entities/room/room_properties.h"
#include "persistent_data_entities/room/user_to_room_relation_properties.h"
#include "persistent_data_entities/user/user_properties.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdint>
#include <cstdlib>

namespace {

void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

template<typename T>
void checkCanonical(const QByteArray &blob)
{
    const QByteArray once = T::fromByteArray(blob).toByteArray();
    const QByteArray twice = T::fromByteArray(once).toByteArray();
    if (once != twice) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QtMessageHandler previous = qInstallMessageHandler(silence);
    (void)previous;
    if (size == 0) {
        return 0;
    }
    const QByteArray blob(reinterpret_cast<const char *>(data) + 1, static_cast<qsizetype>(size - 1));
    switch (data[0] % 5) {
    case 0:
        checkCanonical<GlobalPermissions>(blob);
        break;
    case 1:
        checkCanonical<RoomPermissions>(blob);
        break;
    case 2: {
        checkCanonical<UserProperties>(blob);
        const UserProperties read = UserProperties::fromByteArray(blob);
        if (!(UserProperties::fromByteArray(read.toByteArray()) == read)) {
            std::abort();
        }
        (void)read.toString();
        break;
    }
    case 3:
        checkCanonical<RoomProperties>(blob);
        (void)RoomProperties::fromByteArray(blob).toString();
        break;
    default:
        checkCanonical<UserToRoomRelationProperties>(blob);
        (void)UserToRoomRelationProperties::fromByteArray(blob).toString();
        break;
    }
    return 0;
}
