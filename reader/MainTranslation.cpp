#include "MainPrivate.h"

#include <ProgramFolder.h>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <WordvaultIds.h>
#include <vxbutton.h>

namespace reader {

namespace {

const QString OpenCaption = QStringLiteral("英汉单词翻译");
const QString CloseCaption = QStringLiteral("关闭");
const QString NotFound = QStringLiteral("无");

// Opening widens by 41 × 150 + 100 twips and moves 3100 left; closing narrows by 125 × 50 and
// moves back only 3000, so each cycle leaves the window 100 twips further left.
constexpr int WidenSteps = 41;
constexpr int WidenStep = 150;
constexpr int WidenLastStep = 100;
constexpr int NarrowSteps = 125;
constexpr int NarrowStep = 50;
constexpr int OpenShift = 3100;
constexpr int CloseShift = 3000;

} // namespace

int Main::Left() const
{
    return d->form.Left();
}

int Main::Width() const
{
    return d->form.Width();
}

void Main::Private::TransPanelStartup()
{
    TransPanelClosed = 1;
    // A missing file is no error here: lookups then find nothing.
    Wordvault1.setProperty(
        dictionary::DISPID_LibPath, QString(platform::programFolder() + QStringLiteral("/wvd.dat")));
}

void Main::Private::trans_Click()
{
    if (TransPanelClosed == 1) {
        TransPanelClosed = 0;
        for (int step = 0; step < WidenSteps; ++step)
            widenBy(WidenStep);
        widenBy(WidenLastStep);
        form.setLeft(form.Left() - OpenShift);
        trans->setCaption(CloseCaption);
    } else {
        TransPanelClosed = 1;
        for (int step = 0; step < NarrowSteps; ++step)
            widenBy(-NarrowStep);
        form.setLeft(form.Left() + CloseShift);
        trans->setCaption(OpenCaption);
    }
}

// One step of the slide, painted at once so the user sees the panel move.
void Main::Private::widenBy(int twips)
{
    form.setWidth(form.Width() + twips);
    if (q->isVisible())
        q->repaint();
}

void Main::Private::Text2_Change()
{
    Wordvault1.setProperty(dictionary::DISPID_Word, Text2->text());
    Text3->setPlainText(Wordvault1.property(dictionary::DISPID_Found).toBool()
            ? Wordvault1.property(dictionary::DISPID_Mean).toString()
            : NotFound);
}

} // namespace reader
