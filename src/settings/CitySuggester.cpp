/*
 * Turns typed text into place suggestions from the platform geocoder. Every update and every
 * cancel bumps m_query. search sleeps for the pause, then checks that its query is still the
 * latest, and checks again after the geocoder answers, so only the newest text's results land.
 * m_request holds the stop source of the request in flight; it is stopped when a newer search
 * sends its own request, on cancel, and in the destructor.
 */
#include "CitySuggester.h"

#include "common/Text.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

#include <QPointer>
#include <QTextBoundaryFinder>

namespace {

// Whether the text holds two characters or more, as the user sees characters: a letter with a
// combining accent is one.
bool hasTwoCharacters(const QString &text)
{
    // For example, "e" with a combining accent is one grapheme step, and "ab" is two. Counting
    // stops at two.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int characters = 0;
    while (characters < 2 && finder.toNextBoundary() != -1)
        ++characters;
    return characters >= 2;
}

} // namespace

CitySuggester::CitySuggester(QObject *parent)
    : QObject(parent)
{
}

CitySuggester::~CitySuggester()
{
    abortRequest();
}

void CitySuggester::update(const QString &text)
{
    const QString trimmed = trimmedSpacesAndTabs(text);
    if (!hasTwoCharacters(trimmed)) {
        cancel();
        return;
    }
    search(trimmed, ++m_query);
}

void CitySuggester::cancel()
{
    ++m_query;
    abortRequest();
    setResults({});
}

QCoro::Task<> CitySuggester::search(QString text, quint64 query)
{
    // The guard tells whether the suggester was destroyed during an await, before any member is
    // touched.
    const QPointer<CitySuggester> self(this);
    co_await Platform::clock().sleep(pause);
    if (!self || query != m_query)
        co_return;
    abortRequest();
    m_request.emplace();
    const std::stop_token stop = m_request->get_token();
    const QList<PlaceSuggestion> found = co_await Platform::geocoder().suggest(text, stop);
    if (!self || query != m_query)
        co_return;
    m_request.reset();
    // Keeps at most the first five: 8 places found gives the geocoder's first 5.
    setResults(found.mid(0, mostResults));
}

void CitySuggester::abortRequest()
{
    if (m_request)
        m_request->request_stop();
    m_request.reset();
}

void CitySuggester::setResults(const QList<PlaceSuggestion> &results)
{
    // Equal results emit nothing, so a cancel on an empty list repaints no rows.
    if (results == m_results)
        return;
    m_results = results;
    Q_EMIT resultsChanged();
}
