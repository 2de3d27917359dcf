#include "app/caption_fit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace
{

// The design's controls overlap by a pixel or two here and there (a right
// panel and the handset picture): a control that starts this close before
// another's right edge still lies to its right.
constexpr int overlap = 2;

// How wide `text` draws in `metrics`, from its start to its last inked
// pixel but one: the blank end of a letter's advance may go, and so may the
// faint edge of its last stroke (the design's heading "Firmware Name in
// File" reaches one pixel past its label, as a check box's shadow may).
int inkWidth(const QFontMetrics& metrics, QString text)
{
    // An access key's "&" draws no character; "&&" draws one "&".
    for (qsizetype at = text.indexOf('&'); at >= 0 && at + 1 < text.size(); at = text.indexOf('&', at + 1))
        text.remove(at, 1);
    return text.isEmpty() ? 0 : metrics.tightBoundingRect(text).right();
}

int missingOnButton(const QPushButton* button, const QString& text)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    if (button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    // The style's margin keeps a caption off the button's edges, as the
    // button's own size hint does.
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
    return std::max(0, inkWidth(button->fontMetrics(), text) + margin - contents.width());
}

int missingOnCheckBox(const QCheckBox* box, const QString& text)
{
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = text;
    const QRect contents = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    return std::max(0, inkWidth(box->fontMetrics(), text) - contents.width());
}

int missingOnLabel(const QLabel* label, const QString& text)
{
    QRect contents = label->contentsRect().adjusted(label->margin(), 0, -label->margin(), 0);
    // A framed label indents its text from the side it is aligned to.
    if (label->frameWidth() > 0 && (label->alignment() & (Qt::AlignLeft | Qt::AlignRight)) != 0) {
        const int indent = label->indent() >= 0 ? label->indent()
                                                : label->fontMetrics().horizontalAdvance('x') / 2 - label->margin();
        contents.setWidth(contents.width() - std::max(0, indent));
    }
    return std::max(0, inkWidth(label->fontMetrics(), text) - contents.width());
}

} // namespace

int missingWidth(const QWidget* control, const QString& text)
{
    if (const auto* button = qobject_cast<const QPushButton*>(control))
        return missingOnButton(button, text);
    if (const auto* box = qobject_cast<const QCheckBox*>(control))
        return missingOnCheckBox(box, text);
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return missingOnLabel(label, text);
    return 0;
}

int widenToFit(QWidget* client, const std::vector<Caption>& captions)
{
    std::vector<Caption> leftToRight = captions;
    std::stable_sort(leftToRight.begin(), leftToRight.end(),
        [](const Caption& a, const Caption& b) { return a.control->x() < b.control->x(); });
    int widened = 0;
    for (const Caption& caption : leftToRight) {
        int missing = 0;
        for (const QString& text : caption.texts)
            missing = std::max(missing, missingWidth(caption.control, text));
        if (missing == 0)
            continue;
        const int edge = caption.control->geometry().right() + 1;
        for (QWidget* other : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QRect place = other->geometry();
            if (other == caption.control || place.right() + 1 < edge - overlap)
                continue;
            if (place.left() >= edge - overlap)
                place.translate(missing, 0);
            else
                place.setWidth(place.width() + missing);
            other->setGeometry(place);
        }
        caption.control->resize(caption.control->width() + missing, caption.control->height());
        widened += missing;
    }
    return widened;
}
