#pragma once

// The once-per-version review request: made when the trip screen first loads
// and the store holds at least one trip.
class ReviewPromptController {
public:
    void requestReviewPrompt();
};
