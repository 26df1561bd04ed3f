#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The messages of one connection to the running instance, one a line of UTF-8: a pelmora-mac:
// URL that names a command, or "reopen". Any other line is dropped; a line longer than
// `maxLength` overflows the reader, and the connection ends.
class MessageReader
{
public:
    static constexpr qsizetype maxLength = 2048;
    static const QString reopen;

    static bool accepts(const QString &message);
    // A message with no control character: one that stays one line.
    static bool sendable(const QString &message);
    // What a launch writes for its messages: each sendable one on a line of its own.
    static QByteArray lines(const QStringList &messages);

    // The messages the bytes complete, in order, the accepted ones only.
    QStringList read(const QByteArray &bytes);
    bool overflowed() const { return m_pending.size() > maxLength; }

private:
    QByteArray m_pending;
};
