#pragma once

#include <QString>

// Text with the spaces and tabs at both ends removed; line breaks stay, unlike QString::trimmed().
inline QString trimmedSpacesAndTabs(const QString &text)
{
    auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// Text for a button, a check box or a menu item that shows it as it is: there a single "&" would
// mark the next letter as the shortcut key and disappear.
inline QString verbatimLabel(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}
