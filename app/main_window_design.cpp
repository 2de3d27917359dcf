// The window's design: every control with its name, place, size, caption and
// initial state, and the keyboard order. Positions are inside the client area
// below the menu bar.
#include "app/caption_fit.h"
#include "app/colours.h"
#include "app/decorative_label.h"
#include "app/main_window.h"
#include "app/messages.h"
#include "texts/catalog.h"
#include "texts/texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

// Inside the window's members a bare tr would be QObject's.
namespace words = tw::words;

namespace
{

// The design's client area; a longer caption than English's widens it.
constexpr int designWidth = 689;
constexpr int clientHeight = 410;
// What a version label keeps free before the window's right edge.
constexpr int versionMargin = 2;

template <typename W> W* place(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* w = new W(parent);
    w->setObjectName(name);
    w->setGeometry(left, top, width, height);
    return w;
}

QPushButton* button(QWidget* p, const char* name, int l, int t, int w, int h, words::Text caption)
{
    auto* b = place<QPushButton>(p, name, l, t, w, h);
    b->setText(words::tr(caption));
    b->setAutoDefault(true); // Enter on the focused button presses it, as Space does
    return b;
}

QCheckBox* checkBox(QWidget* p, const char* name, int l, int t, int w, int h, words::Text caption, bool checked)
{
    auto* c = place<QCheckBox>(p, name, l, t, w, h);
    c->setText(words::tr(caption));
    c->setChecked(checked);
    return c;
}

// A label that shows its text as it stands: names from files such as
// "<b>Jade</b>" are characters, never markup.
template <typename L = QLabel> L* label(QWidget* p, const char* name, int l, int t, int w, int h)
{
    auto* label = place<L>(p, name, l, t, w, h);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A white panel; its colours are set by MainWindow::applyColours.
QLabel* panel(QWidget* p, const char* name, int l, int t, int w, int h)
{
    auto* panel = label(p, name, l, t, w, h);
    panel->setText(words::tr(tw::texts::cg15NotLoaded));
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return panel;
}

// A bold, underlined label; a run of spaces draws a horizontal rule.
template <typename L = QLabel>
L* heading(QWidget* p, const char* name, int l, int t, int w, int h, const QString& caption)
{
    auto* label = ::label<L>(p, name, l, t, w, h);
    QFont font = label->font();
    font.setBold(true);
    font.setUnderline(true);
    label->setFont(font);
    label->setText(caption);
    return label;
}

// The underline of the spaces spans the label's whole width, whatever the
// width of a space in the font: letter spacing widens each space to
// width / spaces. Set again when a longer caption widens the rule.
void spanRule(QLabel* rule)
{
    QFont font = rule->font();
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
    const qreal space = QFontMetricsF(font).horizontalAdvance(' ');
    font.setLetterSpacing(QFont::AbsoluteSpacing, qreal(rule->width()) / qreal(rule->text().size()) - space);
    rule->setFont(font);
}

QLabel* rule(QWidget* p, const char* name, int l, int t, int w, int spaces)
{
    QLabel* label = heading<DecorativeLabel>(p, name, l, t, w, 14, QString(spaces, ' '));
    // A rule lies across the line of the boxes above it; a click there is
    // meant for the box.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    spanRule(label);
    return label;
}

QLabel* picture(QWidget* p, const char* name, int l, int t, int w, int h, const char* resource, const QString& alt)
{
    auto* image = label(p, name, l, t, w, h);
    image->setPixmap(QPixmap(resource));
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->setAccessibleName(alt);
    return image;
}

// Whether the style draws `box`'s whole box and caption inside it.
bool showsWhole(QCheckBox* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QStyle* style = box->style();
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    const QRect contents = style->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    const QFontMetrics metrics(box->font());
    // A style's box may reach one pixel past a side (Fusion draws a 13 pixel
    // box with a pixel of shadow round it): that pixel may go.
    return box->rect().contains(indicator.adjusted(1, 1, -1, -1))
        && metrics.horizontalAdvance(box->text()) <= contents.width() && metrics.height() <= box->height();
}

// The design's check boxes fit the small boxes of the classic styles. Where
// the style draws larger ones (Adwaita), a check box grows about the middle
// of its line, then to the right into the free room before `roomRight`;
// what it still lacks, the window's room for longer captions gives it.
void fitCheckBox(QCheckBox* box, int roomRight)
{
    if (showsWhole(box))
        return;
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    const int height = std::max({ box->height(), indicator.height(), QFontMetrics(box->font()).height() });
    const int middle = box->y() + box->height() / 2;
    box->setGeometry(box->x(), middle - height / 2, box->width(), height);
    while (!showsWhole(box) && box->geometry().right() < roomRight)
        box->resize(box->width() + 1, height);
}

} // namespace

void MainWindow::createControls()
{
    setWindowTitle(words::tr(tw::texts::windowTitle));
    setWindowIcon(QIcon(":/pictures/icon.bmp"));

    // The design's sizes are those of a small 8-point dialog font; a
    // condensed face keeps every caption inside its control.
    QFont font("DejaVu Sans Condensed");
    font.setPixelSize(11);
    setFont(font);

    auto* client = new QWidget(this);
    client->setObjectName("client");
    client->setFixedSize(designWidth, clientHeight);
    setCentralWidget(client);
    QWidget* c = client;

    // Header.
    bannerPicture = picture(c, "Image3", 144, 0, 300, 40, ":/pictures/banner.bmp", "Larkmoor");
    internalVersionLabel = label(c, "Label9", 536, 0, 0, 0);
    internalVersionLabel->setText("Label9");
    internalVersionLabel->adjustSize();
    externalVersionLabel = label(c, "Label10", 536, 16, 0, 0);
    externalVersionLabel->setText("Label10");
    externalVersionLabel->adjustSize();
    handsetPicture
        = picture(c, "Image2", 520, 24, 164, 350, ":/pictures/handset.bmp", words::tr(messages::handsetPicture));
    internalVersionLabel->raise(); // the version texts stay readable over the picture
    externalVersionLabel->raise();
    headerRule = rule(c, "Label7", 8, 32, 513, 128);
    firmwareNameHeading = heading(c, "Label4", 8, 48, 125, 14, words::tr(tw::texts::firmwareNameInFile));

    // CG15 row.
    firmwareNamePanel = panel(c, "Panel1", 8, 67, 136, 24);
    cg15BackupBox = checkBox(c, "CheckBox1", 152, 67, 57, 24, tw::texts::backup, false);
    cg15BackupBox->setBackgroundRole(QPalette::Midlight); // the 3D-light colour
    loadCg15Button = button(c, "Button1", 216, 67, 133, 24, tw::texts::loadCg15File);
    resetCg15Button = button(c, "Button11", 352, 67, 48, 24, tw::texts::reset);
    resetCg15Button->setToolTip(words::tr(messages::cg15ResetHint));
    resetCg15Button->setAccessibleDescription(words::tr(messages::cg15ResetHint));
    fullResetButton = button(c, "Button18", 408, 67, 111, 24, tw::texts::fullProgramReset);

    namesNoticePanel = label(c, "Panel14", 9, 96, 513, 20);
    namesNoticePanel->setBackgroundRole(QPalette::Midlight);
    namesNoticePanel->hide();
    slotsRule = rule(c, "Label6", 8, 104, 513, 128);
    overwriteHeading = heading(c, "Label1", 7, 120, 138, 14, words::tr(tw::texts::overwriteColourStyle));
    withStyleHeading = heading(c, "Label2", 232, 120, 110, 14, words::tr(tw::texts::withColourStyle));
    stringIdHeading = heading(c, "Label3", 420, 120, 93, 14, words::tr(tw::texts::stringIdHeading));

    // Slot rows: left panel, Backup box, load button, reset button, right panel.
    struct Row {
        int panelLeft, panelTop, panelHeight, boxTop, boxHeight, loadTop, loadHeight, resetTop, resetHeight;
    };
    static constexpr Row rows[Session::slotCount] = {
        { 8, 144, 25, 144, 25, 144, 25, 144, 25 },
        { 9, 177, 23, 177, 23, 177, 25, 177, 25 },
        { 9, 210, 23, 210, 25, 210, 25, 210, 25 },
        { 9, 243, 23, 243, 23, 243, 25, 243, 25 },
        { 9, 278, 23, 278, 23, 278, 23, 276, 25 },
        { 9, 311, 23, 309, 25, 311, 23, 309, 25 },
    };
    for (int k = 1; k <= Session::slotCount; ++k) {
        const Row& r = rows[k - 1];
        const auto name = [](const char* kind, int n) { return QByteArray(kind) + QByteArray::number(n); };
        SlotControls& s = slot(k);
        s.leftPanel = panel(c, name("Panel", 2 * k), r.panelLeft, r.panelTop, 136, r.panelHeight);
        s.backup = checkBox(c, name("CheckBox", k + 1), 152, r.boxTop, 57, r.boxHeight, tw::texts::backup, false);
        s.load = button(c, name("Button", k + 1), 216, r.loadTop, 133, r.loadHeight, tw::texts::clickToLoad);
        s.reset = button(c, name("Button", k + 11), 352, r.resetTop, 48, r.resetHeight, tw::texts::reset);
        s.rightPanel = panel(c, name("Panel", 2 * k + 1), 408, r.panelTop, 113, r.panelHeight);
        s.dialog = { QString("OpenDialog%1").arg(k + 1), words::tr(messages::openDialogTitle),
            { { words::tr(tw::texts::spColourFileType), "*.sch" } }, {} };
    }
    const QString allFiles = words::tr(messages::allFiles);
    cg15Dialog = { "OpenDialog1", words::tr(messages::openDialogTitle),
        { { words::tr(tw::texts::cg15FileType), "*.smg" }, { allFiles, "*" } }, {} };
    fpaDialog = { "OpenDialog8", words::tr(messages::openDialogTitle),
        { { words::tr(tw::texts::fpaFileType), "*.fpa" }, { allFiles, "*" } }, {} };

    // Options and commands.
    optionsRule = rule(c, "Label8", 8, 328, 513, 128);
    storeNamesBox = checkBox(c, "CheckBox8", 9, 352, 196, 13, tw::texts::storeNames, true);
    multiFontBox = checkBox(c, "CheckBox9", 216, 352, 135, 13, tw::texts::alsoMultiFont, false);
    multiFontBox->setEnabled(false);
    blankScreenBox = checkBox(c, "CheckBox10", 361, 352, 156, 13, tw::texts::alsoBlankScreen, false);
    // The option boxes are 13 pixels high: a smaller face keeps their whole
    // captions inside their widths.
    for (QCheckBox* option : { storeNamesBox, multiFontBox, blankScreenBox }) {
        QFont smaller = option->font();
        smaller.setPixelSize(10);
        option->setFont(smaller);
    }
    commandsRule = rule(c, "Label5", 8, 360, 677, 169);
    patchButton = button(c, "Button8", 8, 377, 326, 25, tw::texts::patchCg15File);
    createFpaButton = button(c, "Button9", 344, 377, 177, 25, tw::texts::createFpaPatch);
    exitButton = button(c, "Button10", 544, 377, 119, 25, messages::exitButton);
    // Alt+P and Alt+C belong to the menu items patchAction and
    // createFpaAction, which run the same commands; a second holder would make Qt treat the key as
    // ambiguous and only move the focus on the first press. The buttons keep
    // their underlined letters.
    patchButton->setShortcut(QKeySequence());
    createFpaButton->setShortcut(QKeySequence());

    // Main menu.
    mainMenu = menuBar();
    mainMenu->setObjectName("MainMenu1");
    fileMenu = menuBar()->addMenu(words::tr(messages::fileMenu));
    fileMenu->setObjectName("MenuItem1");
    // The popup is a window of its own, which Qt gives the desktop's menu
    // font; it keeps the window's face, as the bar does.
    mainMenu->setFont(font);
    fileMenu->setFont(font);
    // The FPA items, each with its access key; a menu item's accessible name
    // is its text.
    checkFpaAction = fileMenu->addAction(words::tr(tw::texts::checkFpaPatch));
    checkFpaAction->setObjectName("MenuItem6");
    applyFpaAction = fileMenu->addAction(words::tr(tw::texts::applyFpaPatch));
    applyFpaAction->setObjectName("MenuItem7");
    createFpaWithUndoAction = fileMenu->addAction(words::tr(tw::texts::createFpaPatchWithUndo));
    createFpaWithUndoAction->setObjectName("MenuItem8");
    fileMenu->addSeparator();
    exitAction = fileMenu->addAction(words::tr(messages::exitItem));
    exitAction->setObjectName("MenuItem5");
    patchAction = menuBar()->addAction(words::tr(tw::texts::patchCg15File));
    patchAction->setObjectName("MenuItem2");
    createFpaAction = menuBar()->addAction(words::tr(tw::texts::createFpaPatch));
    createFpaAction->setObjectName("MenuItem3");
    aboutAction = menuBar()->addAction(words::tr(messages::aboutMenu));
    aboutAction->setObjectName("MenuItem4");

    // Keyboard order of the design (panels and pictures take no focus).
    QWidget* order[] = { loadCg15Button, resetCg15Button, slot(1).load, slot(1).reset, slot(2).load, slot(2).reset,
        slot(3).load, slot(3).reset, slot(4).load, slot(4).reset, slot(5).load, slot(5).reset, slot(6).load,
        slot(6).reset, patchButton, cg15BackupBox, createFpaButton, exitButton, slot(1).backup, slot(2).backup,
        slot(3).backup, slot(4).backup, slot(5).backup, slot(6).backup, storeNamesBox, multiFontBox, blankScreenBox,
        fullResetButton };
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    loadCg15Button->setFocus();

    // A gap of two pixels stays before the next control to the right.
    fitCheckBox(cg15BackupBox, loadCg15Button->x() - 3);
    for (int k = 1; k <= Session::slotCount; ++k)
        fitCheckBox(slot(k).backup, slot(k).load->x() - 3);
    fitCheckBox(storeNamesBox, multiFontBox->x() - 3);
    fitCheckBox(multiFontBox, blankScreenBox->x() - 3);
    fitCheckBox(blankScreenBox, handsetPicture->x() - 3);
    makeRoomForCaptions();

    applyColours();
    describeSlots();
    resize(client->width(), clientHeight + menuBar()->sizeHint().height());
}

// Under English every caption fits the design as it stands; a longer one
// widens its control, and the window with it.
void MainWindow::makeRoomForCaptions()
{
    const auto texts = [](std::initializer_list<words::Text> captions) {
        QStringList shown;
        for (const words::Text& caption : captions)
            shown << words::tr(caption);
        return shown;
    };
    std::vector<Caption> captions;
    // Every button, check box and heading shows the caption it was made with;
    // the panels and the names notice show one of their fixed texts.
    for (QAbstractButton* control : centralWidget()->findChildren<QAbstractButton*>())
        captions.push_back({ control, { control->text() } });
    for (QLabel* heading : { firmwareNameHeading, overwriteHeading, withStyleHeading, stringIdHeading })
        captions.push_back({ heading, { heading->text() } });
    captions.push_back({ firmwareNamePanel, texts({ tw::texts::cg15NotLoaded }) });
    for (const SlotControls& s : slots_) {
        captions.push_back({ s.leftPanel, texts({ tw::texts::cg15NotLoaded }) });
        captions.push_back({ s.rightPanel, texts({ tw::texts::cg15NotLoaded, tw::texts::awaitingSpColour }) });
    }
    captions.push_back({ namesNoticePanel, texts({ tw::texts::namesHeld, tw::texts::namesDefault }) });
    QWidget* client = centralWidget();
    int width = client->width() + widenToFit(client, captions);
    // The version labels, sized to their texts from the first activation,
    // and the menu bar's items keep within the window too.
    for (QLabel* version : { internalVersionLabel, externalVersionLabel }) {
        const QString shown
            = words::tr(version == internalVersionLabel ? tw::texts::internalVersion : tw::texts::externalVersion);
        width = std::max(width, version->x() + version->fontMetrics().horizontalAdvance(shown) + versionMargin);
    }
    width = std::max(width, menuBar()->sizeHint().width());
    client->setFixedSize(width, clientHeight);
    for (QLabel* line : { headerRule, slotsRule, optionsRule, commandsRule })
        spanRule(line);
}

void MainWindow::applyColours()
{
    if (commandsRule == nullptr) // a palette change before the design is complete
        return;
    const QPalette& p = palette();
    const QColor window = p.color(QPalette::Window);
    const QColor text = colours::readableOn(window, p.color(QPalette::WindowText));
    const QColor panels = colours::panelBackground(p);
    colours::fill(firmwareNamePanel, panels, p.color(QPalette::Text));
    for (const SlotControls& s : slots_) {
        colours::fill(s.leftPanel, panels, p.color(QPalette::Text));
        colours::fill(s.rightPanel, panels, p.color(QPalette::Text));
    }
    colours::fill(namesNoticePanel, p.color(QPalette::Midlight), text);
    colours::fill(cg15BackupBox, p.color(QPalette::Midlight), text);
    for (QLabel* label : { firmwareNameHeading, overwriteHeading, withStyleHeading, stringIdHeading, headerRule,
             slotsRule, optionsRule, commandsRule })
        colours::clear(label, text);
    // tw::texts::alsoMultiFont stays disabled while no MultiFont data is
    // at hand, and its caption still tells what the option would do.
    for (QCheckBox* option : { storeNamesBox, multiFontBox, blankScreenBox })
        colours::dimWhenDisabled(option, window, p.color(QPalette::Disabled, QPalette::WindowText), text);
    // The version labels lie partly over the handset picture, whose
    // background is white: they keep the picture showing through while
    // their text reads on it, and draw on the window's colour otherwise.
    for (QLabel* version : { internalVersionLabel, externalVersionLabel }) {
        if (colours::contrast(text, Qt::white) >= colours::minimumContrast)
            colours::clear(version, text);
        else
            colours::fill(version, window, text);
    }
}
