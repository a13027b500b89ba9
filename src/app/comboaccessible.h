#pragma once
// Screen readers on Linux get an editable combo box's text as its name, so
// the font, colour and size boxes would be read as "Arial", "Black" and "10".
// This accessible interface gives a combo box its accessible name as its name
// (its text where it has none), its text as the value, and the open-list action.
class QObject;
class QAccessibleInterface;
class QString;

QAccessibleInterface *namedComboAccessible(const QString &className, QObject *object);
