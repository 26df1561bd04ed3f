/*
 * Frames messages as UTF-8 lines. Senders drop any message holding a control character, so each
 * stays one line, and the reader splits its buffered bytes on line feeds and keeps only accepted
 * lines.
 */
#include "MessageReader.h"

#include "UrlCommands.h"

#include <algorithm>

const QString MessageReader::reopen = QStringLiteral("reopen");

bool MessageReader::accepts(const QString &message)
{
    return message == reopen || (message.size() <= maxLength && UrlCommands::parse(message));
}

bool MessageReader::sendable(const QString &message)
{
    return std::none_of(message.cbegin(), message.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

QByteArray MessageReader::lines(const QStringList &messages)
{
    QByteArray bytes;
    for (const QString &message : messages) {
        if (sendable(message))
            bytes += message.toUtf8() + '\n';
    }
    return bytes;
}

QStringList MessageReader::read(const QByteArray &bytes)
{
    QStringList messages;
    // Once the unfinished line has grown past maxLength, every later call returns nothing.
    if (overflowed())
        return messages;
    // Bytes after the last line feed wait in m_pending: "reopen\nre" returns ["reopen"] and keeps
    // "re" for the next call.
    m_pending += bytes;
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QString message = QString::fromUtf8(m_pending.left(end));
        m_pending.remove(0, end + 1);
        if (accepts(message))
            messages.append(message);
    }
    return messages;
}
