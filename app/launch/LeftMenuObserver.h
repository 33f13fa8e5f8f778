#pragma once

// Told which row of the side menu the user chose.
class LeftMenuObserver {
public:
    virtual ~LeftMenuObserver() = default;
    virtual void didHandleMenuIndex(long index) = 0;
};
