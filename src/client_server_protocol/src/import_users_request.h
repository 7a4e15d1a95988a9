#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/impl/user_to_import.h"
#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// An administrator creates many users at once, with their room memberships.
// Answered by ImportUsersResponse.
//
// Arguments: Int32 request id, ByteArray users to import (a list of
// UserToImport records, each holding a plain password).
class ImportUsersRequest : public Request
{
public:
    // The null request: no users.
    ImportUsersRequest();
    ImportUsersRequest(qint32 requestId, const QList<UserToImport> &usersToImport);

    const QList<UserToImport> &usersToImport() const { return m_usersToImport; }

    // Read in sequence. A failed read, or list bytes holding a record that does
    // not read, logs "Wrong args:" (without the list, which holds passwords) at
    // critical level and gives the null request.
    static ImportUsersRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // Only the number of users.
    QString toString() const override;

private:
    QList<UserToImport> m_usersToImport;
};

} // namespace client_server_protocol
