#pragma once

#include "ComInterfaces.h"

namespace dictionary {

// Creates a new Wordvault control and returns the interface asked for.
platform::HRESULT createWordvault(const platform::IID &iid, void **object);

} // namespace dictionary
