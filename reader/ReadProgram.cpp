/*
 * Tries to hand the file to a running reader first, and builds a window of its own only when that
 * fails or no file was given.
 */
#include "ReadProgram.h"

#include "Main.h"
#include "ReaderInstance.h"

#include <QApplication>
#include <QtTranslations.h>
#include <SpVoice.h>

namespace reader {

int runRead(const QString &file)
{
    if (!file.isEmpty() && ReaderInstance::handOver(file))
        return 0;
    // The speech engine starts beside the window being built.
    platform::SpVoice::prepare();
    platform::installQtTranslations();
    Main window;
    if (!window.Load())
        return 1;
    // Made after Load() so that no handed file reaches an unloaded window, and destroyed before
    // the window its callback refers to.
    const ReaderInstance instance([&window](const QString &handed) {
        window.openTextFile(handed);
        window.raise();
        window.activateWindow();
    });
    window.show();
    if (!file.isEmpty())
        window.openTextFile(file);
    return QApplication::exec();
}

} // namespace reader
