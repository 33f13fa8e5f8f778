#pragma once

// The platform's store-review request. Whether a prompt shows is the
// platform's choice; here each request is only counted, so the application
// and its tests can see that one was made.
class SKStoreReviewController {
public:
    static void requestReview();
    static int requestCount();
    static void resetRequestCount();
};
