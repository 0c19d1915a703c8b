// The Wordvault component as a host meets it: loaded from Wordvault.ocx through the component
// registry, driven only through its entry points, interfaces and dispatch ids. The registry
// is a file of this test's own.
#include "ComCreation.h"
#include "ComponentRegistry.h"
#include "DictionaryFixture.h"
#include "DispatchObject.h"
#include "DllRegistration.h"
#include "PropertyBag.h"
#include "WordvaultIds.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;
using namespace dictionary;

namespace {

const QString libraryFile = QStringLiteral("Wordvault.ocx");

HRESULT callEntry(const char *name)
{
    // resolve() loads the library on demand, and a QLibrary going out of scope does not unload it.
    // The component's state, such as its count of live objects, therefore carries over from one
    // call to the next.
    QLibrary library(QCoreApplication::applicationDirPath() + u'/' + libraryFile);
    const auto entry = reinterpret_cast<DllEntryFn>(library.resolve(name));
    return entry ? entry() : E_FAIL;
}

QJsonObject registryContents()
{
    QFile file(ComponentRegistry::filePath());
    // A file that cannot be opened or parsed reads as an empty object.
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// Answers the next modal window the way a person would, once it shows.
void whenModalShows(std::function<void(QWidget *)> answer)
{
    // A modal box blocks the code that opens it, so the answer has to be armed beforehand. The
    // timer keeps firing inside the box's own event loop and polls until a modal widget is active.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            // Stopped before answering, because the answer may run an event loop in which another
            // tick would answer twice. The timer is deleted later since this code runs inside its
            // own signal.
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start(10);
}

// The tests share one registry file for the whole suite, while each gets its own control,
// dictionary and list of changes. A test that unregisters the component or damages the registry
// has to restore it, or later tests cannot create a control.
class WordvaultComponent : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        registryFolder = new QTemporaryDir;
        // Set before registering, so that the entries go to this suite's own file.
        qputenv("SPEAKDESK_COMPONENT_REGISTRY", registryFolder->filePath("components.json").toUtf8());
        ASSERT_EQ(callDllRegisterServer(libraryFile), S_OK);
    }
    static void TearDownTestSuite()
    {
        delete registryFolder;
        registryFolder = nullptr;
    }

    void SetUp() override
    {
        DictionaryWriter writer;
        writer.add(u"hello"_qs, u"你好"_qs);
        dictionaryPath = fixture.write("wvd.dat", writer);
        // The control starts without a dictionary: dictionaryPath is ready, but a test has to
        // assign it to LibPath itself.
        control = DispatchObject::create(CLSID_Wordvault);
        ASSERT_FALSE(control.isNull());
        // Subscribed before a test touches the control, so changes holds the notified ids in order
        // from the start.
        ASSERT_EQ(control.onPropertyChanged([this](DISPID id) { changes.push_back(id); }), S_OK);
    }

    static inline QTemporaryDir *registryFolder = nullptr;
    DictionaryFixture fixture;
    QString dictionaryPath;
    DispatchObject control;
    std::vector<DISPID> changes;
};

TEST_F(WordvaultComponent, RegistrationWritesTheIdentitiesAndCanBeRepeated)
{
    const QJsonObject registry = registryContents();
    const QString control = u"CLSID\\{757EFA9D-1DA9-11D2-8EFD-000000000003}\\"_qs;
    EXPECT_EQ(registry.value(control + u"ProgID").toString(), u"Wordvualt.Wordvault"_qs);
    // The status is stored as decimal text: toUInt() reads base 10, so 0x24591 must appear as
    // 148881.
    EXPECT_EQ(registry.value(control + u"MiscStatus").toString().toUInt(), 0x24591u);
    EXPECT_TRUE(registry.value(control + u"InprocServer32").toString().endsWith(u"/Wordvault.ocx"));
    // The ProgID is spelled differently from the library's name. This exact text is the key that
    // CLSIDFromProgID needs below, so both directions of the mapping have to keep it.
    EXPECT_EQ(registry.value(u"Wordvualt.Wordvault\\CLSID"_qs).toString(),
        u"{757EFA9D-1DA9-11D2-8EFD-000000000003}"_qs);
    EXPECT_EQ(
        registry.value(u"TypeLib\\{757EFAA3-1DA9-11D2-8EFD-000000000003}\\1.0\\Description"_qs).toString(),
        u"Wordvault词典控件1.0"_qs);
    EXPECT_EQ(
        registry.value(u"CLSID\\{757EFAA0-1DA9-11D2-8EFD-000000000003}\\Name"_qs).toString(), u"general"_qs);
    for (const char16_t *iid : { u"{757EFA9C-1DA9-11D2-8EFD-000000000003}",
             u"{757EFA9E-1DA9-11D2-8EFD-000000000003}", u"{757EFA9F-1DA9-11D2-8EFD-000000000003}" })
        EXPECT_TRUE(registry.contains(u"Interface\\"_qs + QString::fromUtf16(iid) + u"\\Name"))
            << QString::fromUtf16(iid).toStdString();

    EXPECT_EQ(callEntry("DllRegisterServer"), S_OK);
    // The whole registry is compared, so a second registration may neither add nor alter an entry.
    EXPECT_EQ(registryContents(), registry);

    CLSID byProgId;
    ASSERT_EQ(CLSIDFromProgID(u"Wordvualt.Wordvault"_qs, &byProgId), S_OK);
    EXPECT_EQ(byProgId, CLSID_Wordvault);
}

TEST_F(WordvaultComponent, UnregisteringRemovesExactlyWhatRegisteringWrote)
{
    // SetUpTestSuite has already registered the component, so it is removed first to get a
    // starting point without its entries.
    ASSERT_EQ(callEntry("DllUnregisterServer"), S_OK);
    // An entry of another component shows whether unregistering deletes more than its own keys.
    ASSERT_EQ(ComponentRegistry::add(
                  { { u"CLSID\\{00000000-0000-0000-0000-000000000001}\\Name"_qs, u"other"_qs } }),
        S_OK);
    const QJsonObject before = registryContents();
    ASSERT_EQ(callEntry("DllRegisterServer"), S_OK);
    ASSERT_EQ(callEntry("DllUnregisterServer"), S_OK);
    EXPECT_EQ(registryContents(), before);
    // The library is still loaded and the fixture's control still lives, but without its registry
    // entries the class can no longer be created.
    EXPECT_TRUE(DispatchObject::create(CLSID_Wordvault).isNull());
    // Later tests need the registration back.
    ASSERT_EQ(callEntry("DllRegisterServer"), S_OK);
}

TEST_F(WordvaultComponent, ADamagedRegistryIsLeftAloneAndRegistrationFails)
{
    QFile file(ComponentRegistry::filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    file.close();
    // Half of the JSON text no longer parses.
    const QByteArray damaged = good.left(good.size() / 2);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(damaged);
    file.close();

    // Both calls have to give up. Treating the unreadable file as an empty registry would
    // overwrite the entries of other components.
    EXPECT_TRUE(FAILED(callEntry("DllRegisterServer")));
    EXPECT_TRUE(FAILED(callEntry("DllUnregisterServer")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged);
    file.close();

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Puts the registration back for the tests that follow; the data reaches the disk when file is
    // destroyed.
    file.write(good);
}

TEST_F(WordvaultComponent, ANewControlHasTheDefaultsAndDescribesItsMembers)
{
    // An unset text property reads as "0", not as an empty string; an empty Mean is the mark of a
    // lookup that found nothing.
    EXPECT_EQ(control.property(DISPID_LibPath), u"0"_qs);
    EXPECT_EQ(control.property(DISPID_Word), u"0"_qs);
    EXPECT_EQ(control.property(DISPID_Mean), u"0"_qs);
    EXPECT_EQ(control.property(DISPID_Found), false);

    QList<MemberDescription> members;
    ASSERT_EQ(control.get()->GetTypeInfo(&members), S_OK);
    // The checks below go by position, so the order of the described members matters as well as
    // their flags.
    ASSERT_EQ(members.size(), 5);
    EXPECT_EQ(members[0].name, u"LibPath"_qs);
    EXPECT_EQ(members[0].description, u"设置/返回词库文件路径"_qs);
    EXPECT_TRUE(members[1].hidden && members[2].hidden && members[2].readOnly);
    EXPECT_FALSE(members[3].hidden);
    DISPID about = 0;
    EXPECT_EQ(control.get()->GetIDsOfNames(u"about"_qs, &about), S_OK);
    EXPECT_EQ(about, DISPID_ABOUTBOX);
}

TEST_F(WordvaultComponent, LibPathStoresAnyPathAndNotifiesOnlyForAFile)
{
    const QString missing = fixture.path("missing.dat");
    // Storing a path that names no file still succeeds; only the notification is left out.
    EXPECT_EQ(control.setProperty(DISPID_LibPath, missing), S_OK);
    EXPECT_EQ(control.property(DISPID_LibPath), missing);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(control.setProperty(DISPID_LibPath, dictionaryPath), S_OK);
    EXPECT_EQ(changes, std::vector<DISPID> { DISPID_LibPath });
    EXPECT_EQ(control.property(DISPID_Word), u"0"_qs) << "setting LibPath runs no lookup";
    EXPECT_EQ(control.property(DISPID_Mean), u"0"_qs);
}

TEST_F(WordvaultComponent, EveryWordAssignmentRunsAFreshLookup)
{
    // Mean going from "0" to empty shows that a lookup ran, even though it had no dictionary to
    // read.
    control.setProperty(DISPID_Word, u"hello"_qs);
    EXPECT_EQ(control.property(DISPID_Found), false) << "LibPath is still \"0\"";
    EXPECT_EQ(control.property(DISPID_Mean), QString());

    control.setProperty(DISPID_LibPath, dictionaryPath);
    // Drops the LibPath notification so that the next check sees the assignment of Word alone.
    changes.clear();
    control.setProperty(DISPID_Word, u"HELLO"_qs);
    EXPECT_EQ(control.property(DISPID_Found), true);
    EXPECT_EQ(control.property(DISPID_Mean), u"你好"_qs);
    // Found and Mean changed too, but a single notification for Word stands for the whole lookup.
    EXPECT_EQ(changes, std::vector<DISPID> { DISPID_Word });

    control.setProperty(DISPID_Word, u"world"_qs);
    EXPECT_EQ(control.property(DISPID_Found), false);
    EXPECT_EQ(control.property(DISPID_Mean), QString());
    EXPECT_EQ(control.property(DISPID_Word), u"world"_qs);

    control.setProperty(DISPID_Word, u"hello"_qs);
    changes.clear();
    // An empty word resets Found and Mean yet keeps the previous Word and sends no notification.
    control.setProperty(DISPID_Word, QString());
    EXPECT_EQ(control.property(DISPID_Found), false);
    EXPECT_EQ(control.property(DISPID_Mean), QString());
    EXPECT_EQ(control.property(DISPID_Word), u"hello"_qs);
    EXPECT_TRUE(changes.empty());

    control.setProperty(DISPID_Word, u"hello"_qs);
    DictionaryWriter replacement;
    replacement.add(u"hello"_qs, u"喂"_qs);
    fixture.write("wvd.dat", replacement);
    // Word already holds this value. Skipping an assignment because nothing changed would leave
    // the meaning from the replaced file.
    control.setProperty(DISPID_Word, u"hello"_qs);
    EXPECT_EQ(control.property(DISPID_Mean), u"喂"_qs);

    // Writing a result property is refused as if it had no setter, and a value with no text form
    // is a type mismatch that leaves Word as it was.
    EXPECT_EQ(control.setProperty(DISPID_Mean, u"x"_qs), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(control.setProperty(DISPID_Found, true), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(control.setProperty(DISPID_Word, QVariantList { 1, 2 }), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(control.property(DISPID_Word), u"hello"_qs);
}

TEST_F(WordvaultComponent, PropertiesRoundTripThroughAPropertyBag)
{
    const auto persist = control.query<IPersistPropertyBag>(IID_IPersistPropertyBag);
    ASSERT_TRUE(persist);
    auto bag = ComPtr<PropertyBag>::attach(new PropertyBag);
    ASSERT_EQ(persist->Save(bag.get()), S_OK);
    EXPECT_TRUE(bag->values().isEmpty()) << "defaults are not stored";

    // Setting LibPath first matters, because assigning Word runs the lookup that fills Mean and
    // Found.
    control.setProperty(DISPID_LibPath, dictionaryPath);
    control.setProperty(DISPID_Word, u"hello"_qs);
    ASSERT_EQ(persist->Save(bag.get()), S_OK);
    EXPECT_EQ(bag->values(),
        (QVariantMap { { u"LibPath"_qs, dictionaryPath }, { u"Word"_qs, u"hello"_qs },
            { u"Mean"_qs, u"你好"_qs }, { u"Found"_qs, true } }));

    DispatchObject restored = DispatchObject::create(CLSID_Wordvault);
    const auto restoredPersist = restored.query<IPersistPropertyBag>(IID_IPersistPropertyBag);
    ASSERT_EQ(restoredPersist->Load(bag.get()), S_OK);
    for (DISPID id : { DISPID_LibPath, DISPID_Word, DISPID_Mean, DISPID_Found })
        EXPECT_EQ(restored.property(id), control.property(id)) << id;

    // A restored Word does not look itself up; an unreadable value leaves its field alone.
    auto saved = ComPtr<PropertyBag>::attach(new PropertyBag(
        { { u"Word"_qs, u"hello"_qs }, { u"LibPath"_qs, QVariantList { 1 } }, { u"Found"_qs, true } }));
    // Three outcomes in one load. Mean is absent from the bag and falls back to "0", LibPath is
    // present but unreadable and keeps its earlier path, and Found is taken as stored although no
    // lookup ran.
    ASSERT_EQ(restoredPersist->Load(saved.get()), S_OK);
    EXPECT_EQ(restored.property(DISPID_Word), u"hello"_qs);
    EXPECT_EQ(restored.property(DISPID_Mean), u"0"_qs);
    EXPECT_EQ(restored.property(DISPID_LibPath), dictionaryPath);
    EXPECT_EQ(restored.property(DISPID_Found), true);

    // InitNew brings back the defaults even on a control that has already been loaded.
    ASSERT_EQ(restoredPersist->InitNew(), S_OK);
    EXPECT_EQ(restored.property(DISPID_LibPath), u"0"_qs);
    EXPECT_EQ(restored.property(DISPID_Found), false);
}

TEST_F(WordvaultComponent, KeepsItsDesignerSizeAndStatus)
{
    const auto object = control.query<IOleObject>(IID_IOleObject);
    ASSERT_TRUE(object);
    // The requested size has no effect: GetExtent still reports 510 by 510.
    object->SetExtent(QSize(3000, 120));
    QSize extent;
    ASSERT_EQ(object->GetExtent(&extent), S_OK);
    EXPECT_EQ(extent, QSize(510, 510));
    DWORD status = 0;
    object->GetMiscStatus(&status);
    // The same value that registration writes under MiscStatus, so the two have to change
    // together.
    EXPECT_EQ(status, 0x24591u);

    QList<CLSID> pages;
    control.query<ISpecifyPropertyPages>(IID_ISpecifyPropertyPages)->GetPages(&pages);
    EXPECT_EQ(pages, QList<CLSID> { CLSID_general });
}

TEST_F(WordvaultComponent, CanUnloadOnlyWhenNoObjectLives)
{
    // The control made in SetUp is still alive. S_FALSE is a success code, so the exact value has
    // to be compared.
    EXPECT_EQ(callEntry("DllCanUnloadNow"), S_FALSE);
    // Assigning an empty DispatchObject gives up the control. S_OK then also depends on earlier
    // tests having released their objects, since the library stays loaded between them.
    control = DispatchObject();
    EXPECT_EQ(callEntry("DllCanUnloadNow"), S_OK);
}

TEST_F(WordvaultComponent, AboutShowsAFreshModalBoxAndReturnsEmpty)
{
    // The second round shows that the box can be opened again after it has been closed.
    for (int call = 0; call < 2; ++call) {
        QString caption;
        whenModalShows([&](QWidget *box) {
            caption = box->windowTitle();
            EXPECT_TRUE(box->windowIcon().isNull());
            EXPECT_EQ(box->findChild<QLabel *>(u"Label2"_qs)->text(), u"Wordvault词典控件1.0"_qs);
            // The click closes the box, which lets the blocked call below return.
            QTest::mouseClick(box->findChild<QPushButton *>(u"Command1"_qs), Qt::LeftButton);
        });
        // Starts as a failure so that a call that does not report a result is noticed.
        HRESULT result = E_FAIL;
        const QVariant returned = control.call(DISPID_ABOUTBOX, {}, &result);
        EXPECT_EQ(result, S_OK);
        EXPECT_FALSE(returned.isValid());
        EXPECT_EQ(caption, u"Wordvault词典控件1.0"_qs);
    }
}

// A page site that lives on the test's stack. Its reference counts are constants and Release
// deletes nothing, so the test has to keep it alive for as long as the page holds it.
class PageSite final : public IPropertyPageSite
{
public:
    HRESULT QueryInterface(const IID &iid, void **object) override
    {
        *object = (iid == IID_IUnknown || iid == IID_IPropertyPageSite) ? this : nullptr;
        // A successful query counts as a new reference, so AddRef runs before S_OK is returned.
        return *object ? (AddRef(), S_OK) : E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT OnStatusChange(DWORD flags) override
    {
        statusChanges.push_back(flags);
        return S_OK;
    }
    std::vector<DWORD> statusChanges;
};

TEST_F(WordvaultComponent, ThePropertyPageEditsTheFirstSelectedControl)
{
    ComPtr<IPropertyPage> page;
    ASSERT_EQ(CoCreateInstance(CLSID_general, IID_IPropertyPage, page.out()), S_OK);
    QString title;
    QSize size;
    page->GetPageInfo(&title, &size);
    EXPECT_EQ(title, u"普通"_qs);
    EXPECT_EQ(size, QSize(5925, 3495));

    DispatchObject second = DispatchObject::create(CLSID_Wordvault);
    // This names no existing file, so it is stored without a notification and changes stays empty.
    control.setProperty(DISPID_LibPath, u"first.dat"_qs);
    PageSite site;
    page->SetPageSite(&site);
    // Two controls are selected, but the page shows and edits the first; second is there to prove
    // that it stays untouched.
    page->SetObjects({ control.get(), second.get() });
    QWidget host;
    ASSERT_EQ(page->Activate(&host), S_OK);
    // Activate creates the page's widgets under host, where they are found by object name.
    auto *path = host.findChild<QLineEdit *>(u"txtLibPath"_qs);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->text(), u"first.dat"_qs);
    // Filling in the current path must not count as an edit by the user.
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);

    const QString missing = fixture.path("nothing here.dat");
    path->clear();
    QTest::keyClicks(path, missing);
    EXPECT_EQ(page->IsPageDirty(), S_OK);
    // Clearing the field and typing a whole path change the text many times, but the site hears
    // about it once, when the page becomes dirty.
    EXPECT_EQ(site.statusChanges.size(), 1u);

    QString message, caption;
    // Armed before Apply, which does not return until the warning is closed. The lambda writes to
    // the locals above by reference, so they have to outlive the box.
    whenModalShows([&](QWidget *box) {
        auto *messageBox = qobject_cast<QMessageBox *>(box);
        ASSERT_TRUE(messageBox);
        message = messageBox->text();
        caption = messageBox->windowTitle();
        EXPECT_EQ(messageBox->icon(), QMessageBox::Warning);
        messageBox->button(QMessageBox::Ok)->click();
    });
    page->Apply();
    EXPECT_EQ(message, u"不能打开 '"_qs + missing + u'\'');
    EXPECT_EQ(caption, u"错误!"_qs);
    // A path that cannot be opened is refused here, although setting the property directly would
    // store it.
    EXPECT_EQ(control.property(DISPID_LibPath), u"first.dat"_qs);

    path->clear();
    QTest::keyClicks(path, dictionaryPath);
    page->Apply();
    EXPECT_EQ(control.property(DISPID_LibPath), dictionaryPath);
    EXPECT_EQ(second.property(DISPID_LibPath), u"0"_qs);
    // One entry in total: neither "first.dat" nor the refused path sent a notification.
    EXPECT_EQ(changes, std::vector<DISPID> { DISPID_LibPath });
    // Locals are destroyed in reverse order, so host and site go before page. The page has to let
    // go of both while they still exist.
    page->Deactivate();
    page->SetPageSite(nullptr);
}

} // namespace
