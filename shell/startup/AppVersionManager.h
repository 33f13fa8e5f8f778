#pragma once

// Decides at every start-up, right after the store is ready, whether this is
// the first launch after an installation, the first after a version change
// (an update or a downgrade alike) or an ordinary one, and runs the one-time
// steps that go with it; at the end it renews the reminder schedules.
// Made for the one call; all state lives in the settings.
class AppVersionManager {
public:
    void initialize();
    // Records the running version; when the previous one differs, the
    // version-change bookkeeping (daily reminders, seeding flag, install date).
    void updateVersion();
    // The steps installation and a version change share.
    void appInstallMethods();
};
