#pragma once

// The interface files of the loaders, built in code and registered in the
// NibRegistry under their class names on first use.
void registerZVLoaderViewNib();
void registerZVLoaderFullViewNib();
void registerAlertBackgroundViewNib();
