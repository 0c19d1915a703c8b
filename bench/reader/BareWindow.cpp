// The peer of measure-read-startup: a bare Qt window of the reader's size and caption, started
// and mapped the same way.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("VocalioVar2.1   http://www.vocalio.cn/      Morlenta"));
    window.resize(616, 559);
    window.show();
    return QApplication::exec();
}
