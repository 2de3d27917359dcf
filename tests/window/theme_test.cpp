// Every text of the window reads against what lies behind it, under the
// desktop's light palette, dark palettes and a palette of poor contrast; the
// light palette keeps the design's white panels.
#include "window/fake_dialogs.h"

#include "app/colours.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <functional>
#include <gtest/gtest.h>

namespace
{

struct NamedPalette {
    const char* name;
    std::function<QPalette()> make;
};

QPalette darkByHand()
{
    // As dark themes (a "darker" qt6ct scheme, Adwaita:dark) give it.
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::WindowText, QColor(0xff, 0xff, 0xff));
    p.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    p.setColor(QPalette::Text, QColor(0xff, 0xff, 0xff));
    p.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::ButtonText, QColor(0xff, 0xff, 0xff));
    p.setColor(QPalette::Light, QColor(0xff, 0xff, 0xff)); // some dark themes keep a white light
    p.setColor(QPalette::Midlight, QColor(0x4a, 0x4a, 0x4a));
    p.setColor(QPalette::Dark, QColor(0x23, 0x23, 0x23));
    p.setColor(QPalette::Mid, QColor(0x2c, 0x2c, 0x2c));
    return p;
}

QPalette poorContrast()
{
    // A badly made scheme: every text close to its background.
    QPalette p(QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::WindowText, QColor(0x70, 0x70, 0x70));
    p.setColor(QPalette::Text, QColor(0x90, 0x90, 0x90));
    p.setColor(QPalette::Base, QColor(0xa0, 0xa0, 0xa0));
    p.setColor(QPalette::Midlight, QColor(0x78, 0x78, 0x78));
    return p;
}

const NamedPalette palettes[] = {
    { "light", [] { return QApplication::style()->standardPalette(); } },
    { "dark", darkByHand },
    { "darkDerived", [] { return QPalette(QColor(0x30, 0x30, 0x30), QColor(0x28, 0x28, 0x28)); } },
    { "poorContrast", poorContrast },
};

void PrintTo(const NamedPalette& palette, std::ostream* out)
{
    *out << palette.name;
}

// Sets the application's palette for one test, as a desktop theme would,
// and restores it afterwards.
class UnderPalette : public testing::TestWithParam<NamedPalette>
{
protected:
    void TearDown() override { QApplication::setPalette(saved_); }
    QPalette saved_ = QApplication::palette();
};

const char* const textControls[]
    = { "Panel1", "Panel2", "Panel3", "Panel4", "Panel5", "Panel6", "Panel7", "Panel8", "Panel9", "Panel10", "Panel11",
          "Panel12", "Panel13", "Panel14", "Label1", "Label2", "Label3", "Label4", "Label9", "Label10", "CheckBox1" };

// Where the ink of a control's text can fall, in window coordinates.
QRect inkArea(QWidget* form, QWidget* control)
{
    QRect area;
    if (auto* label = qobject_cast<QLabel*>(control)) {
        const QFontMetrics fm(label->font());
        const QRect line = QStyle::alignedRect(
            Qt::LeftToRight, label->alignment(), fm.size(0, label->text()), label->contentsRect());
        const QRect ink = fm.boundingRect(label->text());
        area = QRect(line.left() + ink.left(), line.top() + fm.ascent() + ink.top(), ink.width(), ink.height());
    } else {
        auto* box = qobject_cast<QCheckBox*>(control);
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        area = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    }
    return area.translated(control->mapTo(form, QPoint(0, 0))).intersected(form->rect());
}

// The window, loaded so that every text control shows text, under the
// palette: made before the palette changes (a theme switched while the
// program runs) or after it.
void loadAll(Harness& h, const fixtures::TempDir& dir)
{
    fixtures::Cg15Shape shape;
    shape.names[1] = "Stored";
    h.choose(dir.write("fw.smg", fixtures::cg15(shape)), "Button1");
    h.choose(dir.write("s.sch", fixtures::spColour("Style")), "Button3");
    h.form->onActivate();
    h.form->show();
}

TEST_P(UnderPalette, EveryTextContrastsWithWhatIsBehindIt)
{
    for (bool switchedWhileRunning : { false, true }) {
        SCOPED_TRACE(switchedWhileRunning ? "palette switched while running" : "palette at start");
        QApplication::setPalette(saved_);
        fixtures::TempDir dir;
        std::unique_ptr<Harness> h;
        if (switchedWhileRunning) {
            h = std::make_unique<Harness>();
            loadAll(*h, dir);
            QApplication::setPalette(GetParam().make());
        } else {
            QApplication::setPalette(GetParam().make());
            h = std::make_unique<Harness>();
            loadAll(*h, dir);
        }
        QWidget* form = h->form.get();

        // What lies behind each text: the window drawn with the texts taken away.
        std::vector<std::pair<QWidget*, QString>> texts;
        for (const char* name : textControls) {
            QWidget* w = h->find<QWidget>(name);
            texts.emplace_back(w, h->text(name));
        }
        std::vector<QRect> areas;
        for (auto& [w, text] : texts)
            areas.push_back(inkArea(form, w));
        for (auto& [w, text] : texts) {
            if (auto* label = qobject_cast<QLabel*>(w))
                label->setText(QString());
            else
                qobject_cast<QCheckBox*>(w)->setText(QString());
        }
        const QImage behind = form->grab().toImage();

        for (size_t i = 0; i < texts.size(); ++i) {
            QWidget* w = texts[i].first;
            SCOPED_TRACE(w->objectName().toStdString());
            ASSERT_FALSE(areas[i].isEmpty());
            const QColor ink = w->palette().color(w->foregroundRole());
            double worst = 21;
            for (int y = areas[i].top(); y <= areas[i].bottom(); ++y)
                for (int x = areas[i].left(); x <= areas[i].right(); ++x)
                    worst = std::min(worst, colours::contrast(ink, behind.pixelColor(x, y)));
            EXPECT_GE(worst, colours::minimumContrast) << GetParam().name << " text " << ink.name().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Window, UnderPalette, testing::ValuesIn(palettes),
    [](const testing::TestParamInfo<NamedPalette>& testCase) { return std::string(testCase.param.name); });

// The disabled "Also Patch For MultiFont" still reads: its caption's ink
// stands out from the window at 3:1 or more, under each palette at start and
// after a switch to it from a palette of the other kind while running.
const NamedPalette disabledPalettes[] = {
    palettes[0],
    palettes[1],
    palettes[2],
    palettes[3],
    { "lightDerived", [] { return QPalette(QColor(0xef, 0xef, 0xef)); } },
    { "whiteDerived", [] { return QPalette(QColor(Qt::white), QColor(Qt::white)); } },
};

class DisabledOption : public UnderPalette
{
};

// The strongest contrast between the caption's ink and what lies behind it.
double captionContrast(QWidget* form, QCheckBox* box)
{
    const QString caption = box->text();
    const QImage with = form->grab().toImage();
    box->setText(QString());
    const QImage without = form->grab().toImage();
    box->setText(caption);
    const QRect area = inkArea(form, box);
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                best = std::max(best, colours::contrast(with.pixelColor(x, y), without.pixelColor(x, y)));
    return best;
}

TEST_P(DisabledOption, CaptionReads)
{
    const QPalette wanted = GetParam().make();
    const bool light = wanted.color(QPalette::Window).lightness() > 128;
    const QPalette other = light ? darkByHand() : QApplication::style()->standardPalette();
    for (bool switchedWhileRunning : { false, true }) {
        SCOPED_TRACE(switchedWhileRunning ? "palette switched while running" : "palette at start");
        QApplication::setPalette(switchedWhileRunning ? other : wanted);
        fixtures::TempDir dir;
        Harness h;
        loadAll(h, dir);
        if (switchedWhileRunning)
            QApplication::setPalette(wanted);
        auto* box = h.find<QCheckBox>("CheckBox9");
        ASSERT_FALSE(box->isEnabled());
        EXPECT_GE(captionContrast(h.form.get(), box), 3.0) << GetParam().name;
    }
}

INSTANTIATE_TEST_SUITE_P(Window, DisabledOption, testing::ValuesIn(disabledPalettes),
    [](const testing::TestParamInfo<NamedPalette>& testCase) { return std::string(testCase.param.name); });

// Under the default light palette the window looks as designed: white
// panels, and the handset picture showing through around the version texts.
TEST(LightPalette, KeepsTheDesignsLook)
{
    fixtures::TempDir dir;
    Harness h;
    loadAll(h, dir);
    const QImage window = h.form->grab().toImage();
    for (const char* name : { "Panel1", "Panel2", "Panel7", "Panel13" }) {
        auto* panel = h.find<QLabel>(name);
        const QPoint inside = panel->mapTo(h.form.get(), QPoint(3, 3));
        EXPECT_EQ(window.pixelColor(inside), QColor(Qt::white)) << name;
        EXPECT_EQ(panel->palette().color(panel->foregroundRole()), QApplication::palette().color(QPalette::Text));
    }
    for (const char* name : { "Label9", "Label10" })
        EXPECT_FALSE(h.find<QLabel>(name)->autoFillBackground()) << name;
    EXPECT_EQ(h.find<QLabel>("Panel14")->backgroundRole(), QPalette::Midlight);
    EXPECT_EQ(h.find<QCheckBox>("CheckBox1")->backgroundRole(), QPalette::Midlight);
    EXPECT_EQ(h.find<QCheckBox>("CheckBox1")->palette().color(QPalette::Midlight),
        QApplication::palette().color(QPalette::Midlight));
}

TEST(Colours, ReadableOnChoosesBlackOrWhiteOnlyWhenNeeded)
{
    struct Case {
        QColor background, preferred, expected;
    } cases[] = {
        { Qt::white, Qt::black, Qt::black },
        { QColor(0x35, 0x35, 0x35), Qt::white, Qt::white },
        { QColor(0x35, 0x35, 0x35), QColor(0x50, 0x50, 0x50), Qt::white },
        { QColor(0xe0, 0xe0, 0xe0), QColor(0xc0, 0xc0, 0xc0), Qt::black },
        { QColor(0x76, 0x76, 0x76), QColor(0x77, 0x77, 0x77), Qt::black },
    };
    for (const Case& c : cases) {
        const QColor got = colours::readableOn(c.background, c.preferred);
        EXPECT_EQ(got, c.expected) << c.background.name().toStdString() << " " << c.preferred.name().toStdString();
        EXPECT_GE(colours::contrast(got, c.background), colours::minimumContrast);
    }
    EXPECT_NEAR(colours::contrast(Qt::black, Qt::white), 21.0, 1e-9);
}

} // namespace
