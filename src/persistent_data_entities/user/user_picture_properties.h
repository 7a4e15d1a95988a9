#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

// The properties of a user picture. It has no members yet; its byte form is
// empty and any stored bytes read as this record.
class UserPictureProperties
{
public:
    QByteArray toByteArray() const;
    [[nodiscard]] static UserPictureProperties fromByteArray(const QByteArray &bytes);
    // "UserPictureProperties[]".
    QString toString() const;
};
