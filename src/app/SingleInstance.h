#pragma once

#include <QHash>
#include <QLocalServer>
#include <QObject>
#include <QStringList>

class QLocalSocket;

// One Pelmora per user. The first launch listens on a local socket in the user's runtime folder,
// open to the user alone; a later launch hands the running one its pelmora-mac: URLs, or
// "reopen" when it has none, and exits. Only those messages are accepted: a line longer than
// `maxMessageLength` ends its connection, and any other line is dropped.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype maxMessageLength = 2048;
    static const QString reopenMessage;

    explicit SingleInstance(QObject *parent = nullptr);

    static QString socketPath();
    static bool isAcceptable(const QString &message);

    // Becomes the running instance; false when another one answers on the socket. A socket left
    // behind by an instance that ended without closing it is replaced.
    bool listen();
    // Hands the messages to the running instance and waits until they are written: for a launch
    // that exits next, before its event loop runs.
    static bool send(const QStringList &messages);

Q_SIGNALS:
    void urlReceived(const QString &url);
    void reopenRequested();

private:
    void accept();
    void read(QLocalSocket *socket);

    QLocalServer m_server;
    QHash<QLocalSocket *, QByteArray> m_pending;
};
