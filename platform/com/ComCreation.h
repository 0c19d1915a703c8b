#pragma once

#include "ComInterfaces.h"

namespace platform {

// Creates an object by class id: the registry names its library, which is loaded (a bare
// file name is looked for in the program folder first) and asked for its class factory.
HRESULT CoCreateInstance(const CLSID &clsid, const IID &iid, void **object);
HRESULT CoGetClassObject(const CLSID &clsid, const IID &iid, void **object);
HRESULT CLSIDFromProgID(const QString &progId, CLSID *clsid);

} // namespace platform
