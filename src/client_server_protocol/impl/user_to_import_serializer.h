#pragma once

#include "client_server_protocol/impl/user_to_import.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>

namespace client_server_protocol_impl {

// The byte form of a UserToImport: empty for the null record, else an ArgList
// of String user name, String password, Int8 status, Bool admin flag,
// ByteArray properties, Int64List room ids and Int64List moderated room ids
// (both ascending). A list is an ArgList with one ByteArray per record.
//
// The readers never log: whether an import that names no valid user is an
// error is for the import to decide.
//
// Stateless; any thread.
class UserToImportSerializer
{
public:
    UserToImportSerializer() = delete;

    // Empty bytes give the null record and true. Bytes that are no ArgList or
    // whose first seven elements are missing or of another type give false,
    // *userToImport unchanged. Room ids are sorted and rid of repeats; an
    // unknown status reads as Suspended (with its own log).
    static bool fromByteArray(const QByteArray &bytes, UserToImport *userToImport);
    // Lenient: bytes that are no ArgList give an empty list and true; an
    // element that is no ByteArray reads as a null record and ends the list.
    // False, *usersToImport unchanged, only when a ByteArray element does not
    // decode.
    static bool fromByteArray(const QByteArray &bytes, QList<UserToImport> *usersToImport);

    static QByteArray toByteArray(const UserToImport &userToImport);
    static QByteArray toByteArray(const QList<UserToImport> &usersToImport);
};

} // namespace client_server_protocol_impl
