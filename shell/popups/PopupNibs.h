#pragma once

// The interface files of the popups, built in code and registered in the
// NibRegistry under their class names. Each popup registers its own file on
// first use unless one is registered already (so a replacement stays).
void registerZVAlertViewNib();
void registerZVCustomAlertViewNib();
void registerEnableLocationServicesViewNib();
