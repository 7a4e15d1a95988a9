#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/response.h"

namespace client_server_protocol {

// The answer to SendTestEmailRequest: an empty error text when the test mail
// went out, else why it did not. The outcome travels in the text alone: no
// ResponseError travels, and a read message holds NoError.
//
// Arguments: Int32 request id, String error text.
class SendTestEmailResponse : public Response
{
public:
    // The null response: an empty text.
    SendTestEmailResponse();
    SendTestEmailResponse(qint32 requestId, const QString &errorText);

    const QString &errorText() const { return m_errorText; }

    // In sequence, both required; a failed read logs "Wrong args:" at critical
    // level and gives the null response.
    static SendTestEmailResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    QString m_errorText;
};

} // namespace client_server_protocol
