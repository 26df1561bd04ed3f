#pragma once

#include <QCoroTask>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>



// "Check for Updates…": reads the release feed at the setting "updateFeedURL", a small JSON
// document {"version": "1.2.0", "url": "https://…"}, compares its version with this one and tells
// the user, with a button that opens the release's page. It never downloads or runs anything.
// With no feed configured it tells that updates come with the package.
class UpdateCheck : public QObject
{
    Q_OBJECT

public:
    struct Result
    {
        enum class Kind { NoFeed, UpToDate, Newer, Failed };
        Kind kind = Kind::Failed;
        QString version;
        QUrl page;
    };
    using Opener = std::function<void(const QUrl &)>;

    explicit UpdateCheck(QObject *parent = nullptr);

    static QCoro::Task<Result> check(QString installedVersion);
    // A feed's answer against the installed version, with the version number as parsed; a feed
    // without a version number of a sane length, or whose page is not a web address, has failed.
    static Result read(const QByteArray &feed, const QString &installedVersion);
    static QString message(const Result &result, const QString &installedVersion);

    // Checks and tells the user in a window of its own, which stays open while the user reads.
    void run();
    QMessageBox *notice() const { return m_notice; }
    // What opens a release's page; the desktop's browser unless replaced.
    void setOpener(Opener opener) { m_open = std::move(opener); }

Q_SIGNALS:
    void finished();

private:
    QCoro::Task<> runTask();
    void tell(const Result &result);

    QPointer<QMessageBox> m_notice;
    Opener m_open;
    bool m_running = false;
};
