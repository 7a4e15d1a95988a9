#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// Looks for users whose user name or display name holds a phrase. Answered by
// SearchUserResponse.
//
// Arguments: Int32 request id, String search phrase.
class SearchUserRequest : public Request
{
public:
    // The null request: an empty phrase.
    SearchUserRequest();
    SearchUserRequest(qint32 requestId, const QString &searchPhrase);

    const QString &searchPhrase() const { return m_searchPhrase; }

    // By index; a missing or mistyped argument logs "Wrong args:" at critical
    // level and gives the null request.
    static SearchUserRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // Without the request id.
    QString toString() const override;

private:
    QString m_searchPhrase;
};

} // namespace client_server_protocol
