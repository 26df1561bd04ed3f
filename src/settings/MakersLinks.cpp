/*
 * Fills the follow section with one flat link button per account from Social::accounts(), in that
 * order, then one for the site. Each button's icon and text take the palette's link colour, and
 * its tooltip shows the address. A click passes the URL to the openUrl callback given at
 * construction.
 */
#include "MakersLinks.h"

#include "Social.h"
#include "common/Text.h"
#include "views/Symbols.h"

#include <QToolButton>

MakersLinks::MakersLinks(std::function<void(const QUrl &)> openUrl, QWidget *parent)
    : SettingsSection(QStringLiteral("Follow Pelmora"), QStringLiteral("followSection"), parent)
    , m_openUrl(std::move(openUrl))
{
    for (const Social::Account &account : Social::accounts())
        addLink(account.symbol, account.name + QStringLiteral("  ") + account.handle, account.url,
                QStringLiteral("link_") + account.id);
    addLink(QStringLiteral("globe"), Social::site().domain, Social::site().url, QStringLiteral("link_site"));
}

void MakersLinks::addLink(const QString &symbol, const QString &text, const QUrl &url, const QString &objectName)
{
    auto *link = new QToolButton(this);
    link->setObjectName(objectName);
    link->setAutoRaise(true);
    link->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Icon and text in the colour of links.
    const QColor colour = palette().color(QPalette::Link);
    // The colour is baked into the pixmap when the link is made, so a later palette change leaves
    // the icon as it was.
    link->setIcon(Symbols::pixmap(symbol, 16, colour, devicePixelRatio()));
    link->setText(verbatimLabel(text));
    link->setToolTip(url.toString());
    link->setCursor(Qt::PointingHandCursor);
    QPalette colours = link->palette();
    // The text gets the same colour through the button's own palette, as its ButtonText role.
    colours.setColor(QPalette::ButtonText, colour);
    link->setPalette(colours);
    connect(link, &QToolButton::clicked, this, [this, url] { m_openUrl(url); });
    addRow(link);
}
