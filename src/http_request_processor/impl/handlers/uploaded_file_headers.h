#pragma once

#include <QtCore/QString>

class HttpHeaders;

namespace http_request_processor_impl {

// The headers a file that a user uploaded goes out with, so that a browser
// shows it as a file and never runs it as a page of this server, where its
// script would carry the viewer's session. Every such file gets "nosniff" and
// a policy that runs no script; a type a browser can run script from goes
// out as a download, everything else stays inline.
class UploadedFileHeaders
{
public:
    // Runs no script. Inline styles are let through for the browser's own
    // image page; "allow-same-origin" lets the browser's media page fetch
    // the rest of a video or sound with the session (its cookie is
    // same-site only).
    static const QString kContentSecurityPolicy;
    // Browsers block their PDF viewer in a sandbox, so a PDF keeps this
    // server's origin; no script of the page's own may run there either.
    static const QString kPdfContentSecurityPolicy;

    // True when a browser could run script from the file: by its content
    // type (any case, parameters ignored: HTML, XHTML, SVG, XML and the
    // other XML kinds, XSL, JavaScript, multipart, Flash) or by its name's
    // extension (.html, .svg, .xml, .js and the like).
    static bool canRunScript(const QString &contentType, const QString &fileName);

    // "inline" or, for a download, "attachment", then "; filename=" and the
    // name quoted: control characters dropped, '"' and '\' escaped, so that
    // no name can end the header early.
    static QString contentDisposition(const QString &fileName, bool asDownload);

    // Sets Content-Type, Content-Disposition, X-Content-Type-Options and
    // Content-Security-Policy for a file of that type and name.
    static void applyTo(HttpHeaders *headers, const QString &contentType, const QString &fileName);
};

} // namespace http_request_processor_impl
