/*
 * Converts TextMarkupType from a stored number, falling back to TextPlain, and names it for
 * output.
 */
#include "persistent_data_entities/src/text_message/text_markup_type.h"

#include <QtCore/QDebug>

TextMarkupType TextMarkupType::fromInt(int value)
{
    switch (value) {
    // There is no member 0, so fromInt(0) reaches the default, is logged and becomes TextPlain.
    case TextPlain:
    case TextHtml:
    case TextMarkdown:
    case TextCode:
    case TextLatex:
        return TextMarkupType(static_cast<qint8>(value));
    default:
        break;
    }
    qCritical() << "Unexpected value:" << value;
    return TextPlain;
}

QString TextMarkupType::name() const
{
    switch (m_value) {
    case TextPlain:
        return QStringLiteral("TextPlain");
    case TextHtml:
        return QStringLiteral("TextHtml");
    case TextMarkdown:
        return QStringLiteral("TextMarkdown");
    case TextCode:
        return QStringLiteral("TextCode");
    case TextLatex:
        return QStringLiteral("TextLatex");
    // m_value is a plain qint8, so the default catches numbers set through the raw constructor.
    default:
        break;
    }
    qCritical() << "Unexpected m_value:" << int(m_value);
    return QString::number(int(m_value));
}
