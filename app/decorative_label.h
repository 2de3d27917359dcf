#pragma once

#include <QLabel>

// A label that only decorates (a rule drawn by underlined spaces): screen
// readers are told it is not shown, so they pass over it.
class DecorativeLabel : public QLabel
{
    Q_OBJECT

public:
    explicit DecorativeLabel(QWidget* parent = nullptr);
};
