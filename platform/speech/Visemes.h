#pragma once

#include <QString>

namespace platform {

// The viseme (mouth shape, 0..21 as the platform numbers them) of an IPA phoneme; 0 is silence.
int visemeForPhoneme(const QString &ipa);

} // namespace platform
