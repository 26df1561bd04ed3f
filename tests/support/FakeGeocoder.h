#pragma once

#include "platform/Geocoder.h"

#include <QHash>
#include <QStringList>

#include <coroutine>
#include <memory>

// Scripted placemarks and suggestions; every lookup still suspends once, as a real one would.
// While `holdSuggestions` is set, each suggestion request waits until the test answers it, so
// that answers can come in any order.
class FakeGeocoder : public Geocoder
{
public:
    FakeGeocoder();
    ~FakeGeocoder() override;

    QCoro::Task<QList<Placemark>> geocode(QString text) override;
    QCoro::Task<QList<Placemark>> reverseGeocode(Coordinate coordinate) override;
    QCoro::Task<QList<PlaceSuggestion>> suggest(QString text, std::stop_token stop) override;

    // Sends the answer of the suggestion request with this index (counted from 0).
    void answerSuggestion(int index, const QList<PlaceSuggestion> &answer);

    QHash<QString, QList<Placemark>> places; // typed text → placemarks
    QList<Placemark> reverseAnswer;
    QStringList geocodedTexts;
    QList<Coordinate> reverseLookups;

    struct SuggestionRequest
    {
        QString text;
        std::stop_token stop;
        bool aborted() const { return stop.stop_requested(); }
    };
    bool holdSuggestions = false;
    QHash<QString, QList<PlaceSuggestion>> suggestions; // text → suggestions, when not held
    QList<SuggestionRequest> suggestionRequests;

private:
    // The answers sent to held requests, and the requests still waiting; shared with them, since
    // they may outlive this fake.
    struct Held
    {
        QHash<int, QList<PlaceSuggestion>> answers;
        QHash<int, std::coroutine_handle<>> waiting;
    };
    std::shared_ptr<Held> m_held;
};
