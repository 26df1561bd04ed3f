#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// The maker's web page and profile pages, the addresses of the "Follow Pelmora" links. Constants
// of the build, kept here in one place.
namespace Social {

struct Account
{
    QString id;
    QString name;   // the service
    QString handle; // the maker's name on it
    QUrl url;
    QString symbol;
};

struct Site
{
    QUrl url;
    QString domain;
};

const Site &site();
// Instagram, TikTok, Pinterest and Threads, in that order.
const QList<Account> &accounts();

} // namespace Social
