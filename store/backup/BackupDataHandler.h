#pragma once

// Records in the user's cloud profile when the last manual backup was made.
class BackupDataHandler {
public:
    // Reads the user's record, sets last_manual_backup_date_ to now
    // ("yyyy-MM-dd HH:mm:ss.SSS") and writes it back. With nobody signed in
    // the read never answers and nothing is written.
    void sendLastManualBackupDate();
};
