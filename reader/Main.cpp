/*
 * Builds the reader window in two stages and passes its public calls on to Private, which holds
 * the controls, the voice and the speaking state. The constructor creates and connects the
 * controls; Load must follow before the window is shown, because it sets up the frame, the lists,
 * the speech and the settings and reports failure through its result. A file dropped on the window
 * goes through droppedFile to openTextFile. The destructor notes the reading position and writes a
 * pending save before it releases the voice.
 */
#include "Main.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "DllRegistration.h"
#include "MainPrivate.h"
#include "Maker.h"
#include "SpVoice.h"

#include <Desktop.h>
#include <Fonts.h>
#include <MessageBox.h>
#include <PropertyBag.h>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <Twips.h>
#include <vxForms.h>

// Resources of a static library must be registered by hand; the macro cannot sit in a namespace.
static void initReaderResources()
{
    Q_INIT_RESOURCE(reader);
}

namespace reader {

namespace {

// In twips, 1440 to the inch: at 96 dpi the client area is 616 by 548 pixels.
constexpr int ClientWidth = 9240;
constexpr int ClientHeight = 8220;

QString errorDescription(const std::exception &error)
{
    // The pointer form of the cast gives null for other exceptions, which then fall back to
    // what().
    if (const auto *speechError = dynamic_cast<const platform::SpError *>(&error))
        return speechError->description();
    return QString::fromUtf8(error.what());
}

} // namespace

Main::Main(QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    platform::registerProgramComponents();
    d = std::make_unique<Private>(this);

    controls::installFontSubstitutes();
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("VocalioVar2.1   ") + MakerWebAddress + QStringLiteral("      Morlenta"));
    initReaderResources();
    // Told the format, the reader does not load every image plugin to guess it.
    QImageReader icon(QStringLiteral(":/reader/Read.png"), "png");
    icon.setAutoDetectImageFormat(false);
    setWindowIcon(QPixmap::fromImage(icon.read()));
    setFont(controls::songTi9());
    setAcceptDrops(true);
    resize(platform::pixelsFromTwips(ClientWidth), platform::pixelsFromTwips(ClientHeight));
    // The controls exist only once createControls has run, so the connecting steps follow it.
    d->createControls();
    d->connectControls();
    d->connectLinks();
    d->connectReadAlong();
}

Main::~Main()
{
    // Closing in the middle of a reading keeps the start of the last word heard, so that this word
    // is not skipped next time; a negative value means that no word was heard.
    if (d->control.Speaking() && d->lastWordStart >= 0)
        d->rememberReadingPosition(d->lastWordStart);
    // A save still waiting for its timer is written now, because the timer goes with the window.
    if (d->saveTimer.isActive())
        d->saveSettings();
    // Released while the rest of Private, which the voice's handlers use, still exists.
    d->Voice.reset();
}

bool Main::Load()
{
    d->loadFrame();
    d->TransPanelStartup();
    d->AppearanceListsStartup();
    // Only the speech, the settings and the centring are guarded: a failure in them ends in the
    // box and a false result.
    try {
        d->loadSpeech();
        d->applySettings();
        // Centred on its final size (the frame adds its title bar), and wholly on the screen.
        platform::centreInWorkArea(this);
        return true;
    } catch (const std::exception &error) {
        const QString crlf = QStringLiteral("\r\n");
        platform::messageBox({ this, QMessageBox::Critical, QStringLiteral("Speakdesk"),
            QStringLiteral("Error in initialization: ") + crlf + crlf + errorDescription(error) + crlf + crlf
                + QStringLiteral("Shutting down."),
            QMessageBox::Ok });
        d->Voice.reset();
        return false;
    }
}

void Main::AppendLog(const QString &first, const QString &second)
{
    d->log->AppendLog(first, second);
}

void Main::ButtonStates(bool speaking, bool paused)
{
    d->control.ButtonStates(speaking, paused);
}

void Main::AddEvent(const QStringList &fields)
{
    d->AddEvent(fields);
}

void Main::Highlight(long start, long length)
{
    d->Highlight(start, length);
}

void Main::openTextFile(const QString &path)
{
    d->openTextFile(path);
}

namespace {
// The first local file a drag carries.
QString droppedFile(const QMimeData *data)
{
    // Addresses that are not local are passed over; of several files only the first counts.
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}
} // namespace

void Main::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt delivers the drop only to a widget that has accepted the drag here.
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void Main::dropEvent(QDropEvent *event)
{
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    d->openTextFile(file);
}

quint32 Main::SpeakFlags() const
{
    return d->control.SpeakFlags();
}

bool Main::Speaking() const
{
    return d->control.Speaking();
}

bool Main::Paused() const
{
    return d->control.Paused();
}

// The window keeps ownership; null once Load has failed.
platform::SpVoice *Main::Voice() const
{
    return d->Voice.get();
}

// The frame's stored settings, read as the window loads.
void Main::Private::loadFrame()
{
    q->setProperty("StartUpPosition", 2);
    UserForm->setMakerAddress(MakerWebAddress);
    const auto stored = platform::makeComObject<platform::PropertyBag>(QVariantMap {
        { QStringLiteral("Style"), 5 },
        { QStringLiteral("ColorFrom"), 0xC0C0FF },
        { QStringLiteral("BorderStyle"), 0 },
        { QStringLiteral("MaxButton"), false },
        { QStringLiteral("CustomBackColor"), 0xEDE9EB },
    });
    UserForm->Load(stored.get());
    // The frame has made room for its title bar; from now on the user cannot resize the window.
    q->setFixedSize(q->size());
}

} // namespace reader
