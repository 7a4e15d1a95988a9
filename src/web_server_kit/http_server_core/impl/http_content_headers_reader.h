#pragma once

#include "web_server_kit/http_server_core/http_headers.h"
#include "web_server_kit/http_server_core/impl/http_content_abstract_reader.h"

namespace http_server_core_impl {

// The header block up to its empty line: lines of at most the line limit
// (32768 bytes unless lowered) each and as much together, line ends included
// (past either: 431). Every line
// ends in CR LF and reads "name:value": the name a token, the value without
// NUL, CR, LF or other control bytes but tab, stripped of the spaces and tabs
// around it. Anything else, a folded line among it, is refused with 400.
// Repeated names are all kept, in order.
class HttpContentHeadersReader : public HttpContentAbstractReader
{
public:
    HttpContentStage stage() const override { return HttpContentStage::Headers; }
    HttpContentReadResult readFrom(QIODevice *device) override;
    bool isFinished() const override { return m_finished; }

    HttpHeaders takeHeaders() { return std::move(m_headers); }
    // Bytes read so far: every header line and the empty line, line ends included.
    qint64 blockSize() const { return m_blockSize; }

private:
    HttpContentReadResult addHeaderLine(const QByteArray &line);

    bool m_finished = false;
    HttpHeaders m_headers;
    qint64 m_blockSize = 0;
};

} // namespace http_server_core_impl
