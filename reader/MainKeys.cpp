// The window's keys: each command button has its shortcut, named in its tooltip.
#include "MainPrivate.h"

#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QShortcut>
#include <vxbutton.h>

namespace reader {

namespace {
// One row of the command table: connectShortcuts makes a shortcut for each of its keys and, where
// there is a button, a tooltip that names them.
struct Command
{
    controls::vxbutton *button; // null: a command without a button
    QList<QKeySequence> keys;
    // Empty for a command without a button, as nothing would show it.
    QString toolTip;
    std::function<void()> run;
};

// Writes the keys as the platform spells them, for example "F5 或 Ctrl+Return".
QString keyNames(const QList<QKeySequence> &keys)
{
    QStringList names;
    for (const QKeySequence &key : keys)
        names.append(key.toString(QKeySequence::NativeText));
    return names.join(QStringLiteral(" 或 "));
}
} // namespace

void Main::Private::connectShortcuts()
{
    // The button pointers are copied into the table here, so createControls must have run before.
    const QList<Command> commands = {
        { SpeakBtn, { QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return) },
            QStringLiteral("朗读选中的文字，没有选中时朗读全部文字"), [this] { SpeakBtn_Click(); } },
        { nullptr, { QKeySequence(Qt::SHIFT | Qt::Key_F5) }, {}, [this] { speakFromCaret(); } },
        { PauseBtn, { QKeySequence(Qt::Key_F6), QKeySequence(Qt::Key_Pause) }, QStringLiteral("暂停或继续朗读"),
            [this] { PauseBtn_Click(); } },
        { StopBtn, { QKeySequence(Qt::Key_Escape) }, QStringLiteral("停止朗读"), [this] { StopBtn_Click(); } },
        { menuFileOpenText, { QKeySequence(Qt::CTRL | Qt::Key_O) }, QStringLiteral("打开文本文件或文档"),
            [this] { menuFileOpenText_Click(); } },
        { menuFileSpeakWave, { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O) }, QStringLiteral("播放声音文件"),
            [this] { menuFileSpeakWave_Click(); } },
        { menuFileSaveToWave, { QKeySequence(Qt::CTRL | Qt::Key_S) }, QStringLiteral("把朗读保存为声音文件"),
            [this] { menuFileSaveToWave_Click(); } },
        { trans, { QKeySequence(Qt::CTRL | Qt::Key_T) }, QStringLiteral("打开或关闭英汉单词翻译"),
            [this] { trans_Click(); } },
        { nullptr, { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V) }, {}, [this] { speakClipboard(); } },
    };
    for (const Command &command : commands) {
        if (command.button)
            command.button->setToolTip(command.toolTip + QStringLiteral("（") + keyNames(command.keys) + u'）');
        for (const QKeySequence &key : command.keys) {
            // The window owns the shortcut, which by default works whichever of its controls has
            // the focus. A key may stand in one row only: for two enabled shortcuts on the same
            // key Qt reports an ambiguity instead of activating one. The handler keeps copies of
            // button and run, because the table ends with this function.
            auto *shortcut = new QShortcut(key, q);
            // A disabled button raises nothing, from its keys either.
            QObject::connect(shortcut, &QShortcut::activated, q, [button = command.button, run = command.run] {
                if (!button || button->isEnabled())
                    run();
            });
        }
    }
    // Speak's tooltip also names the two readings that have no button of their own.
    SpeakBtn->setToolTip(SpeakBtn->ToolTip() + QStringLiteral("\n从光标处朗读到结尾（")
        + keyNames({ QKeySequence(Qt::SHIFT | Qt::Key_F5) }) + QStringLiteral("）\n朗读剪贴板中的文字（")
        + keyNames({ QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V) }) + u'）');
}

void Main::Private::speakFromCaret()
{
    // Without a button of its own, this command follows Speak's: while that is disabled, the key
    // does nothing.
    if (SpeakBtn->isEnabled())
        speakText(SpokenText::FromCaret);
}

void Main::Private::speakClipboard()
{
    // Held back by Speak's state as well, since the table gives this command no button to test.
    if (SpeakBtn->isEnabled())
        speakText(SpokenText::Clipboard);
}

} // namespace reader
