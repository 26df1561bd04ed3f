#pragma once

#include <QLocale>
#include <QMap>
#include <QString>

// The locales of the formats the user chose, named by the C library's locale variables: the
// weather unit follows LC_MEASUREMENT, clocks and times follow LC_TIME; LC_ALL overrides both and
// LANG stands in for an unset one. An empty variable counts as unset. The message language
// (LC_MESSAGES, LANGUAGE) plays no part, since users often keep English messages with the formats
// of where they live.
class LocaleSource
{
public:
    // Variable names and values; a missing name is unset.
    using Variables = QMap<QString, QString>;

    explicit LocaleSource(const Variables &variables);

    // The source of every format: the process's environment, unless another was set.
    static LocaleSource current();
    static void setCurrent(const LocaleSource &source);

    QLocale measurement() const { return m_measurement; }
    QLocale time() const { return m_time; }

private:
    QLocale m_measurement;
    QLocale m_time;
};
