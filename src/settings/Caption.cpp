/*
 * Sets up a label as a form caption: display face, placeholder colour, word-wrapped, plain text.
 */
#include "Caption.h"

#include "views/Fonts.h"

Caption::Caption(const QString &text, const QString &objectName, QWidget *parent, qreal size)
    : QLabel(text, parent)
{
    setObjectName(objectName);
    setFont(displayFont(size, QFont::Normal));
    setForegroundRole(QPalette::PlaceholderText);
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
}
