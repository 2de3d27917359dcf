/*
 * Ties DecorativeLabel to Qt's accessibility: constructing the first label installs a factory,
 * which later gives each such label an interface without text, marked invisible.
 */
#include "app/decorative_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace
{

class DecorativeWidget : public QAccessibleWidget
{
public:
    explicit DecorativeWidget(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Separator)
    {
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        s.focusable = false;
        return s;
    }
    // Empty for every kind, so the label's own characters are never offered as its name.
    QString text(QAccessible::Text /*kind*/) const override { return {}; }
};

// Asked first for the most derived class, so it answers before the
// interface of QLabel.
QAccessibleInterface* decorativeFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(DecorativeLabel::staticMetaObject.className()))
        return new DecorativeWidget(qobject_cast<QWidget*>(object));
    // Null lets Qt go on to other factories and base classes.
    return nullptr;
}

} // namespace

DecorativeLabel::DecorativeLabel(QWidget* parent)
    : QLabel(parent)
{
    // The static's initialiser runs once, however many labels are made.
    static const bool installed = [] {
        QAccessible::installFactory(decorativeFactory);
        return true;
    }();
    (void)installed;
}
