#pragma once

#include "platform/Geocoder.h"

#include <QList>
#include <QObject>

#include <chrono>
#include <optional>
#include <stop_token>

// Places to suggest while the user types a city, from the geocoder's search: at most five, in the
// geocoder's order. A search waits for a pause in the typing, a new one abandons the request still
// under way, and an answer that comes after a newer text, or after a cancel, is dropped.
class CitySuggester : public QObject
{
    Q_OBJECT

public:
    static constexpr int mostResults = 5;
    // The quiet time after the last change of the text before the search is sent.
    static constexpr std::chrono::milliseconds pause{250};

    explicit CitySuggester(QObject *parent = nullptr);
    ~CitySuggester() override;

    const QList<PlaceSuggestion> &results() const { return m_results; }

    // Searches for the text without the spaces and tabs around it when that has two characters or
    // more; otherwise cancels.
    void update(const QString &text);
    // Stops searching and empties the results.
    void cancel();

Q_SIGNALS:
    void resultsChanged();

private:
    QCoro::Task<> search(QString text, quint64 query);
    void abortRequest();
    void setResults(const QList<PlaceSuggestion> &results);

    QList<PlaceSuggestion> m_results;
    // Counts the texts and cancels; an answer belongs to the one it was asked for.
    quint64 m_query = 0;
    std::optional<std::stop_source> m_request;
};
