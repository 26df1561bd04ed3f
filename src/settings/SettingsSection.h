#pragma once

#include <QGroupBox>

class QFormLayout;
class QLabel;

// One group of the Settings form: a plain header (none for the form's first group) over its rows,
// top to bottom. A labelled row puts its label before the control and names the control by it.
class SettingsSection : public QGroupBox
{
    Q_OBJECT

public:
    SettingsSection(const QString &title, const QString &objectName, QWidget *parent = nullptr);

protected:
    void addRow(QWidget *row);
    void addRow(QLayout *row);
    void addLabelledRow(const QString &label, QWidget *control);
    QLabel *addCaption(const QString &text, const QString &objectName, qreal size = 12);

private:
    QFormLayout *m_rows;
};
