/*
 * Creates the window's controls and gives them their names, places and stored settings.
 * createControls does the work through small helpers that each make one kind of control, and the
 * table LinkLabels supplies the links. Places are in twips, counted from the parent's corner, and
 * are turned into pixels as each control is made. Some controls lie outside the starting client
 * area of 9240 by 8220 twips on purpose: the translation panel begins at 9240 across, and the
 * speak flags and the log lie below 8220. Changing the window's size means checking these places
 * too.
 */
#include "Frame.h"
#include "LinkLabel.h"
#include "MainPrivate.h"

#include <CommonDialog.h>
#include <Fonts.h>
#include <OleColor.h>
#include <PropertyBag.h>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <Twips.h>
#include <WordvaultIds.h>
#include <XPCombo.h>
#include <textbox/TextBox.h>
#include <vxForms.h>
#include <vxbutton.h>

namespace reader {

namespace {

// These colours hold blue in the high byte and red in the low one, so 0xFF0000 is blue and
// 0x0000C0 a dark red. platform::toQColor brings them into Qt's order; passing them to QColor
// directly would swap red and blue.
constexpr std::int32_t LinkDarkRed = 0x0000C0;
constexpr std::int32_t LinkBlue = 0xFF0000;
constexpr std::int32_t LinkPurple = 0xC000C0;
constexpr std::int32_t ButtonBackColor = 0xFFD1AD;
constexpr int ButtonStyle = 10;

// Returns the widget it was given with its own type, so that a control can be made, named, placed
// and stored in one expression.
template <typename Widget> Widget *place(Widget *widget, const char *name, const QRect &geometry)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

QGroupBox *frame(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    return place(new Frame(caption, parent), name, geometry);
}

// Labels without a size are as large as their text.
void label(QWidget *parent, const char *name, const QString &caption, int left, int top)
{
    // No pointer is handed back: the parent owns the label, and it can be found again only by its
    // object name.
    auto *text = new QLabel(caption, parent);
    text->setObjectName(QLatin1String(name));
    text->move(platform::pointFromTwips(left, top));
    text->adjustSize();
}

// One row of the table below, with places and sizes in twips.
struct LinkLabelSetting
{
    const char *name;
    const char16_t *caption;
    int left;
    int top;
    // 0 width: sized to the text.
    int width;
    // Used only when width is above 0.
    int height;
    // Negative: the default text colour.
    qint64 color;
};

constexpr LinkLabelSetting LinkLabels[] = {
    { "SfontColor", u"字体颜色设置", 4200, 1320, 0, 0, LinkDarkRed },
    { "SfontSize", u"字体大小设置", 5520, 1320, 0, 0, LinkDarkRed },
    { "Label15", u"作者:Morlenta", 7080, 1320, 1815, 255, -1 },
    { "Label17", u"引擎安装", 120, 1800, 0, 0, LinkBlue },
    { "Label9", u"日语引擎下载", 960, 1800, 0, 0, LinkBlue },
    { "Label11", u"英语引擎下载", 2280, 1800, 0, 0, LinkBlue },
    { "Label14", u"检查更新", 5400, 1800, 0, 0, LinkPurple },
};

void linkLabels(QWidget *parent)
{
    for (const LinkLabelSetting &setting : LinkLabels) {
        auto *link = new LinkLabel(QString::fromUtf16(setting.caption), parent);
        link->setObjectName(QLatin1String(setting.name));
        link->move(platform::pointFromTwips(setting.left, setting.top));
        // Only Label15 brings its own size, 1815 by 255 twips, which is 121 by 17 pixels at 96
        // dpi.
        if (setting.width > 0)
            link->resize(platform::pixelsFromTwips(setting.width), platform::pixelsFromTwips(setting.height));
        else
            link->adjustSize();
        // The field is wider than a colour, so a negative value can mean "none" without taking a
        // colour's place; the cast goes back to the colour's own width.
        if (setting.color >= 0)
            link->setForeColor(platform::toQColor(std::int32_t(setting.color)));
    }
}

// The command buttons' stored settings: the glossy style 10 in light blue, no picture or
// caption effects, the tooltip in the system's colour.
controls::vxbutton *button(
    QWidget *parent, const char *name, const QString &caption, int top, bool pictureLifts = false)
{
    // The command buttons share one left edge and one size, 97 by 33 pixels at 96 dpi; only the
    // top differs.
    auto *vx = place(new controls::vxbutton(parent), name, platform::rectFromTwips(120, top, 1455, 495));
    QVariantMap stored { { QStringLiteral("ButtonStyle"), ButtonStyle },
        { QStringLiteral("BackColor"), ButtonBackColor }, { QStringLiteral("Font"), controls::tahoma825() },
        { QStringLiteral("PictureEffectOnOver"), 0 }, { QStringLiteral("PictureEffectOnDown"), 0 },
        { QStringLiteral("CaptionEffects"), 0 }, { QStringLiteral("TooltipBackColor"), 0 },
        { QStringLiteral("Caption"), caption } };
    // For the other buttons the key is left out of the bag altogether.
    if (pictureLifts)
        stored.insert(QStringLiteral("PicturePushOnHover"), true);
    // The temporary bag lives until the end of this statement, which covers the whole of Load.
    vx->Load(platform::makeComObject<platform::PropertyBag>(stored).get());
    return vx;
}

controls::XPCombo *skinnedCombo(QWidget *parent, const char *name, const QRect &geometry, bool locked)
{
    auto *combo = place(new controls::XPCombo(parent), name, geometry);
    const QVariantMap stored { { QStringLiteral("Font"), controls::songTi9() },
        { QStringLiteral("Locked"), locked } };
    combo->Load(platform::makeComObject<platform::PropertyBag>(stored).get());
    return combo;
}

// Makes a horizontal slider with its ticks below. Both limits belong to the range, and Qt holds
// later values to it.
QSlider *slider(QWidget *parent, const char *name, const QRect &geometry, int minimum, int maximum,
    int tickInterval, const QString &toolTip)
{
    auto *bar = place(new QSlider(Qt::Horizontal, parent), name, geometry);
    bar->setRange(minimum, maximum);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setTickInterval(tickInterval);
    bar->setToolTip(toolTip);
    return bar;
}

// The boxes' Latin captions in the smaller face, so that they fit the form's narrow boxes.
QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *box = place(new QCheckBox(caption, parent), name, geometry);
    QFont font = box->font();
    // The size is a fraction of a point, which the integer setPointSize could not take.
    font.setPointSizeF(7.5);
    box->setFont(font);
    return box;
}

QPlainTextEdit *textBox(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *box = place(new QPlainTextEdit(parent), name, geometry);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return box;
}

} // namespace

// q and form are the same window. The controls are not made here but in createControls, which must
// run before anything uses them.
Main::Private::Private(Main *window)
    : q(window)
    , form(window)
    , CommonDialog1(std::make_unique<platform::CommonDialog>(window))
{
}

// Defined in a source file that includes CommonDialog.h, because destroying the dialog's owning
// pointer needs the complete type.
Main::Private::~Private() = default;

// Makes the whole window's contents and has to run once, before the connecting steps. The controls
// are children of UserForm or of a frame on it, and UserForm is a child of the window, so Qt
// deletes them with it. The log and the dictionary object are not widgets and belong to Private.
void Main::Private::createControls()
{
    // The frame covers the whole client area and follows the window's width.
    UserForm = new controls::vxForms(q);
    UserForm->setObjectName(QStringLiteral("UserForm"));

    QGroupBox *Frame11 = frame(UserForm, "Frame11", {}, platform::rectFromTwips(120, 600, 7335, 5415));
    // Texts of tens of megabytes, also in one paragraph, stay quick in a box that lays out only
    // what it shows.
    Maintxt = place(new textbox::TextBox(Frame11), "Maintxt", platform::rectFromTwips(120, 240, 7095, 5055));
    Maintxt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The constructor connects the controls only after this, so the greeting is not taken for a
    // change made by the person.
    Maintxt->setPlainText(QStringLiteral("请在此输入你要阅读的文本！\n"));
    // The spoken word stays visible while another control has the focus.
    QPalette colours = Maintxt->palette();
    colours.setColor(
        QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
        colours.color(QPalette::Active, QPalette::HighlightedText));
    Maintxt->setPalette(colours);

    // Frame11 ends at 120 + 7335 = 7455, 15 twips past this frame's left edge: at 96 dpi the two
    // overlap by one pixel, so their border lines fall together.
    QGroupBox *Frame3 = frame(UserForm, "Frame3", {}, platform::rectFromTwips(7440, 600, 1695, 5415));
    // The tops are 720 twips apart, 495 for the button and 225 for the gap. The last button ends
    // at 4680 + 495 = 5175, inside the frame's height of 5415.
    SpeakBtn = button(Frame3, "SpeakBtn", QStringLiteral("开始朗读"), 360, true);
    PauseBtn = button(Frame3, "PauseBtn", QStringLiteral("暂停朗读"), 1080);
    StopBtn = button(Frame3, "StopBtn", QStringLiteral("停止朗读"), 1800);
    menuFileOpenText = button(Frame3, "menuFileOpenText", QStringLiteral("来自文件"), 2520);
    menuFileSpeakWave = button(Frame3, "menuFileSpeakWave", QStringLiteral("打开声音文件"), 3240);
    menuFileSaveToWave = button(Frame3, "menuFileSaveToWave", QStringLiteral("保存为声音文件"), 3960);
    trans = button(Frame3, "trans", QStringLiteral("英汉单词翻译"), 4680);

    QGroupBox *Frame2
        = frame(UserForm, "Frame2", QStringLiteral("设置"), platform::rectFromTwips(120, 6030, 9015, 2100));
    label(Frame2, "Label1", QStringLiteral("声音选择："), 120, 240);
    VoiceCB = place(new QComboBox(Frame2), "VoiceCB", platform::rectFromTwips(1080, 240, 2895, 300));
    label(Frame2, "Label7", QStringLiteral("音频输出设备："), 4440, 240);
    AudioOutputCB
        = skinnedCombo(Frame2, "AudioOutputCB", platform::rectFromTwips(5760, 165, 3135, 315), true);
    label(Frame2, "Label4", QStringLiteral("朗读速度："), 120, 600);
    // 0, the middle of the range, is the normal rate; each of the 21 steps has its tick.
    RateSldr = slider(Frame2, "RateSldr", platform::rectFromTwips(960, 600, 3060, 255), -10, 10, 1,
        QStringLiteral("Changes voice playback rate"));
    label(Frame2, "Label8", QStringLiteral("皮肤样式："), 4800, 720);
    CmbStyle = skinnedCombo(Frame2, "CmbStyle", platform::rectFromTwips(5760, 645, 855, 315), true);
    label(Frame2, "Label10", QStringLiteral("皮肤颜色："), 6720, 720);
    ThemeColor = skinnedCombo(Frame2, "ThemeColor", platform::rectFromTwips(7560, 660, 1335, 315), false);
    label(Frame2, "Label5", QStringLiteral("音量设置："), 120, 960);
    // The range starts at 1, so the slider cannot silence the voice completely.
    VolumeSldr = slider(Frame2, "VolumeSldr", platform::rectFromTwips(960, 855, 3060, 315), 1, 100, 10,
        QStringLiteral("Changes voice playback volume"));
    label(Frame2, "Label6", QStringLiteral("格式："), 480, 1320);
    FormatCB = place(new QComboBox(Frame2), "FormatCB", platform::rectFromTwips(1080, 1200, 2895, 300));
    linkLabels(Frame2);

    // Right of the window's width at start: out of sight until trans widens the window.
    Frame4 = frame(
        UserForm, "Frame4", QStringLiteral("英汉翻译"), platform::rectFromTwips(9240, 600, 6015, 5415));
    label(Frame4, "Label2", QStringLiteral("请输入你要翻译的单词："), 120, 360);
    Text2 = place(new QLineEdit(Frame4), "Text2", platform::rectFromTwips(2160, 240, 3495, 375));
    label(Frame4, "Label3", QStringLiteral("译意："), 240, 840);
    Text3 = textBox(Frame4, "Text3", platform::rectFromTwips(240, 1200, 5655, 4095));
    // Invisible at run time; null when the dictionary control is unavailable, and every lookup
    // then finds nothing.
    Wordvault1 = platform::DispatchObject::create(dictionary::CLSID_Wordvault);

    // Below the window's client height: present and working, out of sight.
    QGroupBox *Frame1 = frame(
        UserForm, "Frame1", QStringLiteral("Speak Flags"), platform::rectFromTwips(1320, 8400, 3615, 1455));
    // Though out of sight, these boxes hold working state: playing a wave file checks
    // chkSpFlagIsFilename, and the word marking reads it. Removing them as unseen would break
    // both.
    chkSpFlagAync = checkBox(
        Frame1, "chkSpFlagAync", QStringLiteral("FlagsAsync"), platform::rectFromTwips(120, 240, 1800, 255));
    chkSpFlagPurgeBeforeSpeak = checkBox(Frame1, "chkSpFlagPurgeBeforeSpeak",
        QStringLiteral("PurgeBeforeSpeak"), platform::rectFromTwips(120, 600, 1800, 255));
    chkSpFlagIsFilename = checkBox(Frame1, "chkSpFlagIsFilename", QStringLiteral("IsFilename"),
        platform::rectFromTwips(120, 960, 1800, 255));
    chkSpFlagIsXML = checkBox(
        Frame1, "chkSpFlagIsXML", QStringLiteral("IsXML"), platform::rectFromTwips(1920, 240, 1575, 255));
    chkSpFlagPersistXML = checkBox(Frame1, "chkSpFlagPersistXML", QStringLiteral("PersistXML"),
        platform::rectFromTwips(1920, 600, 1575, 255));
    chkSpFlagNLPSpeakPunc = checkBox(Frame1, "chkSpFlagNLPSpeakPunc", QStringLiteral("NLPSpeakPunc"),
        platform::rectFromTwips(1920, 960, 1575, 255));
    // A new QCheckBox is unchecked, and AddEvent writes nothing until this one is checked.
    chkShowEvents = checkBox(UserForm, "chkShowEvents", QStringLiteral("Show Events"),
        platform::rectFromTwips(4080, 10680, 1335, 255));
    DebugTxtBox = textBox(UserForm, "DebugTxtBox", platform::rectFromTwips(-360, 11085, 7815, 1920));
    DebugTxtBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DebugTxtBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    colours = DebugTxtBox->palette();
    // The platform has no scroll-bar colour of its own; the button face is what its scroll bars show.
    colours.setColor(QPalette::Base, colours.color(QPalette::Button));
    DebugTxtBox->setPalette(colours);
    // Needs DebugTxtBox, so it comes after it; nothing may write to the log before this point.
    log = std::make_unique<EventLog>(DebugTxtBox);
}

} // namespace reader
