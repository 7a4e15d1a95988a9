#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/request.h"

namespace client_server_protocol {

// An administrator has a test mail sent through the stored outgoing-mail
// settings. Answered by SendTestEmailResponse.
//
// Arguments: Int32 request id, String recipient address.
class SendTestEmailRequest : public Request
{
public:
    // The null request: no address.
    SendTestEmailRequest();
    SendTestEmailRequest(qint32 requestId, const QString &recipientEmailAddress);

    const QString &recipientEmailAddress() const { return m_recipientEmailAddress; }

    // In sequence, both required; a failed read logs "Wrong args:" at critical
    // level and gives the null request.
    static SendTestEmailRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // Every label even when null.
    QString toString() const override;

private:
    QString m_recipientEmailAddress;
};

} // namespace client_server_protocol
