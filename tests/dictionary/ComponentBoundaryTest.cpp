// Components and registries that break the rules: a host gets a failure, never a crash or a hang,
// and a damaged registry is named in the log.
#include "ComCreation.h"
#include "ComponentRegistry.h"
#include "DispatchObject.h"
#include "Fifo.h"
#include "LogLines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;
using namespace std::chrono_literals;

namespace {

const CLSID HostileClass { 0x5EC0B00D, 0x1DA9, 0x11D2, { 0x8E, 0xFD, 0, 0, 0, 0, 0, 0x42 } };

// Points the component registry at a file of the test's own while alive.
class OwnRegistry
{
public:
    // The folder member is built before this body runs, so path() is already valid. The variable
    // belongs to the whole process, so two of these must not be alive at once.
    OwnRegistry() { qputenv("SPEAKDESK_COMPONENT_REGISTRY", path().toUtf8()); }
    ~OwnRegistry() { qunsetenv("SPEAKDESK_COMPONENT_REGISTRY"); }

    QString path() const { return folder.filePath(QStringLiteral("components.json")); }
    QString filePath(const QString &name) const { return folder.filePath(name); }
    // Gives empty bytes when the file cannot be opened, which is also what a folder in its place
    // yields.
    QByteArray contents() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void write(const QByteArray &contents) const
    {
        QFile file(path());
        // A failed ASSERT returns from this helper only; the test that called it goes on, marked
        // as failed.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

private:
    QTemporaryDir folder;
};

} // namespace

TEST(ComponentBoundary, AComponentThatHandsOutNothingIsAFailureNotACrash)
{
    struct Case
    {
        const char *fault;
        HRESULT created;
        HRESULT advised;
    };
    // The first three fail at creation, and the null object left behind answers E_NOINTERFACE to
    // the subscription. The last is created normally and fails only when asked for its connection.
    const Case cases[] = {
        { "null-object", E_UNEXPECTED, E_NOINTERFACE },
        { "null-instance", E_UNEXPECTED, E_NOINTERFACE },
        { "stray-pointer", E_FAIL, E_NOINTERFACE },
        { "null-connection", S_OK, E_UNEXPECTED },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        const OwnRegistry registry;
        // Every case copies the same library, so the file name, such as null-object.so, is all
        // that tells it which fault to show.
        const QString library = registry.filePath(QLatin1String(c.fault) + QStringLiteral(".so"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(HOSTILE_COMPONENT), library));
        ASSERT_EQ(ComponentRegistry::add(
                      { { ComponentRegistry::classKey(HostileClass, "InprocServer32"), library } }),
            S_OK);

        // No case expects S_FALSE, so a create that never sets the result is caught.
        HRESULT created = S_FALSE;
        DispatchObject object = DispatchObject::create(HostileClass, &created);
        EXPECT_EQ(created, c.created);
        EXPECT_EQ(object.isNull(), FAILED(c.created));
        EXPECT_EQ(object.onPropertyChanged([](DISPID) {}), c.advised);
    }
}

TEST(ComponentBoundary, ADamagedRegistryIsNamedInOneLogLineAndLeftAlone)
{
    struct Case
    {
        const char *name;
        std::function<void(const OwnRegistry &)> damage;
        // The middle of the expected log line, put in after the registry's path.
        QString reason;
    };
    // The first text breaks off after 13 bytes, hence byte 13. The array is valid JSON of the
    // wrong kind. The brackets stop the parser at byte 1025, one past Qt's limit of 1024 levels,
    // so depth cannot exhaust the stack.
    const Case cases[] = {
        { "bad JSON", [](const OwnRegistry &r) { r.write("{\"CLSID\\\\x\": "); },
            "It is not JSON: unterminated object at byte 13." },
        { "an array", [](const OwnRegistry &r) { r.write("[1, 2]"); },
            "It holds a JSON array, not an object." },
        { "100,000 levels deep", [](const OwnRegistry &r) { r.write(QByteArray(100000, '[')); },
            "It is not JSON: too deeply nested document at byte 1025." },
        { "a folder", [](const OwnRegistry &r) { QDir().mkdir(r.path()); }, "It is a folder, not a file." },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const OwnRegistry registry;
        c.damage(registry);
        // Taken after the damage, so the last check compares the damaged bytes with themselves.
        const QByteArray before = registry.contents();
        LogLines log(QStringLiteral("Component registry: "));
        void *object = nullptr;
        // Three uses of the same damaged registry, each failing in its own way: class not
        // registered, empty value, E_FAIL.
        EXPECT_EQ(CoCreateInstance(HostileClass, IID_IDispatch, &object), REGDB_E_CLASSNOTREG);
        EXPECT_TRUE(ComponentRegistry::value(QStringLiteral("x")).isEmpty());
        EXPECT_EQ(ComponentRegistry::add({ { QStringLiteral("x"), QStringLiteral("y") } }), E_FAIL);
        // The lines are joined before comparing, so a second report from any of the three calls
        // would break the match.
        EXPECT_EQ(log.take().join(u'\n').toStdString(),
            QStringLiteral(
                "Component registry: %1 is damaged: %2 No component can be created until it is mended "
                "or removed.")
                .arg(registry.path(), c.reason)
                .toStdString());
        EXPECT_EQ(registry.contents(), before) << "a damaged registry is left alone";
    }
}

TEST(ComponentBoundary, AFifoAsTheRegistryIsRefusedWithoutWaitingAndStays)
{
    const OwnRegistry registry;
    // Declared after the registry, so it is destroyed first, while the folder around it still
    // exists.
    const Fifo fifo(registry.path());
    LogLines log(QStringLiteral("Component registry: "));
    HRESULT added = S_OK;
    // An ordinary open of a FIFO waits for someone at the other end, and nobody comes here, so the
    // call runs under a five-second limit.
    EXPECT_TRUE(fifo.returnsWithin(5s, [&] {
        added = ComponentRegistry::add({ { QStringLiteral("x"), QStringLiteral("y") } });
    }));
    EXPECT_EQ(added, E_FAIL);
    EXPECT_TRUE(fifo.exists()) << "a registration must not put a file in its place";
    // Being refused must still leave exactly one line in the log.
    EXPECT_EQ(log.take().size(), 1);
}
