#pragma once

// The device as a tablet held sideways: a screen of 1024 x 768 points, so the
// side menu and a page of 768 points beside it, and a device that says it is
// a tablet wherever it is named (the support mail, the user's profile).
void holdAsTablet();
