// Signs a release build for the updater, and checks a signed one.
//   updsign sign --cert maker.pem --key maker.key FILE
//   updsign verify --cert maker.pem FILE

#include <CodeSignature.h>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <VersionNote.h>

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

bool readFile(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err() << path << ": " << file.errorString() << Qt::endl;
        return false;
    }
    *bytes = file.readAll();
    return true;
}

int sign(const QString &certificateFile, const QString &keyFile, const QString &target)
{
    QByteArray certificate;
    QByteArray key;
    if (!readFile(certificateFile, &certificate) || !readFile(keyFile, &key))
        return 1;
    // The updater installs only a build newer than the installed one, so it must tell its version.
    const QString version = platform::readVersionNote(target);
    if (version.isEmpty()) {
        err() << target << " carries no version note; the updater would refuse it" << Qt::endl;
        return 1;
    }
    // Updaters take the pinned certificate as the trust itself and do not look at its dates, so
    // such a signature still installs; the maker is told to renew the certificate all the same.
    if (const QString problem = platform::certificateDateProblem(certificate); !problem.isEmpty())
        err() << "warning: the certificate " << problem
              << "; updaters still accept what it signs (they trust the pinned certificate, not its dates),"
                 " but renew it"
              << Qt::endl;
    QString error;
    if (!platform::signFile(target, certificate, key, &error)) {
        err() << target << ": " << error << Qt::endl;
        return 1;
    }
    out() << "signed " << target << " (version " << version << ")" << Qt::endl;
    return 0;
}

int verify(const QString &certificateFile, const QString &target)
{
    QByteArray certificate;
    if (!readFile(certificateFile, &certificate))
        return 1;
    const platform::SignatureCheck check = platform::verifyCodeSignature(target, certificate);
    if (!check.valid()) {
        err() << target << ": " << check.detail << Qt::endl;
        return 1;
    }
    out() << target << ": signed by the certificate, version "
          << platform::readVersionNote(target, check.contentLength) << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Signs release builds for the updater."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("sign or verify"));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("the build, signed in place"));
    const QCommandLineOption certificate(QStringLiteral("cert"),
        QStringLiteral("The code-signing certificate (PEM)."), QStringLiteral("file"));
    const QCommandLineOption key(
        QStringLiteral("key"), QStringLiteral("Its private key (PEM)."), QStringLiteral("file"));
    parser.addOption(certificate);
    parser.addOption(key);
    parser.process(app);

    const QStringList arguments = parser.positionalArguments();
    const QString command = arguments.value(0);
    if (arguments.size() == 2 && command == QLatin1String("sign") && parser.isSet(certificate)
        && parser.isSet(key))
        return sign(parser.value(certificate), parser.value(key), arguments[1]);
    if (arguments.size() == 2 && command == QLatin1String("verify") && parser.isSet(certificate))
        return verify(parser.value(certificate), arguments[1]);
    err() << parser.helpText();
    return 2;
}
