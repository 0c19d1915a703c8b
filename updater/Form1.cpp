/*
 * Carries an update from the click on a button to the replaced program. Update_Click() asks the
 * server and then the user, and hands a list of one group to ShowDownLoad(), which passes each
 * group to downloadGroup(). There the network object writes into a SignedReplacement, which is
 * finished only after a complete transfer. Transfers block the thread, but OnProgress() runs
 * pending events, so closeEvent() can arrive in the middle of one; the busy and closing flags in
 * Private connect the two.
 */
#include "Form1.h"

#include "Buttons.h"
#include "CheckReply.h"
#include "FileList.h"
#include "SignedReplacement.h"

#include <Desktop.h>
#include <DllRegistration.h>
#include <FileReplacement.h>
#include <Fonts.h>
#include <Internet.h>
#include <MessageBox.h>
#include <ProgramFolder.h>
#include <PropertyBag.h>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <Twips.h>
#include <UpdateSettings.h>
#include <XP_ProgressBar.h>
#include <limits>
#include <vxForms.h>
#include <vxbutton.h>

// Resources of a static library must be registered by hand; the macro cannot sit in a namespace.
static void initUpdaterResources()
{
    Q_INIT_RESOURCE(updater);
}

namespace updater {
namespace {

// This path and the next are relative on purpose: with a leading slash they would resolve against
// the server's root and lose any folder in the configured address.
const QString CheckRequest = QStringLiteral("update/read.asp");
const QString DownloadSource = QStringLiteral("DownLoad/Read.exe");
const QString Crlf = QStringLiteral("\r\n");

// The constructor clears stale files for this path and Update_Click() downloads to it, so both
// have to take it from here.
QString installedReader()
{
    return QDir(platform::programFolder()).filePath(QStringLiteral("Read"));
}

// left and top are in twips. The size fits the caption in the font of the moment, so a caller that
// changes the font has to call adjustSize() again.
QLabel *label(QWidget *parent, const char *name, const QString &caption, int left, int top)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->move(platform::pointFromTwips(left, top));
    label->adjustSize();
    return label;
}

} // namespace

struct Form1::Private
{
    explicit Private(Form1 *window)
        : q(window)
        , settings(readUpdateSettings(updateSettingsFile()))
        , Inet1(settings.network)
    {
    }

    Form1 *q;
    // Must stay declared before Inet1, which is built from settings.network: members are
    // initialised in the order of their declaration.
    UpdateSettings settings;
    platform::Internet Inet1;
    // This and the control pointers below are null until createControls() has run.
    controls::vxForms *vxForms1 = nullptr;
    QLabel *Label1 = nullptr;
    controls::XP_ProgressBar *ProgressBar1 = nullptr;
    controls::vxbutton *Update = nullptr;
    controls::vxbutton *vxbutton2 = nullptr;
    // A check or a download is running; the window's close ends it.
    bool busy = false;
    // Set by closeEvent() during a check or download and not cleared again. Update_Click() then
    // returns without a message, and ShowDownLoad() starts no further group.
    bool closing = false;
    // Where the last press on the frame was: a double click below the title bar is one on the
    // window's own background.
    float lastPressY = 0;

    void createControls();
    void loadFrame();
    void Update_Click();
    bool download(const QString &url, QIODevice &destination, QString *error)
    {
        // q goes along as the status callback, which is how OnProgress() hears of the transfer.
        // Its base is private, but Private is nested in Form1 and may use it.
        return Inet1.URLDownloadToFile(url, destination, q, error);
    }
    bool downloadGroup(const DownloadGroup &group, QString *error);
    void setBusy(bool running)
    {
        busy = running;
        // OnProgress() lets clicks in during a download; the disabled button keeps one from
        // starting a second download inside the first.
        Update->setEnabled(!running);
    }

    // The status line, sized to its text and ending before the window's edge; the reason behind
    // it, or the whole line when it had to be shortened, shows as its tooltip.
    void setStatus(const QString &text, const QString &reason = {})
    {
        // Leaves the label's left offset free on the right as well: a width of 378 and an offset
        // of 16 give 346 pixels for the text.
        const int room = vxForms1->width() - 2 * Label1->x();
        const QFontMetrics metrics = Label1->fontMetrics();
        const bool fits = metrics.horizontalAdvance(text) <= room;
        Label1->setText(fits ? text : metrics.elidedText(text, Qt::ElideRight, room));
        Label1->adjustSize();
        Label1->setToolTip(fits ? reason : text);
    }
    // "更新失败!" on the status line, and the whole reason in a box: a tooltip alone goes unseen.
    void showFailure(const QString &reason)
    {
        setStatus(QStringLiteral("更新失败!") + Crlf, reason);
        platform::messageBox({ q, QMessageBox::Warning, QStringLiteral("更新失败"),
            QStringLiteral("无法更新朗读程序：") + reason, QMessageBox::Ok });
    }
};

// Has to run before loadFrame(), setStatus() and setBusy(), which use the pointers set here
// without checking them.
void Form1::Private::createControls()
{
    vxForms1 = new controls::vxForms(q);
    vxForms1->setObjectName(QStringLiteral("vxForms1"));
    Label1 = label(vxForms1, "Label1", QStringLiteral("在线更新程序"), 240, 960);

    ProgressBar1 = new controls::XP_ProgressBar(vxForms1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(platform::rectFromTwips(165, 1320, 5295, 375));
    const auto stored = platform::makeComObject<platform::PropertyBag>(
        QVariantMap { { QStringLiteral("Color"), platform::rgb(49, 106, 197) } });
    ProgressBar1->ReadProperties(stored.get());

    Update = makeButton(vxForms1, "Update", QStringLiteral("检查更新"),
        platform::rectFromTwips(480, 2040, 1815, 495), [this] { Update_Click(); });
    vxbutton2 = makeButton(vxForms1, "vxbutton2", QStringLiteral("退出"),
        platform::rectFromTwips(3120, 2040, 1815, 495), [this] { q->close(); });

    // A link line to look at: no action is bound to it.
    QLabel *Label2 = label(vxForms1, "Label2", QStringLiteral("点击此处"), 3240, 2865);
    QFont underlined = controls::songTi9();
    underlined.setUnderline(true);
    Label2->setFont(underlined);
    QPalette blue = Label2->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label2->setPalette(blue);
    Label2->setCursor(Qt::PointingHandCursor);
    // label() measured the caption in the earlier font, so the size is taken again.
    Label2->adjustSize();
    label(vxForms1, "Label3", QStringLiteral("下载最新版"), 3960, 2865);

    // The double-click handler below receives no position and relies on the y stored by the press
    // before it.
    connect(vxForms1, &controls::vxForms::MouseDown, q, [this](int, int, float, float y) { lastPressY = y; });
    connect(vxForms1, &controls::vxForms::DblClick, q, [this] {
        if (lastPressY >= vxForms1->TitleHeight())
            q->close();
    });
}

// The frame's stored settings: blue theme, close button only.
void Form1::Private::loadFrame()
{
    q->setProperty("StartUpPosition", 2);
    const auto stored = platform::makeComObject<platform::PropertyBag>(QVariantMap {
        { QStringLiteral("ThemeColor"), 0 },
        { QStringLiteral("MaxButton"), false },
        { QStringLiteral("MinButton"), false },
        { QStringLiteral("CustomBackColor"), 0xD8E9EC },
    });
    vxForms1->Load(stored.get());
}

// CustomizeWindowHint switches off the default window decorations, so the flags name each one
// wanted: title, system menu and close button, but neither minimise nor maximise.
Form1::Form1(QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
{
    platform::registerProgramComponents();
    platform::FileReplacement::removeStaleFiles(installedReader());
    // Reads the settings file and must come before the d-> calls below.
    d = std::make_unique<Private>(this);

    controls::installFontSubstitutes();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("在线更新"));
    // Comes before the icon is loaded, as the ":/updater" path does not exist until the resources
    // are registered.
    initUpdaterResources();
    setWindowIcon(QIcon(QStringLiteral(":/updater/Update.png")));
    setFont(controls::songTi9());
    resize(platform::pixelsFromTwips(5670), platform::pixelsFromTwips(3150));
    d->createControls();
    d->loadFrame();
    // Comes last because centring needs the window's final size.
    platform::centreInWorkArea(this);
}

Form1::~Form1() = default;

void Form1::Private::Update_Click()
{
    // The settings are read once, when the window is created, so a corrected file takes effect
    // only in a new window.
    if (!settings.error.isEmpty()) {
        setStatus(QStringLiteral("检查更新失败: ") + settings.error);
        return;
    }
    QString error;
    setBusy(true);
    const std::optional<QString> reply = Inet1.OpenURL(serverAddress(settings, CheckRequest), &error);
    setBusy(false);
    // The window was closed during the request, so neither a status nor a question should follow.
    if (closing)
        return;
    if (!reply) {
        setStatus(QStringLiteral("检查更新失败: ") + error);
        return;
    }
    if (!isPositiveReply(*reply)) {
        platform::messageBox({ q, QMessageBox::Warning, QStringLiteral("提示"),
            QStringLiteral("对不起，暂时还没有更新！"), QMessageBox::Ok });
        return;
    }
    const QMessageBox::StandardButton answer
        = platform::messageBox({ q, QMessageBox::Question, QStringLiteral("程序更新"),
            QStringLiteral("检测到有更新,你是否需要马上更新？"), QMessageBox::Yes | QMessageBox::No });
    if (answer != QMessageBox::Yes)
        return;
    const QString source = serverAddress(settings, DownloadSource);
    const QString destination = installedReader();
    // The list separates its fields by commas, so a comma inside one would move the download.
    if (source.contains(QLatin1Char(',')) || destination.contains(QLatin1Char(','))) {
        showFailure(
            QStringLiteral("程序文件夹或服务器地址中有逗号：") + source + QLatin1Char(',') + destination);
        return;
    }
    // Two fields make one group without a flag, so the cached copy is not removed first.
    q->ShowDownLoad(source + QLatin1Char(',') + destination, q);
}

// The order is begin, transfer, finish. Each step runs only when the one before it succeeded, and
// on failure *error holds the reason.
bool Form1::Private::downloadGroup(const DownloadGroup &group, QString *error)
{
    // Without the maker's certificate no download could be trusted: none is started.
    if (settings.makerCertificate.isEmpty()) {
        *error = settings.certificateError;
        return false;
    }
    SignedReplacement replacement(group.destination, settings.makerCertificate);
    // content() is dereferenced below, so the temporary file has to be open by then.
    if (!replacement.begin(error))
        return false;
    // An incomplete transfer stops at the && and does not reach finish(). Replacement is then
    // destroyed without a commit, and the installed program stays.
    return download(group.source, *replacement.content(), error) && replacement.finish(error);
}

// Groups run one after another, and a failed one does not keep the next from being tried. Once the
// window is closing, the remaining groups are passed over without a transfer.
QVariant Form1::ShowDownLoad(const QString &FileList, QWidget *)
{
    const QList<DownloadGroup> groups = readFileList(FileList);
    show();
    // repaint() draws at once; update() would wait for an event loop that the transfer is about to
    // block.
    repaint();
    bool outcome = false;
    d->setBusy(true);
    for (const DownloadGroup &group : groups) {
        d->ProgressBar1->setValue(0);
        if (group.purgeCache)
            d->Inet1.DeleteUrlCacheEntry(group.source);
        QString error;
        // closing is tested first, so no transfer starts after the close. A failure is then shown
        // on the status line only, as a box would hold up a window that is going away.
        outcome = !d->closing && d->downloadGroup(group, &error);
        if (outcome)
            d->setStatus(QStringLiteral(" 更新下载完毕!"));
        else if (d->closing)
            d->setStatus(QStringLiteral("更新失败!") + Crlf, error);
        else
            d->showFailure(error);
    }
    d->setBusy(false);
    return groups.isEmpty() ? QVariant() : QVariant(outcome);
}

// Uses the same path as the groups do, so progress shows on the bar. The reason for a failure is
// dropped, and the caller learns only that it failed.
bool Form1::DownloadFile(const QString &url, QIODevice &destination)
{
    QString error;
    return d->download(url, destination, &error);
}

void Form1::OnStartBinding() { }

void Form1::OnProgress(qint64 ulProgress, qint64 ulProgressMax, platform::BindStatus, const QString &)
{
    // Without a known total the bar has no scale to show progress on.
    if (ulProgressMax <= 0)
        return;
    // The bar counts in int, up to 2,147,483,647. For a total of 3,000,000,000 its maximum stays
    // as it was, and the status line shows the real numbers beside the bar's own.
    constexpr qint64 Largest = std::numeric_limits<int>::max();
    const bool maxFits = ulProgressMax <= Largest;
    if (maxFits)
        d->ProgressBar1->setMax(static_cast<int>(ulProgressMax));
    const bool valueFits = ulProgress <= Largest;
    if (valueFits)
        d->ProgressBar1->setValue(static_cast<int>(ulProgress));
    if (!maxFits || !valueFits)
        d->setStatus(QStringLiteral("更新出错: %1/%2/%3/%4")
                         .arg(ulProgress)
                         .arg(d->ProgressBar1->Value())
                         .arg(ulProgressMax)
                         .arg(d->ProgressBar1->Max())
            + Crlf);
    // The download blocks this thread: the window repaints and takes clicks here.
    QCoreApplication::processEvents();
}

// The error needs no handling here: URLDownloadToFile() also gives it to its caller.
void Form1::OnStopBinding(const QString &) { }

void Form1::closeEvent(QCloseEvent *event)
{
    // Closing ends a running check or download; the window goes once it has returned.
    if (d->busy) {
        // Set before abort(), so that whatever runs once the transfer breaks off already sees that
        // the window is closing.
        d->closing = true;
        d->Inet1.abort();
    }
    QWidget::closeEvent(event);
}

} // namespace updater
