#pragma once

#include "WeatherValues.h"

#include <QByteArray>

#include <stdexcept>

// An answer that is not the forecast service's JSON, or lacks what it must hold.
class DecodeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Strict readers of the forecast service's two answers: a required key that is missing or null,
// or a value of the wrong type, fails the whole answer; short or null array entries take defaults.
namespace ForecastDecoding {

Overview decodeForecast(const QByteArray &body);
QList<ForecastSlot> decodeMinutely(const QByteArray &body);

} // namespace ForecastDecoding
