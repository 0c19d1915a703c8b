#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace platform {

// The system's file, colour and font dialog control. Its settings persist between uses;
// each Show* returns false when the user cancelled, which is never an error.
class CommonDialog
{
public:
    enum Flag : quint32 {
        OFNOverwritePrompt = 0x2,
        OFNPathMustExist = 0x800,
        OFNFileMustExist = 0x1000,
        OFNNoReadOnlyReturn = 0x8000,
        CFScreenFonts = 0x1,
    };

    QString DialogTitle; // of the file dialogs
    QString Filter; // "desc|pattern|desc|pattern"
    int FilterIndex = 0; // 1-based entry of Filter preselected; after a file dialog, the one chosen
    quint32 Flags = 0;
    QString InitDir; // empty: the dialog's own choice
    QString FileName; // the chosen file after ShowOpen/ShowSave
    QColor Color; // the chosen colour after ShowColor
    QFont Font; // the chosen font after ShowFont

    explicit CommonDialog(QWidget *parent = nullptr)
        : m_parent(parent)
    {
    }

    bool ShowOpen();
    bool ShowSave();
    bool ShowColor();
    bool ShowFont();

    // Test seam: the next dialog is not shown; it records what it would have shown and
    // takes this answer, as a person would give it. A save answer naming an existing file
    // with OFNOverwritePrompt still asks the overwrite question through messageBox().
    enum class Kind { Open, Save, Color, Font };
    struct Answer
    {
        bool accepted = false;
        QString fileName = {};
        QColor color = {};
        QFont font = {};
        int filterIndex = 0; // the entry the person chose; 0 leaves the preselected one
    };
    struct Request
    {
        Kind kind;
        QString title;
        QStringList nameFilters;
        QString selectedFilter;
        QString initDir;
        quint32 flags;
    };
    static void setNextAnswer(const Answer &answer);
    static QList<Request> takeRequests();

private:
    bool showFile(Kind kind);
    bool confirmOverwrite(const QString &fileName) const;

    QWidget *m_parent;
};

} // namespace platform
