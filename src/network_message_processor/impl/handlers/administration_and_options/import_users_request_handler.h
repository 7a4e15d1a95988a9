#pragma once

#include "client_server_protocol/administration_and_options/import_users_request.h"
#include "network_message_processor/impl/typed_request_handler.h"
#include "persistent_data_entities/entity_ids/flat_set.h"

class UserToImport;

namespace network_message_processor_impl {

// Creates the users of an import with their room memberships, the rooms that
// add every new user included, without an engine event per change: the
// engines' signals are blocked for the whole import. Afterwards the in-memory
// mirrors of users and memberships (room display names, the UDP relay's room
// members) are refreshed, and every connection of every user that existed
// before gets one data-sync event.
// Entries that cannot be imported are logged and skipped; the import answers
// without error.
class ImportUsersRequestHandler : public TypedRequestHandler<client_server_protocol::ImportUsersRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;

private:
    // Adds the ids of the rooms the new user joined to joinedRoomIds.
    void importUser(const UserToImport &userToImport, FlatSet<qint64> *joinedRoomIds);
    void refreshMirrors(const FlatSet<qint64> &joinedRoomIds);
};

} // namespace network_message_processor_impl
