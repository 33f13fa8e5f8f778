#pragma once

// Making one applies the application's common look to the controls' appearance
// proxies, so every bar, table, cell and segmented control made afterwards
// takes it; the object itself holds nothing.
class CommonThemes {
public:
    CommonThemes() { setCommonAppearance(); }
    static void setCommonAppearance();
};
