/*
 * Parses and prints four-part version numbers. fromString splits the text at dots and reads each
 * part as a decimal int, so the parts map in order onto major, minor, patch and build. A text it
 * rejects comes back as the default-built null value. The four-argument constructor always makes a
 * non-null value.
 */
#include "qtaux/qtaux_core/values/version.h"

#include <QtCore/QDebug>
#include <QtCore/QStringList>

Version::Version(qint32 major, qint32 minor, qint32 patch, qint32 build)
    : m_isNull(false)
    , m_major(major)
    , m_minor(minor)
    , m_patch(patch)
    , m_build(build)
{
}

Version Version::fromString(const QString &text)
{
    // An empty text splits into one empty part, which then fails toInt and gives null. "1.2.3.4.5"
    // gives five parts, which is rejected here.
    const QStringList parts = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.isEmpty() || parts.size() > 4) {
        qCritical() << "Invalid version format:" << text;
        return Version();
    }
    // Unused trailing parts stay 0.
    qint32 numbers[4] = {0, 0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).toInt(&ok, 10);
        if (!ok) {
            qCritical() << "Invalid version format:" << text;
            return Version();
        }
    }
    return Version(numbers[0], numbers[1], numbers[2], numbers[3]);
}

QString Version::toString() const
{
    return QString::number(m_major) + QLatin1Char('.') + QString::number(m_minor) + QLatin1Char('.')
        + QString::number(m_patch) + QLatin1Char('.') + QString::number(m_build);
}
