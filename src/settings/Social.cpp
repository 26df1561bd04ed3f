/*
 * Holds the site and the profile accounts as function-local statics, built on the first call and
 * returned by const reference for the rest of the run.
 */
#include "Social.h"

namespace Social {

const Site &site()
{
    // Local static initialisation is thread-safe in C++11, so concurrent first calls still build
    // it only once.
    static const Site site{QUrl(QStringLiteral("https://pelmora.app")), QStringLiteral("pelmora.app")};
    return site;
}

const QList<Account> &accounts()
{
    // Each entry gives the id, the service name, the handle, the profile URL and a symbol name, in
    // Account's field order.
    static const QList<Account> accounts{
        {QStringLiteral("instagram"), QStringLiteral("Instagram"), QStringLiteral("@pelmora.app"),
         QUrl(QStringLiteral("https://www.instagram.com/pelmora.app")), QStringLiteral("camera")},
        {QStringLiteral("tiktok"), QStringLiteral("TikTok"), QStringLiteral("@pelmora.app"),
         QUrl(QStringLiteral("https://www.tiktok.com/@pelmora.app")), QStringLiteral("music.note")},
        {QStringLiteral("pinterest"), QStringLiteral("Pinterest"), QStringLiteral("pelmoraapp"),
         QUrl(QStringLiteral("https://www.pinterest.com/pelmoraapp")), QStringLiteral("pin")},
        {QStringLiteral("threads"), QStringLiteral("Threads"), QStringLiteral("@pelmora.app"),
         QUrl(QStringLiteral("https://www.threads.net/@pelmora.app")), QStringLiteral("at")},
    };
    return accounts;
}

} // namespace Social
