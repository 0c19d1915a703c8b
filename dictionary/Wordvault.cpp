/*
 * Implements a COM-style control that looks up a word in a dictionary file and offers the answer
 * as properties. Hosts work through Invoke: setting the word runs the lookup at once and stores
 * the meaning and the found flag, which later reads return from the fields. Load and Save move the
 * same four fields through a property bag without a lookup or a notification. Listeners join
 * through Advise, and the two property setters reach them through notifyChanged.
 */
#include "Wordvault.h"

#include "ComObject.h"
#include "Frmabout.h"
#include "LookupWord.h"
#include "PropertyBag.h"
#include "ServerLock.h"
#include "WordvaultIds.h"

#include <QFileInfo>
#include <map>

namespace dictionary {
namespace {

using namespace platform;

// The three text fields start with this value, and Load and Save both pass it to the bag as the
// default, so the two sides agree on what an unset property means.
const QString defaultText = QStringLiteral("0");
// In twips; at 15 twips to a pixel this is a 34-pixel square.
constexpr QSize designerSize(510, 510);

// The dictionary control: four properties over LookupWord, persisted through the host's
// property bag, with change notifications for LibPath and Word.
class Wordvault final : public ComObject<IDispatch, IPersistPropertyBag, IConnectionPointContainer,
                            IConnectionPoint, IOleObject, ISpecifyPropertyPages>
{
public:
    // The control's own interface id names its dispatch interface.
    HRESULT QueryInterface(const IID &iid, void **object) override
    {
        return ComObject::QueryInterface(iid == IID__Wordvault ? IID_IDispatch : iid, object);
    }

    HRESULT GetIDsOfNames(const QString &name, DISPID *id) override
    {
        if (!id)
            return E_POINTER;
        for (const auto &member : members()) {
            // Automation names ignore case, so "libpath" and "LibPath" give the same id.
            if (member.name.compare(name, Qt::CaseInsensitive) == 0) {
                *id = member.id;
                return S_OK;
            }
        }
        return DISP_E_UNKNOWNNAME;
    }

    HRESULT GetTypeInfo(QList<MemberDescription> *description) override
    {
        if (!description)
            return E_POINTER;
        *description = members();
        return S_OK;
    }

    HRESULT Invoke(DISPID id, InvokeKind kind, const QVariantList &arguments, QVariant *result) override
    {
        const bool put = kind == InvokeKind::PropertyPut;
        // A put needs exactly one argument; a read with one argument or a method with any is
        // refused. This must come before the switch, which reads arguments[0] for a put without
        // checking again.
        if (put != (arguments.size() == 1) || (kind == InvokeKind::Method && !arguments.isEmpty()))
            return DISP_E_BADPARAMCOUNT;
        // The result pointer is optional: with null, the value is dropped and the call still
        // succeeds.
        const auto answer = [&](const QVariant &value) {
            if (result)
                *result = value;
            return S_OK;
        };
        switch (id) {
        case DISPID_LibPath:
            if (kind == InvokeKind::Method)
                return DISP_E_MEMBERNOTFOUND;
            return put ? withText(arguments[0], [&](const QString &path) { setLibPath(path); })
                       : answer(libPath);
        case DISPID_Word:
            if (kind == InvokeKind::Method)
                return DISP_E_MEMBERNOTFOUND;
            return put ? withText(arguments[0], [&](const QString &word) { setWord(word); }) : answer(word);
        // Mean and Found can only be read: a put with one argument passes the count check and then
        // ends here with DISP_E_MEMBERNOTFOUND.
        case DISPID_Mean:
            return kind == InvokeKind::PropertyGet ? answer(mean) : DISP_E_MEMBERNOTFOUND;
        case DISPID_Found:
            return kind == InvokeKind::PropertyGet ? answer(found) : DISP_E_MEMBERNOTFOUND;
        case DISPID_ABOUTBOX:
            if (kind != InvokeKind::Method)
                return DISP_E_MEMBERNOTFOUND;
            showAboutBox();
            return answer(QVariant());
        }
        return DISP_E_MEMBERNOTFOUND;
    }

    HRESULT InitNew() override
    {
        // Assigns the fields directly instead of using the setters, so a reset neither notifies
        // sinks nor starts a lookup.
        libPath = word = mean = defaultText;
        found = false;
        return S_OK;
    }

    HRESULT Load(IPropertyBag *bag) override
    {
        if (!bag)
            return E_POINTER;
        // A value that cannot be read leaves its field alone; the others are still read.
        readInto(bag, QStringLiteral("LibPath"), defaultText, libPath);
        readInto(bag, QStringLiteral("Word"), defaultText, word);
        readInto(bag, QStringLiteral("Mean"), defaultText, mean);
        QVariant value;
        if (SUCCEEDED(ReadProperty(bag, QStringLiteral("Found"), false, &value)))
            found = value.toBool();
        return S_OK;
    }

    HRESULT Save(IPropertyBag *bag) override
    {
        if (!bag)
            return E_POINTER;
        const std::pair<const char *, QVariant> values[]
            = { { "LibPath", libPath }, { "Word", word }, { "Mean", mean }, { "Found", found } };
        for (const auto &[name, value] : values) {
            // The value's type selects its default: found is the one Bool and gets false, while
            // the texts get "0", matching what Load passes.
            const QVariant defaultValue
                = value.typeId() == QMetaType::Bool ? QVariant(false) : QVariant(defaultText);
            const HRESULT hr = WriteProperty(bag, QString::fromLatin1(name), value, defaultValue);
            // Saving stops at the first failure; properties written before it are not taken back.
            if (FAILED(hr))
                return hr;
        }
        return S_OK;
    }

    HRESULT FindConnectionPoint(const IID &iid, IConnectionPoint **point) override
    {
        if (!point)
            return E_POINTER;
        *point = nullptr;
        // There is one connection point, for property notifications, and the control itself plays
        // that part. The caller therefore receives this, with a reference it must release.
        if (iid != IID_IPropertyNotifySink)
            return CONNECT_E_NOCONNECTION;
        *point = this;
        AddRef();
        return S_OK;
    }

    HRESULT Advise(IUnknown *sink, DWORD *cookie) override
    {
        if (!sink || !cookie)
            return E_POINTER;
        IPropertyNotifySink *notifySink = nullptr;
        // The query also supplies the reference that the sinks map then keeps, so no separate
        // AddRef follows.
        if (FAILED(sink->QueryInterface(IID_IPropertyNotifySink, reinterpret_cast<void **>(&notifySink))))
            return CONNECT_E_CANNOTCONNECT;
        *cookie = nextCookie++;
        sinks.emplace(*cookie, notifySink);
        return S_OK;
    }

    HRESULT Unadvise(DWORD cookie) override
    {
        const auto found = sinks.find(cookie);
        if (found == sinks.end())
            return CONNECT_E_NOCONNECTION;
        // The entry is erased before Release, because releasing can run the sink's own code; if
        // that calls back into the control, the map no longer holds the old pointer.
        IPropertyNotifySink *sink = found->second;
        sinks.erase(found);
        sink->Release();
        return S_OK;
    }

    // The control keeps its designer size whatever size the host asks for.
    HRESULT SetExtent(const QSize &) override { return S_OK; }
    HRESULT GetExtent(QSize *twips) override
    {
        if (!twips)
            return E_POINTER;
        *twips = designerSize;
        return S_OK;
    }
    HRESULT GetMiscStatus(DWORD *status) override
    {
        if (!status)
            return E_POINTER;
        *status = wordvaultMiscStatus;
        return S_OK;
    }

    // Names the one property page by its class id, which DllGetClassObject maps to
    // createGeneralPage.
    HRESULT GetPages(QList<CLSID> *pages) override
    {
        if (!pages)
            return E_POINTER;
        *pages = { CLSID_general };
        return S_OK;
    }

private:
    ~Wordvault() override
    {
        // Sinks that never called Unadvise still have a reference held here, which is given back
        // now.
        for (const auto &[cookie, sink] : sinks)
            sink->Release();
    }

    static const QList<MemberDescription> &members()
    {
        // Built once and shared by GetIDsOfNames and GetTypeInfo. An id listed here also needs its
        // case in Invoke; without one, the name would resolve but the call would end in
        // DISP_E_MEMBERNOTFOUND.
        static const QList<MemberDescription> list = {
            { QStringLiteral("LibPath"), DISPID_LibPath, InvokeKind::PropertyGet, QMetaType::QString, false,
                false, QStringLiteral("设置/返回词库文件路径") },
            { QStringLiteral("Word"), DISPID_Word, InvokeKind::PropertyGet, QMetaType::QString, false, true,
                {} },
            { QStringLiteral("Mean"), DISPID_Mean, InvokeKind::PropertyGet, QMetaType::QString, true, true,
                {} },
            { QStringLiteral("Found"), DISPID_Found, InvokeKind::PropertyGet, QMetaType::Bool, true, false,
                {} },
            { QStringLiteral("About"), DISPID_ABOUTBOX, InvokeKind::Method, QMetaType::QVariant, false, false,
                {} },
        };
        return list;
    }

    template <typename Assign> static HRESULT withText(const QVariant &value, Assign assign)
    {
        // Containers are refused by type because Qt can turn some into text, such as a string list
        // with one item. Plain scalars pass, so the number 5 arrives as "5".
        if (!value.canConvert<QString>() || value.typeId() == QMetaType::QVariantList
            || value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QStringList)
            return DISP_E_TYPEMISMATCH;
        assign(value.toString());
        return S_OK;
    }

    static void readInto(IPropertyBag *bag, const QString &name, const QString &defaultValue, QString &field)
    {
        QVariant value;
        if (SUCCEEDED(ReadProperty(bag, name, defaultValue, &value)))
            field = value.toString();
    }

    void setLibPath(const QString &path)
    {
        // The path is stored even if no such file exists; only the notification depends on the
        // file. No lookup runs here, so the meaning stays as it was until a word is set.
        libPath = path;
        if (QFileInfo(path).isFile())
            notifyChanged(DISPID_LibPath);
    }

    void setWord(const QString &newWord)
    {
        // The flag drops before sinks are told, so one that reads it during the notification does
        // not see the earlier word's result.
        found = false;
        // An empty word clears the meaning but leaves the stored word alone, and neither notifies
        // nor looks anything up.
        if (newWord.isEmpty()) {
            mean.clear();
            return;
        }
        word = newWord;
        notifyChanged(DISPID_Word);
        // Reads the fields after the notification, so a path that a sink sets from OnChanged is
        // already used for this lookup.
        const LookupResult result = LookupWord(libPath, word);
        // A word that is not found gives an empty meaning, not the initial "0".
        mean = result.meaning;
        found = result.found;
    }

    void notifyChanged(DISPID id)
    {
        // A sink may unadvise, or the host release the control, while being told.
        AddRef();
        // The loops run over a copy whose sinks each get an extra reference, so an Unadvise from
        // within OnChanged cannot upset the iteration or destroy a sink still waiting. If the
        // first of two sinks removes the second, the second is still told this time.
        const auto current = sinks;
        for (const auto &[cookie, sink] : current)
            sink->AddRef();
        for (const auto &[cookie, sink] : current)
            sink->OnChanged(id);
        for (const auto &[cookie, sink] : current)
            sink->Release();
        Release();
    }

    ServerReference server;
    QString libPath = defaultText;
    QString word = defaultText;
    QString mean = defaultText;
    bool found = false;
    // Keyed by cookie; each pointer stands for one reference, released by Unadvise or the
    // destructor.
    std::map<DWORD, IPropertyNotifySink *> sinks;
    // The first sink gets 1 and the next 2; Unadvise does not hand a number back for reuse.
    DWORD nextCookie = 1;
};

} // namespace

HRESULT createWordvault(const IID &iid, void **object)
{
    return createComObject<Wordvault>(iid, object);
}

} // namespace dictionary
