#pragma once

#include <QtCore/QString>

// A four-part version number major.minor.patch.build. The default value is
// null and holds 0.0.0.0.
class Version
{
public:
    Version() = default;
    Version(qint32 major, qint32 minor, qint32 patch, qint32 build);

    // One to four "."-separated signed decimal numbers; missing parts are 0
    // ("2.6" gives 2.6.0.0). More than four parts, an empty part or a part
    // that is not a 32-bit number logs "Invalid version format:" at critical
    // level and gives the null value.
    static Version fromString(const QString &text);

    bool isNull() const { return m_isNull; }
    qint32 major() const { return m_major; }
    qint32 minor() const { return m_minor; }
    qint32 patch() const { return m_patch; }
    qint32 build() const { return m_build; }

    // "major.minor.patch.build" in decimal; the null value prints "0.0.0.0".
    QString toString() const;

private:
    bool m_isNull = true;
    qint32 m_major = 0;
    qint32 m_minor = 0;
    qint32 m_patch = 0;
    qint32 m_build = 0;
};
