#pragma once

#include <QThreadPool>

#include <utility>

// Lets go of pixels on a worker thread, where freeing a large buffer cannot stall the event loop:
// `value` should hold the last references to them.
template<typename T>
void releaseOnWorker(T &&value)
{
    QThreadPool::globalInstance()->start([dropped = std::forward<T>(value)]() mutable { dropped = {}; });
}
