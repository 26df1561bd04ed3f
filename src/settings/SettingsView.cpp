/*
 * Assembles the settings form inside a scroll area: a vertical stack of groups, each built on the
 * same model, then a plain-text credits line and a stretch that keeps everything at the top. The
 * scroll area sizes the form to its width and never scrolls sideways. Showing the view starts the
 * model. The artist picker is created on request and held through a guarded pointer, so the hide
 * handler can close it if it is still open.
 */
#include "SettingsView.h"

#include "AlertsSection.h"
#include "ArtistPicker.h"
#include "BigNumberSection.h"
#include "LoginAndCityGroup.h"
#include "MakersLinks.h"
#include "PhotographsSection.h"
#include "PicturesSection.h"
#include "PositionSection.h"
#include "ShadeSection.h"
#include "TextSection.h"
#include "WallpaperSection.h"
#include "WorldClocksSection.h"
#include "model/WeatherModel.h"
#include "pictures/Gallery.h"
#include "platform/BackgroundSettings.h"
#include "platform/Endpoints.h"
#include "views/Fonts.h"
#include "views/WheelNeedsFocus.h"

#include <QBoxLayout>
#include <QHideEvent>
#include <QLabel>

SettingsView::SettingsView(WeatherModel &model, SettingsServices services, QWidget *parent)
    : QScrollArea(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("settingsView"));
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // The wheel scrolls the form; it changes a picker or a slider only once the user focused it.
    new WheelNeedsFocus(this);

    auto *form = new QWidget(this);
    form->setObjectName(QStringLiteral("settingsForm"));
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(14);

    StoredSettings &settings = model.settings();
    // The services are split here: the login functions go to the first group, the whole set to the
    // photographs section, and only the URL opener to the links.
    layout->addWidget(new LoginAndCityGroup(model, services.opensAtLogin, services.applyOpenAtLogin, form));
    auto *pictures = new PicturesSection(model, form);
    // The pictures section only signals; the view opens the picker, which places it over the
    // window.
    connect(pictures, &PicturesSection::artistsRequested, this, &SettingsView::showArtists);
    layout->addWidget(pictures);
    layout->addWidget(new PhotographsSection(model, services, form));
    layout->addWidget(new TextSection(model, form));
    layout->addWidget(new PositionSection(model, form));
    layout->addWidget(new ShadeSection(model, form));
    layout->addWidget(new BigNumberSection(settings, form));
    layout->addWidget(new WallpaperSection(model, BackgroundSettings::forThisSession(), form));
    layout->addWidget(new WorldClocksSection(settings, form));
    layout->addWidget(new MakersLinks(services.openUrl, form));
    layout->addWidget(new AlertsSection(model, form));

    // The credits are computed once, from the paintings and photos together, when the form is
    // built.
    auto *credits = new QLabel(creditsText(Gallery::paintings() + Gallery::photos(), Endpoints::forecastProviderDomain()),
                               form);
    credits->setObjectName(QStringLiteral("creditsLine"));
    // Plain text, so nothing in a source name or domain is read as markup.
    credits->setTextFormat(Qt::PlainText);
    credits->setWordWrap(true);
    credits->setFont(systemFont(11, QFont::Normal));
    credits->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(credits);
    layout->addStretch(1);

    setWidget(form);
}

QString SettingsView::creditsText(const QList<Painting> &works, const QString &forecastDomain)
{
    bool met = false;
    bool archives = false;
    for (const Painting &work : works)
        (work.creditedToArchives() ? archives : met) = true;
    QStringList sources;
    if (met)
        sources.append(QStringLiteral("The Met Open Access"));
    if (archives)
        sources.append(QStringLiteral("the US National Archives"));
    QString text;
    // With no works, the line is the weather sentence alone.
    if (!sources.isEmpty())
        text = QStringLiteral("Paintings and photographs from %1. ").arg(sources.join(QStringLiteral(" and ")));
    return text + QStringLiteral("Weather by %1.").arg(forecastDomain);
}

void SettingsView::showArtists()
{
    // Parented to the top-level window so it sits over the whole window. It is deleted on close,
    // which nulls m_artists.
    m_artists = new ArtistPicker(m_model, window());
    m_artists->setAttribute(Qt::WA_DeleteOnClose);
    m_artists->open();
}

void SettingsView::showEvent(QShowEvent *event)
{
    m_model.start();
    QScrollArea::showEvent(event);
}

void SettingsView::hideEvent(QHideEvent *event)
{
    // The guarded pointer is null once the picker has closed itself, so only a live picker is
    // rejected.
    if (m_artists && !event->spontaneous())
        m_artists->reject();
    QScrollArea::hideEvent(event);
}
