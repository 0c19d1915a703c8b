#include <QApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// With SPEAKDESK_TEST_DISPLAY set to "wm" or "bare", the tests run on the X display that
// SPEAKDESK_WM_DISPLAY (a window manager runs there) or SPEAKDESK_BARE_DISPLAY names;
// scripts/test starts both. Without that display every test is skipped.
class MissingDisplay : public ::testing::Environment
{
public:
    explicit MissingDisplay(QByteArray variable)
        : m_variable(std::move(variable))
    {
    }
    void SetUp() override { GTEST_SKIP() << m_variable.constData() << " names no display: run scripts/test"; }

private:
    QByteArray m_variable;
};

QByteArray xprop(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xprop"), arguments);
    process.waitForFinished();
    return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray();
}

// A window manager that has gone may leave its check window's id on the root window.
bool windowManagerRunning()
{
    const QByteArray root = xprop({ QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK") });
    const QByteArray marker = "window id # ";
    const qsizetype at = root.indexOf(marker);
    return at >= 0
        && !xprop({ QStringLiteral("-id"), QString::fromLatin1(root.mid(at + marker.size()).trimmed()),
                      QStringLiteral("_NET_WM_NAME") })
                .isEmpty();
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const QByteArray display = qgetenv("SPEAKDESK_TEST_DISPLAY");
    if (!display.isEmpty()) {
        const QByteArray variable = "SPEAKDESK_" + display.toUpper() + "_DISPLAY";
        const QByteArray name = qgetenv(variable.constData());
        if (name.isEmpty()) {
            ::testing::AddGlobalTestEnvironment(new MissingDisplay(variable));
            qputenv("QT_QPA_PLATFORM", "offscreen");
        } else {
            qputenv("DISPLAY", name);
            qputenv("QT_QPA_PLATFORM", "xcb");
        }
    } else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Tests draw off screen unless told otherwise, also when ctest only lists them.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // Without its window manager every test here would fail in a way its own output does not
    // explain: say it once instead.
    if (display == "wm" && !qEnvironmentVariableIsEmpty("SPEAKDESK_WM_DISPLAY") && !GTEST_FLAG_GET(list_tests)
        && !windowManagerRunning()) {
        fprintf(stderr, "no window manager runs on %s\n", qgetenv("DISPLAY").constData());
        return 1;
    }
    return RUN_ALL_TESTS();
}
