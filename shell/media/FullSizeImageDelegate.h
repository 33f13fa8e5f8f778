#pragma once

// Hears the photo viewer's Delete (the viewer has begun to close by then).
class FullSizeImageDelegate {
public:
    virtual ~FullSizeImageDelegate() = default;
    virtual void didDeleteBtnTapped() = 0;
};
