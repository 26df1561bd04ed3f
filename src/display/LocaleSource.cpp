#include "LocaleSource.h"

#include <optional>

namespace {

const QString overrideAll = QStringLiteral("LC_ALL");
const QString fallback = QStringLiteral("LANG");
const QString measurementCategory = QStringLiteral("LC_MEASUREMENT");
const QString timeCategory = QStringLiteral("LC_TIME");

std::optional<LocaleSource> &installed()
{
    static std::optional<LocaleSource> source;
    return source;
}

// The locale name in force for one category; QLocale reads "en_GB.UTF-8" and leaves out a
// modifier, and an unknown or missing name gives the C locale.
QLocale localeFor(const LocaleSource::Variables &variables, const QString &category)
{
    for (const QString &name : {overrideAll, category, fallback}) {
        const QString value = variables.value(name);
        if (!value.isEmpty())
            return QLocale(value);
    }
    return QLocale::c();
}

} // namespace

LocaleSource::LocaleSource(const Variables &variables)
    : m_measurement(localeFor(variables, measurementCategory))
    , m_time(localeFor(variables, timeCategory))
{
}

LocaleSource LocaleSource::current()
{
    if (installed())
        return *installed();
    // A running process's locale variables stay as it started with them.
    static const LocaleSource environment = [] {
        Variables variables;
        for (const QString &name : {overrideAll, measurementCategory, timeCategory, fallback})
            variables.insert(name, qEnvironmentVariable(name.toLatin1().constData()));
        return LocaleSource(variables);
    }();
    return environment;
}

void LocaleSource::setCurrent(const LocaleSource &source)
{
    installed() = source;
}
