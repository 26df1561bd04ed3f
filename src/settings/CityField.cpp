/*
 * Builds the city text field with a fixed pool of hidden suggestion rows under it. Each edit
 * stores the text under manualCity and, unless it matches the place last picked, passes it to the
 * suggester. The suggester's resultsChanged fills and shows the first rows and hides the rest.
 * Return or a clicked row cancels the search and asks the model to use the manual city. sync
 * copies the stored city back into the field.
 */
#include "CityField.h"

#include "model/StoredSettings.h"
#include "model/WeatherModel.h"
#include "settings/CitySuggestionRow.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

namespace {

constexpr std::chrono::milliseconds focusRelease{300};

// Compares after NFC normalization, so a precomposed "é" and "e" followed by a combining accent
// count as the same text.
bool sameText(const QString &a, const QString &b)
{
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

} // namespace

CityField::CityField(WeatherModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_edit(new QLineEdit(this))
{
    setObjectName(QStringLiteral("cityField"));
    m_edit->setObjectName(QStringLiteral("cityEdit"));
    auto *label = new QLabel(QStringLiteral("City (if location is off)"), this);
    label->setBuddy(m_edit);

    auto *fieldRow = new QHBoxLayout;
    fieldRow->addWidget(label);
    fieldRow->addWidget(m_edit, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(fieldRow);
    // All mostResults rows are made once and reused. showSuggestions only refills them and
    // switches their visibility.
    for (int i = 0; i < CitySuggester::mostResults; ++i) {
        auto *row = new CitySuggestionRow(this);
        row->setObjectName(QStringLiteral("citySuggestion%1").arg(i));
        row->hide();
        connect(row, &CitySuggestionRow::clicked, this, [this, row] { pick(*row); });
        layout->addWidget(row);
        m_rows.append(row);
    }

    connect(m_edit, &QLineEdit::textEdited, this, &CityField::edited);
    connect(m_edit, &QLineEdit::returnPressed, this, &CityField::submit);
    connect(&m_suggester, &CitySuggester::resultsChanged, this, &CityField::showSuggestions);
    connect(&model.settings(), &StoredSettings::changed, this, [this](const QString &key) {
        if (key == Keys::manualCity.name)
            sync();
    });
    sync();
}

void CityField::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window gives its first field the focus when it opens; this one should not keep it.
    QTimer::singleShot(focusRelease, m_edit, [edit = m_edit] { edit->clearFocus(); });
}

void CityField::sync()
{
    const QString city = m_model.settings().value(Keys::manualCity);
    // Skipping an equal text leaves the cursor where it is when the change came from this field's
    // own edit. The blocker keeps the edit's signals quiet during the programmatic set.
    if (m_edit->text() != city) {
        const QSignalBlocker blocker(m_edit);
        m_edit->setText(city);
    }
}

void CityField::showSuggestions()
{
    const QList<PlaceSuggestion> &results = m_suggester.results();
    // With 3 results, rows 0 to 2 are filled and shown and rows 3 and 4 are hidden. Hidden rows
    // keep their old suggestion.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (i < results.size())
            m_rows[i]->setSuggestion(results[i]);
        m_rows[i]->setVisible(i < results.size());
    }
}

void CityField::edited(const QString &text)
{
    m_model.settings().setValue(Keys::manualCity, text);
    // The field emptied always stops the search, even before anything was picked.
    if (!m_pickedCity.isEmpty() && sameText(text, m_pickedCity))
        return;
    m_suggester.update(text);
}

void CityField::submit()
{
    // Cancelling first drops any pending answer and hides the rows before the lookup.
    m_suggester.cancel();
    m_model.useManualCity();
}

void CityField::pick(const CitySuggestionRow &row)
{
    const QString text = row.text();
    // Remembered so that an edit back to this exact text skips the search.
    m_pickedCity = text;
    m_model.settings().setValue(Keys::manualCity, text);
    m_suggester.cancel();
    m_edit->clearFocus();
    m_model.useManualCity();
}
