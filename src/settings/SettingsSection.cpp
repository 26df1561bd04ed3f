/*
 * Gives each settings group a titled box whose rows stack in one form layout; subclasses add plain
 * rows, nested layouts, labelled controls or captions through the protected helpers, and each
 * helper appends at the bottom.
 */
#include "SettingsSection.h"

#include "Caption.h"

#include <QFormLayout>

SettingsSection::SettingsSection(const QString &title, const QString &objectName, QWidget *parent)
    : QGroupBox(title, parent)
    , m_rows(new QFormLayout(this))
{
    setObjectName(objectName);
    // Fields stretch across the row, and labels always stay on the same line as their control,
    // however narrow the form is.
    m_rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_rows->setRowWrapPolicy(QFormLayout::DontWrapRows);
    m_rows->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Rows apart, and the controls within a row: a row's own layout takes the form's spacing.
    m_rows->setSpacing(10);
}

void SettingsSection::addRow(QWidget *row)
{
    m_rows->addRow(row);
}

void SettingsSection::addRow(QLayout *row)
{
    m_rows->addRow(row);
}

void SettingsSection::addLabelledRow(const QString &label, QWidget *control)
{
    m_rows->addRow(label, control);
}

QLabel *SettingsSection::addCaption(const QString &text, const QString &objectName, qreal size)
{
    // The caption is parented to the section and returned, so a caller can keep it and change it
    // later.
    auto *caption = new Caption(text, objectName, this, size);
    m_rows->addRow(caption);
    return caption;
}
