#pragma once

#include <QtCore/QString>

// The answer of a permission decision: granted, or denied with an optional
// reason. The reason is what a refused client reads; grants carry none.
class Permission
{
public:
    explicit Permission(bool isGranted, const QString &reason = QString());

    bool isGranted() const { return m_isGranted; }
    const QString &reason() const { return m_reason; }

    // "Permission granted.", "Permission denied." or "Permission denied: "
    // followed by the reason; the text ends with a single full stop, also
    // when the reason brings its own. The reason of a grant is never printed.
    QString toString() const;

    // Both fields equal, the reason compared case-sensitively.
    friend bool operator==(const Permission &a, const Permission &b) = default;

private:
    bool m_isGranted;
    QString m_reason;
};
