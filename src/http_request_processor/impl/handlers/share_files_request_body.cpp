/*
 * Turns a multipart share request into its message text and its files. fromHttpRequest finds the
 * JSON message part and reads its "content" string, then collects every file part in body order;
 * each file part must carry a Content-SHA1 header. SharedFile holds one part's file name, its
 * decoded checksum and the shared temporary file. Each failure writes an error reply into the
 * caller's JsonResponse and returns a null body; only a complete parse clears m_isNull.
 */
#include "http_request_processor/impl/handlers/share_files_request_body.h"

#include "http_request_processor/impl/json_body_shape.h"

#include "web_server_kit/http_server_core/http_multipart_form_part.h"
#include "web_server_kit/http_server_core/http_request.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryFile>

namespace http_request_processor_impl {

// Only this constructor clears m_isNull; the default one makes the null file.
SharedFile::SharedFile(const QString &fileName, const QByteArray &fileChecksum, const QSharedPointer<QFile> &file)
    : m_isNull(false)
    , m_fileName(fileName)
    , m_fileChecksum(fileChecksum)
    , m_file(file)
{
}

SharedFile SharedFile::fromPart(const HttpMultipartFormPart &part)
{
    // objectCast gives null when the part's content is a device other than a QFile, and such a
    // part becomes the null file.
    const QSharedPointer<QFile> file = part.content.objectCast<QFile>();
    if (!file) {
        return SharedFile();
    }
    // The kit's temporary files may have no name in the file system yet;
    // one is needed to copy the file and to read it again for every room.
    if (auto *temporaryFile = qobject_cast<QTemporaryFile *>(file.data())) {
        if (temporaryFile->fileName().isEmpty()) {
            return SharedFile();
        }
    }
    // The header holds hex text; fromHex turns it into the raw digest bytes that the file's hash
    // is later compared with.
    const QByteArray checksum =
        QByteArray::fromHex(part.headers.header(QStringLiteral("Content-SHA1")).toLatin1());
    return SharedFile(fileNameOf(part.headers.contentDisposition()), checksum, file);
}

QString SharedFile::fileNameOf(const QString &contentDisposition)
{
    // Static, so the pattern is built once. \b together with the required '=' keeps "xfilename="
    // and "filename*=" from matching. 'form-data; filename="a b.pdf"' gives "a b.pdf", and
    // 'filename=a.pdf; size=3' gives "a.pdf".
    static const QRegularExpression pattern(QStringLiteral("\\bfilename\\s*=\\s*(?:\"([^\"]*)\"|([^;\\s]+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(contentDisposition);
    if (!match.hasMatch()) {
        return QString();
    }
    const QString quoted = match.captured(1);
    // For filename="" the quoted group is empty and the other group did not take part, so the name
    // is empty and the part is no file part.
    return quoted.isEmpty() ? match.captured(2) : quoted;
}

bool SharedFile::isFilePart(const HttpMultipartFormPart &part)
{
    // A part with a file name but no body is not a file part. Since findMessagePart also needs a
    // body, it is not the message part either.
    return part.hasContent() && !fileNameOf(part.headers.contentDisposition()).isEmpty();
}

QString SharedFile::toString() const
{
    if (m_isNull) {
        return QStringLiteral("[Null]");
    }
    // The checksum is printed as hex, and a missing file shows size -1.
    return QStringLiteral("SharedFile[m_fileName=%1, m_fileChecksum=%2, m_file.size()=%3]")
        .arg(m_fileName, QString::fromLatin1(m_fileChecksum.toHex()))
        .arg(m_file ? m_file->size() : -1);
}

ShareFilesRequestBody ShareFilesRequestBody::fromHttpRequest(const HttpRequest &request, JsonResponse *outcome)
{
    const QList<HttpMultipartFormPart> &parts = request.multipartFormParts();
    if (parts.isEmpty()) {
        *outcome = JsonResponse::badRequest(QStringLiteral("Empty request body"));
        return ShareFilesRequestBody();
    }
    // Files are looked at only after the message text has parsed, so a bad message stops the parse
    // first.
    const HttpMultipartFormPart *messagePart = findMessagePart(parts);
    if (!messagePart) {
        *outcome = JsonResponse::badRequest(QStringLiteral("Message part not found"));
        return ShareFilesRequestBody();
    }
    ShareFilesRequestBody body;
    body.m_text = readMessageText(*messagePart, outcome);
    if (!outcome->isOk()) {
        return ShareFilesRequestBody();
    }
    for (const HttpMultipartFormPart &part : parts) {
        if (!SharedFile::isFilePart(part)) {
            continue;
        }
        // One file part without the header refuses the whole body, even after earlier files were
        // taken.
        if (part.headers.header(QStringLiteral("Content-SHA1")).isEmpty()) {
            *outcome = JsonResponse::badRequest(QStringLiteral("Attachment hash required"));
            return ShareFilesRequestBody();
        }
        // fromPart may still give a null file; it is kept in the list and refused later by the
        // handler with 500.
        body.m_files.append(SharedFile::fromPart(part));
    }
    // A body with no file parts is accepted and shares only the text.
    body.m_isNull = false;
    return body;
}

const HttpMultipartFormPart *ShareFilesRequestBody::findMessagePart(const QList<HttpMultipartFormPart> &parts)
{
    for (const HttpMultipartFormPart &part : parts) {
        // File parts and parts without a body are skipped, so a JSON part that carries a filename
        // is never taken as the message.
        if (SharedFile::isFilePart(part) || !part.hasContent()) {
            continue;
        }
        const QString contentType = part.headers.contentType().trimmed();
        // startsWith lets parameters through, for example "application/json; charset=utf-8".
        if (contentType.startsWith(QStringLiteral("application/json"), Qt::CaseInsensitive)) {
            return &part;
        }
    }
    return nullptr;
}

QString ShareFilesRequestBody::readMessageText(const HttpMultipartFormPart &part, JsonResponse *outcome)
{
    QIODevice *device = part.content.data();
    // The size is checked on the device before anything is read. A 9 MiB part is refused with 400
    // without being read.
    if (device && device->size() > kMaxMessagePartSize) {
        *outcome = JsonResponse::badRequest(QStringLiteral("Text message part too large"));
        return QString();
    }
    // Reads from the start, whatever the device's position; a missing device or a failed seek
    // counts as an empty part.
    const QByteArray bytes = device && device->seek(0) ? device->readAll() : QByteArray();
    if (bytes.isEmpty()) {
        *outcome = JsonResponse::badRequest(QStringLiteral("Empty text message part"));
        return QString();
    }
    // Parsed on the thread that serves everyone: as bounded as any JSON body.
    if (!JsonBodyShape::fitsWebApiBounds(bytes)) {
        *outcome = JsonResponse(HttpResponseStatusCode(413), JsonBodyShape::webApiRefusalText());
        return QString();
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Only text that does not parse is refused. A top-level array, or an object without "content",
    // gives empty text.
    if (document.isNull()) {
        *outcome = JsonResponse::jsonParseError(error);
        return QString();
    }
    *outcome = JsonResponse();
    // A "content" value that is not a string also gives empty text.
    return document.object().value(QStringLiteral("content")).toString();
}

QString ShareFilesRequestBody::toString() const
{
    if (m_isNull) {
        return QStringLiteral("[Null]");
    }
    QStringList files;
    for (const SharedFile &file : m_files) {
        files.append(file.toString());
    }
    return QStringLiteral("ShareFilesRequestBody[m_text.size()=%1, m_files=(%2)]")
        .arg(m_text.size())
        .arg(files.join(QStringLiteral(", ")));
}

} // namespace http_request_processor_impl
