#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"

namespace client_server_protocol {

// Answers TransmitVideoFrameRequest. Carries no error: a response read always
// has NoError.
//
// Argument: Int32 request id.
class TransmitVideoFrameResponse : public Response
{
public:
    // The null response.
    TransmitVideoFrameResponse();
    explicit TransmitVideoFrameResponse(qint32 requestId);

    // By index; a missing or mistyped request id logs "Wrong args:" at
    // critical level and gives the null response. Further arguments are
    // ignored.
    static TransmitVideoFrameResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;
};

} // namespace client_server_protocol
