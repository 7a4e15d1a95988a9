#include "web_server_kit/http_server_core/impl/unbuffered_temporary_file.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

namespace http_server_core_impl {

namespace unbuffered_temporary_file_util {

// QTemporaryFile's default template, "<temporary directory>/<application
// name>.XXXXXX". Finding the directory resolves every component of its path
// on disk, so it is done again only when TMPDIR or the name changes, not for
// every part of every uploaded form.
QString fileTemplate()
{
    thread_local QString variable;
    thread_local QString applicationName;
    thread_local QString fileTemplate;
    const QString currentVariable = qEnvironmentVariable("TMPDIR");
    const QString currentName = QCoreApplication::applicationName();
    if (fileTemplate.isNull() || currentVariable != variable || currentName != applicationName) {
        variable = currentVariable;
        applicationName = currentName;
        const QString baseName = currentName.isEmpty() ? QStringLiteral("qt_temp") : currentName;
        fileTemplate = QDir::tempPath() + QLatin1Char('/') + baseName + QStringLiteral(".XXXXXX");
    }
    return fileTemplate;
}

} // namespace unbuffered_temporary_file_util

UnbufferedTemporaryFile::UnbufferedTemporaryFile()
    : QTemporaryFile(unbuffered_temporary_file_util::fileTemplate())
{
}

bool UnbufferedTemporaryFile::open(OpenMode mode)
{
    Q_UNUSED(mode);
    return QTemporaryFile::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

} // namespace http_server_core_impl
