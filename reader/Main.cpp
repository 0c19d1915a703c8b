#include "Main.h"

#include "DllRegistration.h"
#include "Fonts.h"
#include "MainPrivate.h"
#include "Maker.h"
#include "MessageBox.h"
#include "SpVoice.h"
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace reader {

namespace {

constexpr int ClientWidth = 9240;
constexpr int ClientHeight = 8220;

void registerControlLibraries()
{
    // The results are ignored: a missing library only means its control is unavailable later.
    platform::callDllRegisterServer(QStringLiteral("MSINET.OCX"));
    platform::callDllRegisterServer(QStringLiteral("COMDLG32.OCX"));
    platform::callDllRegisterServer(QStringLiteral("Wordvault.ocx"));
}

QString errorDescription(const std::exception &error)
{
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
    registerControlLibraries();
    d = std::make_unique<Private>(this);

    installFontSubstitutes();
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("VocalioVar2.1   ") + MakerWebAddress + QStringLiteral("      Morlenta"));
    setFont(songTi9());
    setFixedSize(twipsToPixels(ClientWidth), twipsToPixels(ClientHeight));
    d->createControls();
    d->connectControls();

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

Main::~Main()
{
    d->Voice.reset();
}

bool Main::Load()
{
    d->TransPanelStartup();
    d->AppearanceListsStartup();
    try {
        d->loadSpeech();
        return true;
    } catch (const std::exception &error) {
        const QString crlf = QStringLiteral("\r\n");
        MessageBox::show(this,
            { QStringLiteral("Speakdesk"),
                QStringLiteral("Error in initialization: ") + crlf + crlf + errorDescription(error) + crlf
                    + crlf + QStringLiteral("Shutting down."),
                QMessageBox::Critical, QMessageBox::Ok });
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
    d->ButtonStates(speaking, paused);
}

void Main::AddEvent(const QStringList &fields)
{
    d->AddEvent(fields);
}

void Main::Highlight(long start, long length)
{
    d->Highlight(start, length);
}

quint32 Main::SpeakFlags() const
{
    return d->SpeakFlags;
}

bool Main::Speaking() const
{
    return d->Speaking;
}

bool Main::Paused() const
{
    return d->Paused;
}

platform::SpVoice *Main::Voice() const
{
    return d->Voice.get();
}

void Main::resizeEvent(QResizeEvent *event)
{
    // The frame control is docked to the top and follows the window's width.
    d->UserForm->resize(width(), height());
    QWidget::resizeEvent(event);
}

// Filled by the translation panel.
void Main::Private::TransPanelStartup() { }

// Filled by the appearance lists.
void Main::Private::AppearanceListsStartup() { }

} // namespace reader
