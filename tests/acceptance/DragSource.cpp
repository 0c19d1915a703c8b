// Another program's window that drags a file, as a file manager does: a press on it starts a
// drag carrying the file named on the command line, and it prints the action the drop took.
// It stays until it is ended, as the dropped data is fetched from it after the drop.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {
class Source : public QWidget
{
public:
    explicit Source(QString file)
        : m_file(std::move(file))
    {
        setWindowTitle(QStringLiteral("drag source"));
        resize(160, 120);
    }

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        auto *data = new QMimeData;
        data->setUrls({ QUrl::fromLocalFile(m_file) });
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        std::printf("dropped %d\n", int(drag->exec(Qt::CopyAction)));
        std::fflush(stdout);
    }

private:
    QString m_file;
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    Source source(QString::fromLocal8Bit(argv[1]));
    source.move(20, 20);
    source.show();
    return QApplication::exec();
}
