#pragma once

#include "SettingsSection.h"

#include <QUrl>

#include <functional>

// "Follow Pelmora": a link to each of the maker's profile pages, its icon and "name  handle",
// then one to the maker's web page under its domain. A link hands its address to `openUrl`.
class MakersLinks : public SettingsSection
{
    Q_OBJECT

public:
    explicit MakersLinks(std::function<void(const QUrl &)> openUrl, QWidget *parent = nullptr);

private:
    void addLink(const QString &symbol, const QString &text, const QUrl &url, const QString &objectName);

    std::function<void(const QUrl &)> m_openUrl;
};
