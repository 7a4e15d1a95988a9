#pragma once

#include "http_request_processor/impl/json_response.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

class HttpMultipartFormPart;
class HttpRequest;
class QFile;

namespace http_request_processor_impl {

// One uploaded file of a share: the part's file name as sent, the SHA-1 the
// client declared for it, and the part's temporary file, which lives as long
// as any copy of this value holds it.
class SharedFile
{
public:
    // The null file.
    SharedFile() = default;
    SharedFile(const QString &fileName, const QByteArray &fileChecksum, const QSharedPointer<QFile> &file);

    // The file of a file part. Null when the part has no usable file.
    static SharedFile fromPart(const HttpMultipartFormPart &part);

    // The "filename" parameter of a Content-Disposition value: the first
    // filename= (any case, not filename*=) followed by a quoted text or a run
    // of characters other than ";" and white space; the quoted text when it
    // is not empty, else the run. Empty when there is none.
    static QString fileNameOf(const QString &contentDisposition);
    // The part has a file name and a non-empty body.
    static bool isFilePart(const HttpMultipartFormPart &part);

    bool isNull() const { return m_isNull; }
    const QString &fileName() const { return m_fileName; }
    const QByteArray &fileChecksum() const { return m_fileChecksum; }
    const QSharedPointer<QFile> &file() const { return m_file; }

    QString toString() const;

private:
    bool m_isNull = true;
    QString m_fileName;
    QByteArray m_fileChecksum;
    QSharedPointer<QFile> m_file;
};

// The multipart body of a share: the text of its JSON message part and its
// files in body order.
class ShareFilesRequestBody
{
public:
    // Messages larger than this are refused rather than read into memory;
    // the protocol could not carry them anyway.
    static constexpr qint64 kMaxMessagePartSize = 8 * 1024 * 1024;

    // The null body.
    ShareFilesRequestBody() = default;

    // Parses the request's parts; *outcome becomes 200, or the error reply
    // with a null body. Nothing is created here.
    static ShareFilesRequestBody fromHttpRequest(const HttpRequest &request, JsonResponse *outcome);
    // The first part that is no file part, has a body and whose Content-Type
    // starts with "application/json" (any case); null when there is none.
    static const HttpMultipartFormPart *findMessagePart(const QList<HttpMultipartFormPart> &parts);
    // The "content" string of the message part's JSON object; *outcome 200 or an error.
    static QString readMessageText(const HttpMultipartFormPart &part, JsonResponse *outcome);

    bool isNull() const { return m_isNull; }
    const QString &text() const { return m_text; }
    const QList<SharedFile> &files() const { return m_files; }

    QString toString() const;

private:
    bool m_isNull = true;
    QString m_text;
    QList<SharedFile> m_files;
};

} // namespace http_request_processor_impl
