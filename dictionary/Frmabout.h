#pragma once

namespace dictionary {

// Loads the About box Frmabout, shows it modally with no owner and returns once it is closed;
// each call shows a freshly loaded box.
void showAboutBox();

} // namespace dictionary
