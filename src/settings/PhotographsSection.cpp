#include "PhotographsSection.h"

#include "common/Text.h"
#include "model/WeatherModel.h"
#include "pictures/Gallery.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>

PhotographsSection::PhotographsSection(WeatherModel &model, SettingsServices services, QWidget *parent)
    : SettingsSection(QStringLiteral("Photographs"), QStringLiteral("photographsSection"), parent)
    , m_model(model)
    , m_services(std::move(services))
    , m_usePhotos(new QCheckBox(QStringLiteral("Use my photos"), this))
    , m_folder(new QPushButton(this))
{
    // Reading the photographs loads their catalogue, and with it its highlights.
    const QList<Painting> &photos = Gallery::photos();
    addCaption(caption(photos, Gallery::photoHighlights()), QStringLiteral("photographsCaption"));

    m_usePhotos->setObjectName(QStringLiteral("usePhotosToggle"));
    m_folder->setObjectName(QStringLiteral("photoFolderButton"));
    auto *row = new QHBoxLayout;
    row->addWidget(m_usePhotos);
    row->addStretch(1);
    row->addWidget(m_folder);
    addRow(row);

    connect(m_usePhotos, &QCheckBox::clicked, this, [this](bool on) { m_model.settings().setValue(Keys::usePhotos, on); });
    connect(m_folder, &QPushButton::clicked, this, &PhotographsSection::chooseFolder);
    connect(&model.settings(), &StoredSettings::changed, this, &PhotographsSection::sync);
    sync();
}

namespace {

// The name of the photographer whose works the catalog names for `subject`, when it holds one of
// them; empty otherwise.
QString highlighted(const QString &subject, const QList<Painting> &photos, const Gallery::Highlights &highlights)
{
    const QString id = highlights.value(subject);
    if (id.isEmpty())
        return {};
    for (const Painting &photo : photos) {
        if (photo.artistID == id && !photo.artist.isEmpty())
            return photo.artist;
    }
    return {};
}

} // namespace

QString PhotographsSection::caption(const QList<Painting> &photos, const Gallery::Highlights &highlights)
{
    // The photographers of the photographs shown, not of the artist list, which may name someone
    // whose works were all skipped.
    QSet<QString> photographers;
    for (const Painting &photo : photos)
        photographers.insert(photo.artistID);
    const QString seas = highlighted(QStringLiteral("seas"), photos, highlights);
    const QString yosemite = highlighted(QStringLiteral("yosemite"), photos, highlights);
    QString from;
    if (!seas.isEmpty() && !yosemite.isEmpty())
        from = QStringLiteral(", from %1's seas to %2's Yosemite").arg(seas, yosemite);
    else if (!seas.isEmpty())
        from = QStringLiteral(", from %1's seas").arg(seas);
    else if (!yosemite.isEmpty())
        from = QStringLiteral(", from %1's Yosemite").arg(yosemite);
    return QStringLiteral("%1 early photographs by %2 photographers")
               .arg(photos.size())
               .arg(photographers.size())
        + from + QStringLiteral(". Pick Photographs or Both above, or choose your favorites in My artists.");
}

QString PhotographsSection::folderTitle(const QString &folder)
{
    if (folder.isEmpty())
        return QStringLiteral("Choose folder…");
    const QString path = QDir::cleanPath(folder);
    const QString last = path.section(u'/', -1);
    // The root has no component of its own.
    return last.isEmpty() ? path : last;
}

QString PhotographsSection::chooserStart(const QString &folder)
{
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

void PhotographsSection::sync()
{
    m_usePhotos->setChecked(m_model.settings().value(Keys::usePhotos));
    m_folder->setText(verbatimLabel(folderTitle(m_model.settings().value(Keys::photoFolder))));
}

void PhotographsSection::chooseFolder()
{
    // The chooser runs modally; the form may be gone when it returns.
    const QPointer<PhotographsSection> self(this);
    const std::optional<QString> folder = m_services.chooseFolder(window(), chooserStart(m_model.settings().value(Keys::photoFolder)));
    if (!self || !folder)
        return;
    // Both settings of one choice: the model brings the picture in line once for the two.
    m_model.settings().setValue(Keys::photoFolder, *folder);
    m_model.settings().setValue(Keys::usePhotos, true);
}
