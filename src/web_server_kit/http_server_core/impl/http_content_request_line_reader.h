#pragma once

#include "web_server_kit/http_server_core/http_request_method.h"
#include "web_server_kit/http_server_core/impl/http_content_abstract_reader.h"

#include <QtCore/QString>

namespace http_server_core_impl {

// The request line: "METHOD SP target SP HTTP/x.y CR LF", at most the line
// limit (32768 bytes unless lowered) with its line end; empty lines before it
// are passed over. Refusals carry their status: 400 for a line that breaks the
// syntax, 414 for a target past half the line limit, 501 for a method word outside the known names (matched
// ignoring case), 505 for a major version other than 1. An absolute-form
// target ("http://host/path?query") is kept in its origin form ("/path?query").
class HttpContentRequestLineReader : public HttpContentAbstractReader
{
public:
    // Empty lines passed over before a request line, so a client cannot keep a
    // connection busy with line ends alone.
    static constexpr int kMaxLeadingEmptyLines = 16;

    HttpContentStage stage() const override { return HttpContentStage::RequestLine; }
    HttpContentReadResult readFrom(QIODevice *device) override;
    bool isFinished() const override { return m_finished; }

    HttpRequestMethod method() const { return m_method; }
    const QString &requestTarget() const { return m_requestTarget; }
    const QString &version() const { return m_version; }

private:
    HttpContentReadResult parse(const QByteArray &line);
    HttpContentReadResult refuseOverlongLine(const QByteArray &start);

    bool m_finished = false;
    int m_emptyLines = 0;
    HttpRequestMethod m_method;
    QString m_requestTarget;
    QString m_version;
};

} // namespace http_server_core_impl
