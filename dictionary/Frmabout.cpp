/*
 * Builds a fixed-size dialog from twip coordinates and runs it modally. The constructor makes the
 * labels and the button children of the dialog, so destroying the dialog frees them. showAboutBox
 * keeps the dialog on its stack, and exec blocks there until it is closed.
 */
#include "Frmabout.h"

#include "Emblem.h"
#include "Twips.h"
#include "WordvaultIds.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace dictionary {
namespace {

class Frmabout : public QDialog
{
public:
    Frmabout()
        : QDialog(nullptr,
            Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    {
        setObjectName(QStringLiteral("Frmabout"));
        setWindowTitle(QString::fromUtf16(libraryDescription));
        setWindowIcon(QIcon());
        const QRect frame = platform::rectFromTwips(2505, 2070, 4905, 2880);
        setFixedSize(frame.size());
        move(frame.topLeft());

        auto *title = new QLabel(QString::fromUtf16(libraryDescription), this);
        title->setObjectName(QStringLiteral("Label2"));
        QFont font(QStringLiteral("宋体"));
        font.setPointSizeF(14.25);
        font.setBold(true);
        title->setFont(font);
        QPalette palette = title->palette();
        // Taking the highlight colour from the palette lets the title follow the user's theme
        // instead of a fixed colour.
        palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
        title->setPalette(palette);
        title->move(platform::pointFromTwips(1260, 315));
        // The title has no explicit size, so it is measured here, after the text and font are set;
        // measuring earlier would use the wrong font.
        title->adjustSize();

        auto *image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image1"));
        image->setGeometry(platform::rectFromTwips(135, 285, 510, 510));
        // The geometry must be set before this call, because the label's width decides the size
        // the emblem is drawn at.
        image->setPixmap(wordvaultEmblem(image->width()));

        // The licence of the shipped dictionary data asks for its attribution here.
        auto *data
            = new QLabel(QStringLiteral("词库数据：CC-CEDICT（MDBG），依 CC BY-SA 4.0 许可使用。"), this);
        data->setObjectName(QStringLiteral("lblData"));
        data->setWordWrap(true);
        data->setGeometry(platform::rectFromTwips(1260, 1050, 3400, 900));

        auto *ok = new QPushButton(QStringLiteral("确定"), this);
        ok->setObjectName(QStringLiteral("Command1"));
        ok->setGeometry(platform::rectFromTwips(1785, 2325, 1290, 360));
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
};

} // namespace

void showAboutBox()
{
    Frmabout box;
    box.exec();
}

} // namespace dictionary
