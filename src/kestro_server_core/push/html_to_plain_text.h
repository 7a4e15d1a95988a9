#pragma once

#include <QtCore/QString>

// Reduces HTML to the plain text a push notification can show: tags are
// dropped (with their attributes), character references are replaced when
// decodeEntities is set, and everything else is kept as written. No block
// layout, no white-space folding: "<br>" yields nothing, a line feed stays.
//
// A reference runs from its "&" through the first ";" after it, or to the
// end of the text; one that cannot be decoded stays as written. A "<" without
// a later ">" drops the rest of the text.
//
// Stateless; safe from any thread.
QString htmlToPlainText(const QString &html, bool decodeEntities);

// The text of one character reference given from its "&" to its end (the
// closing ";" optional): the 253 named entities of XHTML 1.0 (case-sensitive),
// or a decimal ("&#65;") or hexadecimal ("&#x41;", "&#X41;") code point from 1
// to U+10FFFF. An empty string when the reference cannot be decoded; a code
// point of a lone surrogate cannot be decoded either.
QString decodeHtmlEntity(const QString &reference);
