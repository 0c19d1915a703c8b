#include "EnglishWord.h"
#include "MainPrivate.h"
#include <Desktop.h>

#include <ProgramFolder.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <WordvaultIds.h>
#include <algorithm>
#include <textbox/TextBox.h>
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
    // Widened at a scale or near an edge, the window would leave the screen.
    platform::keepInWorkArea(q);
    settingsChanged();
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
    // What is typed or picked often carries more than the headword: "apple,", "U.S.", "don’t".
    const QStringList forms = english::lookupForms(Text2->text());
    const bool found = std::ranges::any_of(forms, [this](const QString &form) { return Wordvault1Finds(form); });
    Text3->setPlainText(found ? Wordvault1.property(dictionary::DISPID_Mean).toString() : NotFound);
}

bool Main::Private::Wordvault1Finds(const QString &word)
{
    Wordvault1.setProperty(dictionary::DISPID_Word, word);
    return Wordvault1.property(dictionary::DISPID_Found).toBool();
}

// Read along: while the panel is shown it follows the spoken words, until the person types a word
// or picks one in the text; the next Speak follows again.
void Main::Private::connectReadAlong()
{
    readAlong = std::make_unique<ReadAlong>(
        Maintxt,
        // With the file-name flag the box holds a file's name, not the spoken text.
        [this] { return TransPanelClosed == 0 && q->isVisible() && !chkSpFlagIsFilename->isChecked(); },
        [this](const QString &word) { showMeaningOf(word); });
    connect(Text2, &QLineEdit::textEdited, q, [this] { readAlong->takeOver(); });
    connect(SpeakBtn, &controls::vxbutton::Click, q, [this] { readAlong->restart(); });
    connect(Maintxt, &textbox::TextBox::selectionMade, q, [this] { Maintxt_SelectionMade(); });
}

// A word the person double-clicked or selected in the text: its meaning, with the panel opened.
void Main::Private::Maintxt_SelectionMade()
{
    const QString text = Maintxt->toPlainText();
    const auto word = english::wordIn(text, Maintxt->selectionStart(), Maintxt->selectionEnd());
    if (!word || !english::standsAlone(text, *word))
        return;
    readAlong->takeOver();
    // The panel's contents stay as they are while it is out of sight.
    if (TransPanelClosed == 1)
        trans_Click();
    showMeaningOf(english::lookupForm(text, *word));
}

// The panel shows the spelling the dictionary finds ("reader's" is no headword, "reader" is) and
// looks it up as it does a typed one, on the change of Text2.
void Main::Private::showMeaningOf(const QString &word)
{
    const QStringList forms = english::lookupForms(word);
    const auto found = std::ranges::find_if(forms, [this](const QString &form) { return Wordvault1Finds(form); });
    Text2->setText(found != forms.end() ? *found : word);
}

} // namespace reader
