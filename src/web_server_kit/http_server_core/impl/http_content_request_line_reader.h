#pragma once

#include "web_server_kit/http_server_core/http_request_method.h"
#include "web_server_kit/http_server_core/impl/http_content_abstract_reader.h"

#include <QtCore/QString>

namespace http_server_core_impl {

// The request line: "METHOD SP target SP version CR LF", at most 32768 bytes
// with its line end. The method word is matched ignoring case; the version is
// kept as any text.
class HttpContentRequestLineReader : public HttpContentAbstractReader
{
public:
    HttpContentStage stage() const override { return HttpContentStage::RequestLine; }
    HttpContentReadResult readFrom(QIODevice *device) override;
    bool isFinished() const override { return m_finished; }

    HttpRequestMethod method() const { return m_method; }
    const QString &requestTarget() const { return m_requestTarget; }
    const QString &version() const { return m_version; }

private:
    bool m_finished = false;
    HttpRequestMethod m_method;
    QString m_requestTarget;
    QString m_version;
};

} // namespace http_server_core_impl
