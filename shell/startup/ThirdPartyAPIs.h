#pragma once

// The outside services' start-up steps; holds nothing, made per use.
class ThirdPartyAPIs {
public:
    // The cloud backend: its client reads the cloud configuration on first use,
    // so there is nothing to set here beyond saying it is ready.
    void initFirebase();
    // Start-up step 4: the shared tracking parameters, the "StartApp" event,
    // then the outside clients' keys.
    void initialize();
    // Configures the rating reminder and tells it of this launch; runs last
    // at every start-up.
    void setupRatingReminder();
};
