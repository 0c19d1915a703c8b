/*
 * Runs the current test again in a child process, and carries facts between processes as lines of
 * text. The two work separately: runThisTestInChild() judges the child by its exit and by the JSON
 * result gtest writes, while reportToParent() prints lines that ChildReports::parse() reads from
 * output its caller has captured. A test has to ask isChildRun() before starting a child, or each
 * child would start another.
 */
#include "ChildReports.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr char ChildVariable[] = "SPEAKDESK_TEST_CHILD";

// The backslash is escaped as well, so that a value holding a real backslash followed by n does
// not come back as a line feed.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString unescaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept.
        if (text[i] != u'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        // Stepping past the escaped character keeps it from being read twice: two backslashes and
        // a t give one backslash and a t, not a tab. The default case covers the double backslash.
        switch (text[++i].unicode()) {
        case u't':
            out += u'\t';
            break;
        case u'r':
            out += u'\r';
            break;
        case u'n':
            out += u'\n';
            break;
        default:
            out += text[i];
        }
    }
    return out;
}

} // namespace

void reportToParent(const char *key, const QString &value)
{
    // The key is written as it is, so it must hold no tab or line feed.
    std::printf("%s\t%s\n", key, escaped(value).toUtf8().constData());
    // Output to a pipe is buffered in blocks; flushing gets the report out even if the process
    // crashes later.
    std::fflush(stdout);
}

ChildReports ChildReports::parse(const QByteArray &output)
{
    ChildReports reports;
    for (const QByteArray &line : output.split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        // Lines without a tab or with an empty key are skipped, so ordinary output may stand
        // between reports.
        if (tab > 0)
            reports.m_reports.append(
                { QString::fromUtf8(line.left(tab)), unescaped(QString::fromUtf8(line.mid(tab + 1))) });
    }
    return reports;
}

QStringList ChildReports::values(const char *key) const
{
    QStringList found;
    // A key reported several times yields its values in the order of the reports.
    for (const auto &[reportKey, value] : m_reports)
        if (reportKey == QLatin1String(key))
            found << value;
    return found;
}

bool isChildRun()
{
    return qEnvironmentVariableIsSet(ChildVariable);
}

::testing::AssertionResult runThisTestInChild(const QStringList &environment)
{
    // This is null outside a running test, so the call must come from within one.
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QStringLiteral("%1.%2").arg(test->test_suite_name(), test->name());
    QTemporaryDir folder;
    const QString result = folder.filePath(QStringLiteral("result.json"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(ChildVariable), QStringLiteral("1"));
    // Only the first equals sign splits: A=b=c sets A to b=c. A setting replaces an inherited
    // variable of the same name.
    for (const QString &setting : environment)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=") + name, QStringLiteral("--gtest_output=json:") + result });
    if (!child.waitForFinished(120000))
        return ::testing::AssertionFailure() << "the child running " << name.toStdString() << " did not end";

    // A name that matches nothing runs no test and passes: the child must have run exactly this one.
    QFile file(result);
    // A missing or unreadable result becomes an empty object, whose test count of 0 fails the next
    // check.
    const QJsonObject summary
        = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    if (summary.value(QStringLiteral("tests")).toInt() != 1)
        return ::testing::AssertionFailure() << "the child did not run " << name.toStdString();
    // The exit is checked besides the failure count, as a child can still crash after writing its
    // result.
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0
        || summary.value(QStringLiteral("failures")).toInt() != 0)
        return ::testing::AssertionFailure() << name.toStdString() << " failed in the child";
    return ::testing::AssertionSuccess();
}
