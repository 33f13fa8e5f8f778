#pragma once
#include <string>

// What a restore asks of the window's root controller: bring every screen up
// to the swapped store and confirm it to the user. The root controller
// (a screen, above the store) implements it.
class RootViewRefreshing {
public:
    virtual ~RootViewRefreshing() = default;
    // "kRestoreType" after a restore, "kUndoRestoreType" after an undo.
    virtual void forceRefresh(const std::string& refreshType) = 0;
};
