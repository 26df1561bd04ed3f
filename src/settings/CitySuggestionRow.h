#pragma once

#include "platform/Geocoder.h"

#include <QAbstractButton>

// One suggested place under the city field: a pin, the place's name and, in the secondary colour,
// its region and country. The whole row takes the click. Its text is what picking it stores: the
// name alone when there is nothing under it, else the name, a comma and a space, and the rest.
class CitySuggestionRow : public QAbstractButton
{
    Q_OBJECT

public:
    explicit CitySuggestionRow(QWidget *parent = nullptr);

    const PlaceSuggestion &suggestion() const { return m_suggestion; }
    void setSuggestion(const PlaceSuggestion &suggestion);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PlaceSuggestion m_suggestion;
};
