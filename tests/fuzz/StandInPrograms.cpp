#include "StandInPrograms.h"

#include "platform/Programs.h"

StandInPrograms::StandInPrograms(const QByteArray &input)
{
    qsizetype start = 0;
    while (true) {
        const qsizetype mark = input.indexOf("\n----\n", start);
        if (mark < 0) {
            m_sections.append(input.mid(start));
            break;
        }
        // With "a\n----\nb", mark is 1: mark + 1 keeps "a\n" with its newline, and start = mark +
        // 6 skips the separator, leaving "b".
        m_sections.append(input.mid(start, mark + 1 - start));
        start = mark + 6;
    }
    Programs::setStandIn([this](const QString &program, const QStringList &arguments) {
        runs.append(QStringList{program} + arguments);
        ProgramResult result;
        result.started = true;
        result.finished = true;
        result.exitCode = m_sections.isEmpty() ? 1 : 0;
        if (!m_sections.isEmpty())
            result.output = m_sections.takeFirst();
        return result;
    });
}

StandInPrograms::~StandInPrograms()
{
    Programs::setStandIn({});
}
