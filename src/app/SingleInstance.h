#pragma once

#include "MessageReader.h"

#include <QHash>
#include <QLocalServer>
#include <QObject>
#include <QStringList>

#include <optional>

class QLocalSocket;

// One Pelmora per user. A launch takes an exclusive lock on a file in the user's runtime folder,
// held for the life of the process: the holder listens on a socket beside it, open to the user
// alone; a later launch hands the holder its pelmora-mac: URLs, or "reopen" when it has none, and
// exits. Only those messages are taken (MessageReader).
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Claim {
        // This launch holds the lock and listens.
        Listening,
        // This launch runs without the socket (problem() says why): nothing can reach it.
        Alone,
        // Another launch holds the lock: hand over to it with send().
        Another,
        // Another launch holds the lock but has no socket to reach it by (problem() says why).
        Unreachable,
    };

    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // Empty when the user has no runtime folder of their own.
    static QString socketPath();

    Claim claim();
    // Why this launch runs alone or cannot reach the running one; empty otherwise.
    QString problem() const { return m_problem; }

    // Hands the messages to the instance that holds the lock, waiting a while for it to listen,
    // until they are written: for a launch that exits next, before its event loop runs. Only the
    // sendable messages go (MessageReader::lines).
    static bool send(const QStringList &messages);

    // This launch's start: empty when it goes on as the running Pelmora, listening or alone;
    // otherwise its exit code, having handed over its URLs (or "reopen") to the running one. What
    // keeps it from listening or handing over is told on stderr.
    std::optional<int> start(const QStringList &urls);

Q_SIGNALS:
    void urlReceived(const QString &url);
    void reopenRequested();

private:
    void accept();
    void read(QLocalSocket *socket);

    int m_lock = -1;
    QString m_problem;
    QLocalServer m_server;
    QHash<QLocalSocket *, MessageReader> m_readers;
};
