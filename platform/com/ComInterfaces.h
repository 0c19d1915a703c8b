#pragma once

#include "ComTypes.h"
#include "Guid.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QVariant>

class QWidget;

// The interfaces of the component model. Objects cross library boundaries only through these
// pure virtual classes; their type information stays visible so that every library agrees on it.
#define COM_INTERFACE __attribute__((visibility("default")))

namespace platform {

class COM_INTERFACE IUnknown
{
public:
    virtual HRESULT QueryInterface(const IID &iid, void **object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

enum class InvokeKind {
    Method,
    PropertyGet,
    PropertyPut,
};

// What a property browser or a late-binding host needs to know of one member.
struct MemberDescription
{
    QString name;
    DISPID id = 0;
    InvokeKind kind = InvokeKind::Method; // PropertyGet for properties
    QMetaType::Type type = QMetaType::QVariant;
    bool readOnly = false;
    bool hidden = false;
    QString description;
};

// Late binding: members are reached by dispatch id with variant arguments. An empty QVariant
// is the platform's empty variant.
class COM_INTERFACE IDispatch : public IUnknown
{
public:
    virtual HRESULT GetIDsOfNames(const QString &name, DISPID *id) = 0;
    virtual HRESULT Invoke(DISPID id, InvokeKind kind, const QVariantList &arguments, QVariant *result) = 0;
    virtual HRESULT GetTypeInfo(QList<MemberDescription> *members) = 0;

protected:
    ~IDispatch() = default;
};

class COM_INTERFACE IClassFactory : public IUnknown
{
public:
    virtual HRESULT CreateInstance(IUnknown *outer, const IID &iid, void **object) = 0;
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

class COM_INTERFACE IPropertyNotifySink : public IUnknown
{
public:
    virtual HRESULT OnChanged(DISPID id) = 0;
    virtual HRESULT OnRequestEdit(DISPID id) = 0;

protected:
    ~IPropertyNotifySink() = default;
};

class COM_INTERFACE IConnectionPoint : public IUnknown
{
public:
    virtual HRESULT Advise(IUnknown *sink, DWORD *cookie) = 0;
    virtual HRESULT Unadvise(DWORD cookie) = 0;

protected:
    ~IConnectionPoint() = default;
};

class COM_INTERFACE IConnectionPointContainer : public IUnknown
{
public:
    virtual HRESULT FindConnectionPoint(const IID &iid, IConnectionPoint **point) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

// Named values kept by the host for a control; Read fails for a name the bag does not hold.
class COM_INTERFACE IPropertyBag : public IUnknown
{
public:
    virtual HRESULT Read(const QString &name, QVariant *value) = 0;
    virtual HRESULT Write(const QString &name, const QVariant &value) = 0;

protected:
    ~IPropertyBag() = default;
};

class COM_INTERFACE IPersistPropertyBag : public IUnknown
{
public:
    virtual HRESULT InitNew() = 0;
    virtual HRESULT Load(IPropertyBag *bag) = 0;
    virtual HRESULT Save(IPropertyBag *bag) = 0;

protected:
    ~IPersistPropertyBag() = default;
};

// Status flags of a control (OLEMISC values).
enum OleMisc : DWORD {
    OLEMISC_RECOMPOSEONRESIZE = 0x1,
    OLEMISC_CANTLINKINSIDE = 0x10,
    OLEMISC_INSIDEOUT = 0x80,
    OLEMISC_ACTIVATEWHENVISIBLE = 0x100,
    OLEMISC_INVISIBLEATRUNTIME = 0x400,
    OLEMISC_SETCLIENTSITEFIRST = 0x20000,
    OLEMISC_NOUIACTIVATE = 0x4000,
};

// The part of an embedded object a host sizes; extents are in twips.
class COM_INTERFACE IOleObject : public IUnknown
{
public:
    virtual HRESULT SetExtent(const QSize &twips) = 0;
    virtual HRESULT GetExtent(QSize *twips) = 0;
    virtual HRESULT GetMiscStatus(DWORD *status) = 0;

protected:
    ~IOleObject() = default;
};

class COM_INTERFACE ISpecifyPropertyPages : public IUnknown
{
public:
    virtual HRESULT GetPages(QList<CLSID> *pages) = 0;

protected:
    ~ISpecifyPropertyPages() = default;
};

enum PropertyPageStatus : DWORD {
    PROPPAGESTATUS_DIRTY = 0x1,
    PROPPAGESTATUS_VALIDATE = 0x2,
};

class COM_INTERFACE IPropertyPageSite : public IUnknown
{
public:
    virtual HRESULT OnStatusChange(DWORD flags) = 0;

protected:
    ~IPropertyPageSite() = default;
};

// A page the host's property dialog shows for the selected objects.
class COM_INTERFACE IPropertyPage : public IUnknown
{
public:
    virtual HRESULT SetPageSite(IPropertyPageSite *site) = 0;
    virtual HRESULT GetPageInfo(QString *title, QSize *twips) = 0;
    virtual HRESULT SetObjects(const QList<IUnknown *> &objects) = 0;
    // Creates the page's widget inside parent; Deactivate destroys it.
    virtual HRESULT Activate(QWidget *parent) = 0;
    virtual HRESULT Deactivate() = 0;
    virtual HRESULT IsPageDirty() = 0;
    virtual HRESULT Apply() = 0;

protected:
    ~IPropertyPage() = default;
};

// Interface identifiers, with the platform's values.
inline constexpr IID IID_IUnknown { 0x00000000, 0x0000, 0x0000, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };
inline constexpr IID IID_IClassFactory { 0x00000001, 0x0000, 0x0000, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };
inline constexpr IID IID_IOleObject { 0x00000112, 0x0000, 0x0000, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };
inline constexpr IID IID_IDispatch { 0x00020400, 0x0000, 0x0000, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };
inline constexpr IID IID_IPropertyNotifySink { 0x9BFBBC02, 0xEFF1, 0x101A,
    { 0x84, 0xED, 0, 0xAA, 0, 0x34, 0x1D, 0x07 } };
inline constexpr IID IID_IConnectionPointContainer { 0xB196B284, 0xBAB4, 0x101A,
    { 0xB6, 0x9C, 0, 0xAA, 0, 0x34, 0x1D, 0x07 } };
inline constexpr IID IID_IConnectionPoint { 0xB196B286, 0xBAB4, 0x101A,
    { 0xB6, 0x9C, 0, 0xAA, 0, 0x34, 0x1D, 0x07 } };
inline constexpr IID IID_ISpecifyPropertyPages { 0xB196B28B, 0xBAB4, 0x101A,
    { 0xB6, 0x9C, 0, 0xAA, 0, 0x34, 0x1D, 0x07 } };
inline constexpr IID IID_IPropertyPageSite { 0xB196B28C, 0xBAB4, 0x101A,
    { 0xB6, 0x9C, 0, 0xAA, 0, 0x34, 0x1D, 0x07 } };
inline constexpr IID IID_IPropertyPage { 0xB196B28D, 0xBAB4, 0x101A,
    { 0xB6, 0x9C, 0, 0xAA, 0, 0x34, 0x1D, 0x07 } };
inline constexpr IID IID_IPropertyBag { 0x55272A00, 0x42CB, 0x11CE,
    { 0x81, 0x35, 0, 0xAA, 0, 0x4B, 0xB8, 0x51 } };
inline constexpr IID IID_IPersistPropertyBag { 0x37D84F60, 0x42CB, 0x11CE,
    { 0x81, 0x35, 0, 0xAA, 0, 0x4B, 0xB8, 0x51 } };

// Each interface's id, for code written once for any interface.
template <typename Interface> inline constexpr IID interfaceId {};
template <> inline constexpr IID interfaceId<IUnknown> = IID_IUnknown;
template <> inline constexpr IID interfaceId<IClassFactory> = IID_IClassFactory;
template <> inline constexpr IID interfaceId<IOleObject> = IID_IOleObject;
template <> inline constexpr IID interfaceId<IDispatch> = IID_IDispatch;
template <> inline constexpr IID interfaceId<IPropertyNotifySink> = IID_IPropertyNotifySink;
template <> inline constexpr IID interfaceId<IConnectionPointContainer> = IID_IConnectionPointContainer;
template <> inline constexpr IID interfaceId<IConnectionPoint> = IID_IConnectionPoint;
template <> inline constexpr IID interfaceId<ISpecifyPropertyPages> = IID_ISpecifyPropertyPages;
template <> inline constexpr IID interfaceId<IPropertyPageSite> = IID_IPropertyPageSite;
template <> inline constexpr IID interfaceId<IPropertyPage> = IID_IPropertyPage;
template <> inline constexpr IID interfaceId<IPropertyBag> = IID_IPropertyBag;
template <> inline constexpr IID interfaceId<IPersistPropertyBag> = IID_IPersistPropertyBag;

// The entry points a component library exports with C linkage.
using DllGetClassObjectFn = HRESULT (*)(const CLSID &clsid, const IID &iid, void **object);
using DllEntryFn = HRESULT (*)();

} // namespace platform
