// The skinned controls side by side: every frame style and theme, every button style and
// state, the combo box enabled and disabled, the progress bar in its modes.
//   gallery              shows the window
//   gallery --png FILE   writes the picture to FILE and exits

#include "ButtonSheet.h"
#include "ComboSheet.h"
#include "FrameSheet.h"
#include "ProgressBarSheet.h"

#include <PropertyBag.h>
#include <QApplication>
#include <QCommandLineParser>
#include <QHBoxLayout>
#include <QTextStream>
#include <QVBoxLayout>
#include <vxForms.h>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("gallery"));
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption png(QStringLiteral("png"),
        QStringLiteral("Write the picture to <file> and exit."), QStringLiteral("file"));
    parser.addOption(png);
    parser.process(app);

    // The gallery's own window wears the frame as the reader's window does.
    QWidget window;
    window.setWindowTitle(QStringLiteral("控件样式 Skinned controls      Morlenta"));
    window.setWindowIcon(sampleIcon());
    auto *frame = new controls::vxForms(&window);
    auto *content = new QWidget(frame);
    auto *row = new QHBoxLayout(content);
    row->setSpacing(16);
    row->addWidget(frameSheet(content), 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->addWidget(buttonSheet(content));
    column->addWidget(comboSheet(content));
    column->addWidget(progressBarSheet(content));
    column->addStretch();
    row->addLayout(column);
    content->adjustSize();
    content->move(6, 0);
    // Loading puts the content 20 pixels below the title bar and grows the window to match.
    window.resize(content->width() + 12, content->height() + 6);
    const auto stored = platform::makeComObject<platform::PropertyBag>(QVariantMap {
        { QStringLiteral("Style"), 5 },
        { QStringLiteral("ColorFrom"), QStringLiteral("&HC0C0FF") },
        { QStringLiteral("BorderStyle"), 0 },
        { QStringLiteral("MaxButton"), false },
        { QStringLiteral("CustomBackColor"), QStringLiteral("&HEDE9EB") },
    });
    frame->Load(stored.get());

    window.show();
    if (!parser.isSet(png))
        return app.exec();
    QCoreApplication::processEvents();
    const QString file = parser.value(png);
    if (!window.grab().save(file, "PNG")) {
        QTextStream(stderr) << "cannot write " << file << '\n';
        return 1;
    }
    return 0;
}
