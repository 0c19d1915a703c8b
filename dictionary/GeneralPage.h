#pragma once

#include "ComInterfaces.h"

namespace dictionary {

// Creates the property page "general" (普通) for the Wordvault control's LibPath.
platform::HRESULT createGeneralPage(const platform::IID &iid, void **object);

} // namespace dictionary
