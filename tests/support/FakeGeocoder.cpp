#include "FakeGeocoder.h"

#include <QCoroTimer>

FakeGeocoder::FakeGeocoder()
    : m_held(std::make_shared<Held>())
{
}

FakeGeocoder::~FakeGeocoder() = default;

QCoro::Task<QList<Placemark>> FakeGeocoder::geocode(QString text)
{
    geocodedTexts.append(text);
    // Taken before the pause: the fake may be gone when a test has ended meanwhile.
    const QList<Placemark> answer = places.value(text);
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_return answer;
}

QCoro::Task<QList<Placemark>> FakeGeocoder::reverseGeocode(Coordinate coordinate)
{
    reverseLookups.append(coordinate);
    const QList<Placemark> answer = reverseAnswer;
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_return answer;
}

QCoro::Task<QList<PlaceSuggestion>> FakeGeocoder::suggest(QString text, std::stop_token stop)
{
    const int index = int(suggestionRequests.size());
    suggestionRequests.append({text, stop});
    if (!holdSuggestions) {
        const QList<PlaceSuggestion> answer = suggestions.value(text);
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        co_return answer;
    }
    // Waits until the test answers this request; the answer comes from within answerSuggestion.
    struct Answer
    {
        std::shared_ptr<Held> held;
        int index;
        bool await_ready() const { return held->answers.contains(index); }
        void await_suspend(std::coroutine_handle<> waiting) { held->waiting.insert(index, waiting); }
        QList<PlaceSuggestion> await_resume() const { return held->answers.value(index); }
    };
    // Named: GCC 12 destroys a braced temporary in a co_await expression twice.
    Answer answer{m_held, index};
    co_return co_await answer;
}

void FakeGeocoder::answerSuggestion(int index, const QList<PlaceSuggestion> &answer)
{
    m_held->answers.insert(index, answer);
    if (const std::coroutine_handle<> waiting = m_held->waiting.take(index))
        waiting.resume();
}
