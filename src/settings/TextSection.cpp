/*
 * Shows the text look as a combo box whose item data are the stored values. Choosing an item
 * stores its data, and sync selects the item that matches the stored value.
 */
#include "TextSection.h"

#include "model/WeatherModel.h"

#include <QComboBox>

TextSection::TextSection(WeatherModel &model, QWidget *parent)
    : SettingsSection(QStringLiteral("Text"), QStringLiteral("textSection"), parent)
    , m_model(model)
    , m_look(new QComboBox(this))
{
    m_look->setObjectName(QStringLiteral("lookPicker"));
    m_look->addItem(QStringLiteral("Auto"), QStringLiteral("auto"));
    m_look->addItem(QStringLiteral("Dark (white text)"), QStringLiteral("dark"));
    m_look->addItem(QStringLiteral("Light (dark text)"), QStringLiteral("light"));
    addLabelledRow(QStringLiteral("Look"), m_look);
    addCaption(QStringLiteral("Auto uses dark text on pale pictures and white text on darker ones."),
               QStringLiteral("lookCaption"), 11);

    // activated fires only on the user's choice, not on setCurrentIndex, so sync never writes the
    // value back.
    connect(m_look, &QComboBox::activated, this, [this](int index) { m_model.settings().setValue(Keys::textLook, m_look->itemData(index).toString()); });
    connect(&model.settings(), &StoredSettings::changed, this, &TextSection::sync);
    sync();
}

void TextSection::sync()
{
    // The blocker also keeps the other index-change signals quiet while sync sets the index.
    const QSignalBlocker blocker(m_look);
    // A stored value that matches no item makes findData return -1, which leaves the combo with no
    // selection.
    m_look->setCurrentIndex(m_look->findData(m_model.settings().value(Keys::textLook)));
}
