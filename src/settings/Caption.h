#pragma once

#include <QLabel>

// A secondary text of the Settings form, wrapped to the form's width, in the text face at 12
// points unless another size is given.
class Caption : public QLabel
{
    Q_OBJECT

public:
    Caption(const QString &text, const QString &objectName, QWidget *parent = nullptr, qreal size = 12);
};
