#pragma once
// Conversions between text and numbers, as the window reads and writes them.
#include <QString>
#include <optional>

// The lenient reading: blanks (spaces, tabs, line breaks) removed, then an optional
// sign, digits, decimal point and exponent (E or D), or &H / &O digits; stops at the
// first character that can't continue the number; no number reads as 0.
double lenientNumber(const QString &text);

// To a 16-bit signed integer, rounded to the nearest with halves to even; nothing
// when out of range or not finite.
std::optional<qint16> toInt16(double value);

// Plain decimal text: integral values as digits with a leading "-" when negative.
QString numberText(double value);

// The strict conversion: the whole text (surrounding blanks allowed) must be a
// number in the user's locale or in the C locale, or &H / &O digits.
std::optional<double> strictNumber(const QString &text);
