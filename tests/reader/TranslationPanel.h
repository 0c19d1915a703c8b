#pragma once

// The reader window with its translation panel, and the meanings the panel shows for typed words.
#include "ReaderWindow.h"

#include <QLineEdit>

namespace {

const QString NotFound = QStringLiteral("无");

class TranslationPanel : public ReaderWindow
{
protected:
    QString lookUp(const QString &word) const
    {
        get<QLineEdit>("Text2")->setText(word);
        return get<QPlainTextEdit>("Text3")->toPlainText();
    }
};

} // namespace
