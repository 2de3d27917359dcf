// How the window sits on a desktop: centred with its frame, its File menu in
// the window's face, and every check box whole under the desktop's style.
#include "window/fake_dialogs.h"

#include "app/application.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

TEST(Placement, CentredOnTheScreensFreeArea)
{
    Harness h;
    showCentred(h.form.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(h.form.get()));
    const QPoint centre = h.form->screen()->availableGeometry().center();
    const QPoint frameCentre = h.form->frameGeometry().center();
    EXPECT_LE((centre - frameCentre).manhattanLength(), 1)
        << frameCentre.x() << "," << frameCentre.y() << " for " << centre.x() << "," << centre.y();
}

// The popup is a window of its own, which would take the desktop's menu
// font; it shows the window's face at the window's size.
TEST(FileMenu, PopupUsesTheWindowsFace)
{
    QApplication::setFont(QFont("DejaVu Serif", 14), "QMenu");
    QApplication::setFont(QFont("DejaVu Serif", 14), "QMenuBar");
    Harness h;
    QApplication::setFont(QApplication::font(), "QMenu");
    QApplication::setFont(QApplication::font(), "QMenuBar");
    const QFont face = h.form->font();
    ASSERT_EQ(face.family(), "DejaVu Sans Condensed");
    for (QWidget* menu : std::initializer_list<QWidget*> { h.form->fileMenu, h.form->mainMenu }) {
        SCOPED_TRACE(menu->objectName().toStdString());
        EXPECT_EQ(QFontInfo(menu->font()).family(), QFontInfo(face).family());
        EXPECT_EQ(menu->font().pixelSize(), face.pixelSize());
    }
    h.form->show();
    h.form->fileMenu->popup(h.form->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(h.form->fileMenu));
    EXPECT_EQ(QFontInfo(h.form->fileMenu->font()).family(), "DejaVu Sans Condensed");
    h.form->fileMenu->close();
}

// The desktop's style for this check: Adwaita where it is installed, else
// Fusion; either under its own light palette.
class UnderDesktopStyle : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString name = QStyleFactory::keys().contains("Adwaita") ? "Adwaita" : "Fusion";
        QApplication::setStyle(QStyleFactory::create(name));
        QApplication::setPalette(QApplication::style()->standardPalette());
    }
    void TearDown() override
    {
        QApplication::setStyle(QStyleFactory::create(savedStyle_));
        QApplication::setPalette(savedPalette_);
    }

private:
    QString savedStyle_ = QApplication::style()->name();
    QPalette savedPalette_ = QApplication::palette();
};

// Each check box shows its whole box and its whole caption within its own
// rectangle, and keeps the design's place: the same line, the same left edge.
TEST_F(UnderDesktopStyle, CheckBoxesAreWhole)
{
    fixtures::TempDir dir;
    Harness h;
    h.form->show();
    const struct {
        const char* name;
        int left, middle; // the design's left edge and the middle of its line
    } boxes[] = {
        { "CheckBox1", 152, 67 + 12 },
        { "CheckBox2", 152, 144 + 12 },
        { "CheckBox3", 152, 177 + 11 },
        { "CheckBox4", 152, 210 + 12 },
        { "CheckBox5", 152, 243 + 11 },
        { "CheckBox6", 152, 278 + 11 },
        { "CheckBox7", 152, 309 + 12 },
        { "CheckBox8", 9, 352 + 6 },
        { "CheckBox9", 216, 352 + 6 },
        { "CheckBox10", 361, 352 + 6 },
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.name);
        auto* box = h.find<QCheckBox>(b.name);
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        QStyle* style = box->style();
        const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        const QRect contents = style->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        // One pixel of a style's box may go: Fusion's has a pixel of shadow.
        EXPECT_TRUE(box->rect().contains(indicator.adjusted(1, 1, -1, -1)))
            << "box " << indicator.width() << "x" << indicator.height() << " in " << box->width() << "x"
            << box->height();
        const QFontMetrics fm(box->font());
        EXPECT_LE(fm.horizontalAdvance(box->text()), contents.width());
        EXPECT_LE(fm.height(), box->height());
        EXPECT_EQ(box->x(), b.left);
        EXPECT_LE(std::abs(box->y() + box->height() / 2 - b.middle), 1);
    }
    // A click anywhere on a box reaches it: the rules drawn across the
    // option boxes' line let clicks through.
    for (const auto& b : boxes) {
        auto* box = h.find<QCheckBox>(b.name);
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect indicator
            = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).adjusted(2, 2, -2, -2);
        for (const QPoint& p :
            { indicator.center(), indicator.topLeft(), indicator.bottomLeft(), indicator.bottomRight() })
            EXPECT_EQ(h.form->centralWidget()->childAt(box->mapTo(h.form->centralWidget(), p)), box)
                << b.name << " at " << p.x() << "," << p.y();
    }
    // The boxes overlap nothing that takes a click.
    for (const auto& b : boxes) {
        auto* box = h.find<QCheckBox>(b.name);
        for (auto* other : h.form->centralWidget()->findChildren<QAbstractButton*>()) {
            if (other != box) {
                EXPECT_FALSE(box->geometry().intersects(other->geometry()))
                    << b.name << " over " << other->objectName().toStdString();
            }
        }
    }
}

} // namespace
