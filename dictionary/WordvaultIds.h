#pragma once

#include "ComInterfaces.h"

// The fixed identities of the Wordvault component; hosts bind to it by these.
namespace dictionary {

using platform::CLSID;
using platform::DISPID;
using platform::IID;

inline constexpr CLSID LIBID_Wordvualt { 0x757EFAA3, 0x1DA9, 0x11D2, { 0x8E, 0xFD, 0, 0, 0, 0, 0, 0x03 } };
inline constexpr CLSID CLSID_Wordvault { 0x757EFA9D, 0x1DA9, 0x11D2, { 0x8E, 0xFD, 0, 0, 0, 0, 0, 0x03 } };
inline constexpr IID IID__Wordvault { 0x757EFA9C, 0x1DA9, 0x11D2, { 0x8E, 0xFD, 0, 0, 0, 0, 0, 0x03 } };
inline constexpr IID DIID___Wordvault { 0x757EFA9E, 0x1DA9, 0x11D2, { 0x8E, 0xFD, 0, 0, 0, 0, 0, 0x03 } };
inline constexpr CLSID CLSID_general { 0x757EFAA0, 0x1DA9, 0x11D2, { 0x8E, 0xFD, 0, 0, 0, 0, 0, 0x03 } };
inline constexpr IID IID__general { 0x757EFA9F, 0x1DA9, 0x11D2, { 0x8E, 0xFD, 0, 0, 0, 0, 0, 0x03 } };

inline constexpr const char *libraryName = "Wordvualt";
inline constexpr const char *libraryVersion = "1.0";
inline constexpr const char16_t *libraryDescription = u"Wordvault词典控件1.0";
inline constexpr const char *progId = "Wordvualt.Wordvault";

inline constexpr DISPID DISPID_LibPath = 0x68030003;
inline constexpr DISPID DISPID_Word = 0x68030002;
inline constexpr DISPID DISPID_Mean = 0x68030001;
inline constexpr DISPID DISPID_Found = 0x68030000;

// Invisible at run time, activate when visible, inside-out, no UI activation, cannot be
// linked inside, recompose on resize, set client site first.
inline constexpr platform::DWORD wordvaultMiscStatus = platform::OLEMISC_INVISIBLEATRUNTIME
    | platform::OLEMISC_ACTIVATEWHENVISIBLE | platform::OLEMISC_INSIDEOUT | platform::OLEMISC_NOUIACTIVATE
    | platform::OLEMISC_CANTLINKINSIDE | platform::OLEMISC_RECOMPOSEONRESIZE
    | platform::OLEMISC_SETCLIENTSITEFIRST;
static_assert(wordvaultMiscStatus == 0x24591);

} // namespace dictionary
